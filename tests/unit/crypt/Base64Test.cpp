// Base64 of bytes and texts: the codec, the URL-safe form and the refusal of bad texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "crypt/Base64Codec.hpp"
#include "crypt/Base64Utils.hpp"

namespace {

const unsigned char* Bytes (const std::string& s) { return reinterpret_cast<const unsigned char*> (s.data ()); }

std::string Text (const GS::UniString& s) { return s.ToUTF8 (); }

// The range constructor keeps zero bytes, so decoded data that holds them is compared in full.
std::string Text (const GS::Array<unsigned char>& a) { return std::string (a.begin (), a.end ()); }

GS::UniString Uni (const char* utf8) { return GS::UniString (utf8, CC_UTF8); }

// B64_Decode over the first len characters: the bytes, or "<error>" with the length checked.
std::string Decoded (const char* text, size_t len)
{
    // Starts at a length none of the cases decodes to, so a null result that leaves it untouched
    // comes back as "<error with a length>" and fails the comparison.
    size_t outLen = 99;
    unsigned char* p = B64_Decode (text, len, &outLen);
    if (p == nullptr)
        return outLen == 0 ? "<error>" : "<error with a length>";
    std::string bytes (reinterpret_cast<char*> (p), outLen);
    // Reads one byte past the reported length, which must happen before B64_Free releases the
    // buffer.
    const bool terminated = p[outLen] == 0;
    B64_Free (p);
    return terminated ? bytes : "<no zero after the bytes>";
}

std::string Encoded (const std::string& bytes)
{
    char* p = B64_Encode (Bytes (bytes), bytes.size ());
    // The encoded text is taken as a C string, so a missing terminator or an embedded zero would
    // show up as a wrong text.
    std::string text = p != nullptr ? p : "<null>";
    B64_Free (p);
    return text;
}

} // namespace

