/*
 * Moves bytes and texts through the malloc-based codec, copying each codec result into a host
 * string or array and freeing the codec's buffer before returning. The URL-safe functions rewrite
 * characters around the standard pair, so the alphabet check for both forms happens in
 * Base64Decode. The Uni functions convert to UTF-8 before encoding and read the decoded bytes back
 * as UTF-8.
 */
#include "crypt/Base64Utils.hpp"

#include <stdexcept>
#include <string>

#include "crypt/Base64Codec.hpp"

namespace vemrox {

namespace {


const unsigned char* BytesOf (const std::string& s)
{
    return reinterpret_cast<const unsigned char*> (s.data ());
}

GS::UniString TextOfUtf8 (const GS::Array<unsigned char>& bytes)
{
    return GS::UniString (GS::DecodeText (reinterpret_cast<const char*> (bytes.GetContent ()), bytes.GetSize (), CC_UTF8));
}

} // namespace

GS::UniString Base64Encode (const unsigned char* data, size_t len)
{
    char* text = B64_Encode (data, len);
    if (text == nullptr)
        return {};
    GS::UniString result (text);   // ASCII: the same in every character code
    B64_Free (text);
    return result;
}

GS::Array<unsigned char> Base64Decode (const GS::UniString& text)
{
    // Any character outside ASCII turns into bytes outside the alphabet. The codec ends a
    // text at a zero byte, which a text here holds as any other character: refused.
    const std::string bytes = text.ToUTF8 ();
    // A malformed text throws here, before any decoding, so a null from B64_Decode below means
    // that memory ran out and gives an empty array.
    if (bytes.find ('\0') != std::string::npos || !B64_DecodedSize (bytes.data (), bytes.size (), nullptr))
        throw std::invalid_argument ("Illegal base64 string!");
    size_t size = 0;
    unsigned char* decoded = B64_Decode (bytes.data (), bytes.size (), &size);
    GS::Array<unsigned char> result;
    if (decoded == nullptr)
        return result;
    result.Std ().assign (decoded, decoded + size);
    B64_Free (decoded);
    return result;
}

GS::UniString Base64UrlEncode (const unsigned char* data, size_t len)
{
    std::u16string units = Base64Encode (data, len).Units ();
    // Padding stands only at the end, so cutting from the first "=" removes all of it: the single
    // byte 0xFB gives "+w==" and leaves here as "-w".
    const size_t padding = units.find (u'=');
    if (padding != std::u16string::npos)
        units.erase (padding);
    for (char16_t& c : units) {
        if (c == u'+') c = u'-';
        else if (c == u'/') c = u'_';
    }
    return GS::UniString (units);
}

GS::Array<unsigned char> Base64UrlDecode (const GS::UniString& text)
{
    std::u16string units = text.Units ();
    for (char16_t& c : units) {
        if (c == u'-') c = u'+';
        else if (c == u'_') c = u'/';
    }
    // The length tells how much padding was dropped: "-w" has 2 characters and becomes "+w==". One
    // character left over carries 6 bits, too few for a byte, so it throws. A text that kept its
    // padding is a multiple of 4 long and passes unchanged.
    switch (units.size () % 4) {
        case 1: throw std::invalid_argument ("Illegal base64url string!");
        case 2: units += u"=="; break;
        case 3: units += u"="; break;
        default: break;
    }
    return Base64Decode (GS::UniString (units));
}

GS::UniString UniBase64Encode (const GS::UniString& text)
{
    const std::string bytes = text.ToUTF8 ();
    return Base64Encode (BytesOf (bytes), bytes.size ());
}

GS::UniString UniBase64Decode (const GS::UniString& text)
{
    return TextOfUtf8 (Base64Decode (text));
}

GS::UniString UniBase64UrlEncode (const GS::UniString& text)
{
    const std::string bytes = text.ToUTF8 ();
    return Base64UrlEncode (BytesOf (bytes), bytes.size ());
}

GS::UniString UniBase64UrlDecode (const GS::UniString& text)
{
    return TextOfUtf8 (Base64UrlDecode (text));
}

} // namespace vemrox
