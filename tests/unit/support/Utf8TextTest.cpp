// The add-on's one pair of UTF-8 conversions and its bounded copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "utils/Utf8Text.hpp"

namespace {

// 17 bytes: eleven of ASCII, then three characters of two bytes each. The bounded copies below
// count on these lengths.
const std::string Ziegel = "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C";   // "Ziegel rot ÄÖÜ"
const std::string Yane = "\xE5\xB1\x8B\xE6\xA0\xB9";                 // "屋根"

std::string Repeat (const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST (Utf8Text, NamesComeBackByteForByte)
{
    // Covers characters of one to four bytes and the empty text; the string and the pointer
    // overload must give the same result.
    for (const std::string& text : {Ziegel, Yane, std::string ("\xF0\x9F\x8F\xA0 Haus"), std::string ()}) {
        const GS::UniString s = vemrox::FromUTF8 (text);
        EXPECT_EQ (vemrox::ToUTF8 (s), text);
        EXPECT_EQ (vemrox::FromUTF8 (text.c_str ()), s);
    }
    EXPECT_EQ (vemrox::FromUTF8 (Yane).GetLength (), 2u);
    // The cast picks the pointer overload. A null pointer reads as an empty text.
    EXPECT_EQ (vemrox::FromUTF8 (static_cast<const char*> (nullptr)), GS::UniString ());
}

TEST (Utf8Text, BoundedCopiesCutBetweenCharacters)
{
    const std::string threeByte = Repeat (Yane, 50);   // 300 bytes of 3-byte characters
    // The size includes the closing zero. A 255-byte slot has room for 254 bytes, which holds 84
    // whole characters of three bytes, 252 bytes or 42 repeats. Continuation bytes without a lead
    // byte have no character start to cut at, so they fill the room.
    struct Case {
        const char* what;
        std::string text;
        size_t size;
        std::string expected;
    } cases[] = {
        {"fits with its zero", "abc", 4, "abc"},
        {"one byte too long", "abcd", 4, "abc"},
        {"300 bytes into a 255-byte slot", threeByte, 255, Repeat (Yane, 42)},
        {"300 bytes into a 512-byte message", threeByte, 512, threeByte},
        {"a two-byte character does not fit", "a" + Ziegel, 14, "aZiegel rot "},
        {"a two-byte character fits exactly", "a" + Ziegel, 15, "aZiegel rot \xC3\x84"},
        {"a 4-byte character does not fit", "ab\xF0\x9F\x8F\xA0", 5, "ab"},
        {"a 4-byte character fits exactly", "ab\xF0\x9F\x8F\xA0", 7, "ab\xF0\x9F\x8F\xA0"},
        {"room for the zero alone", Yane, 1, ""},
        {"no character fits", Yane, 3, ""},
        {"stray continuation bytes are cut where the room ends", "\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80"},
    };
    for (const Case& c : cases) {
        char buffer[600];
        // The filler makes a missing closing zero visible: the text read back would run on into
        // the x bytes.
        std::memset (buffer, 'x', sizeof buffer);
        const size_t copied = vemrox::CopyUTF8 (buffer, c.size, c.text);
        EXPECT_EQ (std::string (buffer), c.expected) << c.what;
        EXPECT_EQ (copied, c.expected.size ()) << c.what;
        // No case has size 0, so the subtraction cannot wrap around.
        EXPECT_LE (copied, c.size - 1) << c.what;
    }
    // With size 0 not even the closing zero may be written.
    char untouched = 'x';
    EXPECT_EQ (vemrox::CopyUTF8 (&untouched, 0, "abc"), 0u);
    EXPECT_EQ (untouched, 'x');
    char buffer[8];
    // A null source still leaves a terminated, empty text in the buffer.
    vemrox::CopyUTF8 (buffer, sizeof buffer, static_cast<const char*> (nullptr));
    EXPECT_STREQ (buffer, "");
}