TEST (Base64, EncodesGroupsAndPadsTheLast)
{
    // "Man" is 4D 61 6E, in groups of six bits 19, 22, 5 and 46, hence "TWFu". The bytes FB FF
    // give 62, 63 and 60, which reaches both '+' and '/' before the padding. The four zero bytes
    // need the explicit length, since a string built from the literal alone would be empty.
    const struct { std::string bytes, text; } cases[] = {
        {"Man", "TWFu"}, {"Ma", "TWE="}, {"M", "TQ=="}, {"", ""},
        {"\xFB\xFF", "+/8="},
        {"\x89PNG\r\n\x1A\n", "iVBORw0KGgo="},
        {std::string ("\0\0\0\0", 4), "AAAAAA=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ (Encoded (c.bytes), c.text);
        EXPECT_EQ (Text (vemrox::Base64Encode (Bytes (c.bytes), c.bytes.size ())), c.text);
        EXPECT_EQ (Decoded (c.text.c_str (), c.text.size ()), c.bytes) << c.text;
    }
}

TEST (Base64, DecodesWithOrWithoutPadding)
{
    // Three characters carry 18 bits: two whole bytes and two bits left over, so the missing '='
    // loses nothing.
    EXPECT_EQ (Decoded ("TWE", 3), "Ma");
    EXPECT_EQ (Decoded ("TQ", 2), "M");
    EXPECT_EQ (Text (vemrox::Base64Decode ("TWE")), "Ma");
}

TEST (Base64, ReadsAtMostLenCharactersAndStopsAtAZero)
{
    // The limit of four ends the first read inside the text, the zero ends the second before its
    // limit of nine. Both empty inputs must still give a buffer with a terminator, because Decoded
    // turns a null result into "<error>".
    EXPECT_EQ (Decoded ("TWFuTWFu", 4), "Man");
    EXPECT_EQ (Decoded ("TWFu\0TWFu", 9), "Man");
    EXPECT_EQ (Decoded ("", 0), "");
    EXPECT_EQ (Decoded (nullptr, 0), "");

    // Exactly four bytes on the heap: reading a fifth is caught by the address sanitizer.
    char* exact = static_cast<char*> (std::malloc (4));
    // Copies the four characters without their terminator, so the length is the only thing that
    // can stop the decoder.
    std::memcpy (exact, "TWFu", 4);
    EXPECT_EQ (Decoded (exact, 4), "Man");
    std::free (exact);
}

TEST (Base64, MalformedTextsGiveAnError)
{
    // Covers white space, a lone character left over, incomplete or surplus padding, data after
    // padding and characters outside the alphabet. Padding is all or nothing: "TQ" and "TQ=="
    // decode, "TQ=" does not.
    const char* malformed[] = {"TW u", "TWFu\n", "T", "TWFuT", "TQ=", "TQ==TQ==", "TW*u", "=", "TWFu=",
                               "TQ===", "T===", "TW=u", "TWFu\xC3\xA4", " TWFu"};
    for (const char* text : malformed) {
        EXPECT_EQ (Decoded (text, std::strlen (text)), "<error>") << text;
        // Written out instead of EXPECT_THROW because the message is checked as well as the type.
        try {
            vemrox::Base64Decode (Uni (text));
            ADD_FAILURE () << "Base64Decode read " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ (e.what (), "Illegal base64 string!");
        }
        EXPECT_THROW (vemrox::UniBase64Decode (Uni (text)), std::invalid_argument) << text;
    }
    // A null text is an error only with a length above zero; with length 0 it decodes to nothing.
    EXPECT_EQ (Decoded (nullptr, 4), "<error>");
}

// The codec stops at a zero byte; the texts of the wrappers hold their whole length, so a
// U+0000 in them is a character outside the alphabet.
TEST (Base64, TextsHoldingUPlus0000AreRefusedByEveryDecoder)
{
    // The explicit lengths count the U+0000, which the plain literal would end at.
    const std::u16string texts[] = {std::u16string (u"TWFu\0TWFu", 9), std::u16string (u"TWFu\0", 5),
                                    std::u16string (u"\0", 1), std::u16string (u"TQ\0", 3), std::u16string (u"TQ==\0", 5)};
    for (const std::u16string& units : texts) {
        const GS::UniString text (units);
        EXPECT_THROW (vemrox::Base64Decode (text), std::invalid_argument) << units.size ();
        EXPECT_THROW (vemrox::UniBase64Decode (text), std::invalid_argument) << units.size ();
        EXPECT_THROW (vemrox::Base64UrlDecode (text), std::invalid_argument) << units.size ();
        EXPECT_THROW (vemrox::UniBase64UrlDecode (text), std::invalid_argument) << units.size ();
    }
}

TEST (Base64, UrlSafeFormSwapsTwoCharactersAndDropsPadding)
{
    const std::string bytes = "\xFB\xFF";
    // The standard form of these bytes is "+/8=": '+' becomes '-', '/' becomes '_' and the '='
    // goes.
    EXPECT_EQ (Text (vemrox::Base64UrlEncode (Bytes (bytes), bytes.size ())), "-_8");
    EXPECT_EQ (Text (vemrox::Base64UrlDecode ("-_8")), bytes);
    EXPECT_EQ (Text (vemrox::Base64UrlDecode ("TWFu")), "Man");
    EXPECT_EQ (Text (vemrox::Base64UrlDecode ("TQ")), "M");
    try {
        // The fifth character holds six bits, too few for a byte, so no dropped padding can
        // explain it.
        vemrox::Base64UrlDecode ("TWFuT");
        ADD_FAILURE () << "a text of five characters was read";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ (e.what (), "Illegal base64url string!");
    }
    EXPECT_THROW (vemrox::Base64UrlDecode ("TW*u"), std::invalid_argument);
}

TEST (Base64, TextsTravelAsTheirUtf8Bytes)
{
    const GS::UniString roof = Uni ("\xE5\xB1\x8B\xE6\xA0\xB9");   // 屋根
    // Six UTF-8 bytes fill two groups exactly, and neither '+' nor '/' occurs, so the standard and
    // the URL-safe form are the same here.
    EXPECT_EQ (Text (vemrox::UniBase64Encode (roof)), "5bGL5qC5");
    EXPECT_EQ (vemrox::UniBase64Decode ("5bGL5qC5"), roof);
    EXPECT_EQ (Text (vemrox::UniBase64UrlEncode (roof)), "5bGL5qC5");

    // Eleven ASCII characters and three of two bytes make 17 bytes, so the last group is short and
    // the URL-safe round trip has to work without its '='.
    const GS::UniString tiles = Uni ("Ziegel rot \xC3\x84\xC3\x96\xC3\x9C");   // Ziegel rot ÄÖÜ
    EXPECT_EQ (vemrox::UniBase64Decode (vemrox::UniBase64Encode (tiles)), tiles);
    EXPECT_EQ (vemrox::UniBase64UrlDecode (vemrox::UniBase64UrlEncode (tiles)), tiles);
}

TEST (Base64, PngSignatureAsDataUrl)
{
    // An array of characters has no terminator, so sizeof gives the eight bytes of the signature
    // and nothing more.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const GS::UniString url = GS::UniString ("data:image/png;base64,") + vemrox::Base64Encode (png, sizeof (png));
    EXPECT_EQ (Text (url), "data:image/png;base64,iVBORw0KGgo=");
}
