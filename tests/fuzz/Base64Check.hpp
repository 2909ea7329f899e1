// One input through the Base64 codec and its wrappers. Shared by the libFuzzer target and
// the seeded unit test; gives what went wrong, or an empty text.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "crypt/Base64Codec.hpp"
#include "crypt/Base64Utils.hpp"

namespace base64check {

inline bool InAlphabet (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

inline std::string Bytes (const GS::Array<unsigned char>& a)
{
    return std::string (a.begin (), a.end ());
}

// The input read as a text of one unit per byte: ASCII stays itself, the rest is outside
// the alphabet, as it is for the codec.
inline GS::UniString UnitsOf (const std::string& bytes)
{
    std::u16string units;
    for (unsigned char c : bytes)
        units.push_back (c);
    return GS::UniString (units);
}

// The input as a text of any characters of the basic plane (surrogates left out).
inline GS::UniString TextOf (const std::string& bytes)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size (); i += 2) {
        const char16_t u = static_cast<char16_t> ((static_cast<unsigned char> (bytes[i]) << 8) |
                                                  static_cast<unsigned char> (bytes[i + 1]));
        units.push_back (u >= 0xD800 && u < 0xE000 ? u'\xFFFD' : u);
    }
    return GS::UniString (units);
}

// Decoding the input directly: the codec reads only its len bytes and agrees with the
// wrappers; what it accepts re-encodes to the same characters.
inline std::string CheckDecoding (const std::string& input)
{
    // Exactly the input's bytes, so that reading one more is caught.
    std::unique_ptr<char[]> copy (new char[input.size ()]);
    if (!input.empty ())
        std::memcpy (copy.get (), input.data (), input.size ());
    size_t outLen = 12345;
    unsigned char* decoded = B64_Decode (copy.get (), input.size (), &outLen);
    const bool valid = decoded != nullptr;
    std::string bytes;
    if (valid) {
        bytes.assign (reinterpret_cast<char*> (decoded), outLen);
        if (decoded[outLen] != 0)
            return "the decoded bytes are not followed by a zero";
        B64_Free (decoded);
    } else if (outLen != 0) {
        return "a refused text leaves a length";
    }
    size_t size = 0;
    if (B64_DecodedSize (copy.get (), input.size (), &size) != valid || size != outLen)
        return "B64_DecodedSize disagrees with B64_Decode";

    if (valid) {
        // The characters up to a zero byte, without padding, come back but for the unused
        // bits of the last one.
        std::string text (input.c_str ());
        text.erase (text.find_last_not_of ('=') + 1);
        char* again = B64_Encode (reinterpret_cast<const unsigned char*> (bytes.data ()), bytes.size ());
        std::string encoded (again);
        B64_Free (again);
        encoded.erase (encoded.find_last_not_of ('=') + 1);
        if (encoded.size () != text.size () ||
            (!text.empty () && encoded.compare (0, text.size () - 1, text, 0, text.size () - 1) != 0))
            return "decoded bytes encode to other characters";
    }

    // The wrappers read the whole text: a U+0000, where the codec stops, is refused.
    const GS::UniString units = UnitsOf (input);
    const bool wholeValid = valid && input.find ('\0') == std::string::npos;
    try {
        const GS::Array<unsigned char> wrapped = vemrox::Base64Decode (units);
        if (!wholeValid || Bytes (wrapped) != bytes)
            return "Base64Decode disagrees with B64_Decode";
    } catch (const std::invalid_argument& e) {
        if (wholeValid || std::string (e.what ()) != "Illegal base64 string!")
            return "Base64Decode refuses what B64_Decode reads";
    }
    try {
        vemrox::Base64UrlDecode (units);
    } catch (const std::invalid_argument&) {
    }
    return {};
}

// Encoding the input: the text has the expected form and decodes to the input.
inline std::string CheckRoundTrip (const std::string& input)
{
    const unsigned char* data = reinterpret_cast<const unsigned char*> (input.data ());
    char* text = B64_Encode (data, input.size ());
    if (text == nullptr)
        return "B64_Encode failed";
    const std::string encoded (text);
    B64_Free (text);
    if (encoded.size () != (input.size () + 2) / 3 * 4)
        return "the text has the wrong length";
    const size_t data64 = encoded.find ('=') == std::string::npos ? encoded.size () : encoded.find ('=');
    for (size_t i = 0; i < encoded.size (); ++i)
        if (i < data64 ? !InAlphabet (encoded[i]) : encoded[i] != '=')
            return "the text has a character outside the alphabet";

    size_t outLen = 0;
    unsigned char* decoded = B64_Decode (encoded.c_str (), encoded.size (), &outLen);
    if (decoded == nullptr || std::string (reinterpret_cast<char*> (decoded), outLen) != input)
        return "B64_Decode does not give the encoded bytes back";
    B64_Free (decoded);

    try {
        const GS::UniString plain = vemrox::Base64Encode (data, input.size ());
        if (plain.ToUTF8 () != encoded)
            return "Base64Encode differs from B64_Encode";
        if (Bytes (vemrox::Base64Decode (plain)) != input)
            return "Base64Decode does not give the encoded bytes back";
        const GS::UniString url = vemrox::Base64UrlEncode (data, input.size ());
        const std::string urlText = url.ToUTF8 ();
        if (urlText.find_first_of ("+/=") != std::string::npos)
            return "a URL-safe text holds +, / or =";
        if (Bytes (vemrox::Base64UrlDecode (url)) != input)
            return "Base64UrlDecode does not give the encoded bytes back";
        const GS::UniString original = TextOf (input);
        if (vemrox::UniBase64Decode (vemrox::UniBase64Encode (original)) != original)
            return "a text does not come back through UniBase64";
    } catch (const std::invalid_argument& e) {
        return std::string ("an encoded text is refused: ") + e.what ();
    }
    return {};
}

inline std::string Check (const uint8_t* data, size_t size)
{
    const std::string input (reinterpret_cast<const char*> (data), size);
    std::string failure = CheckDecoding (input);
    if (failure.empty ())
        failure = CheckRoundTrip (input);
    return failure;
}

} // namespace base64check
