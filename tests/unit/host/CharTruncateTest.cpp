// Fixed-size copies of UTF-8 texts: at most size - 1 bytes, a zero, whole characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GSRoot.hpp"

namespace {

std::string Truncated (const char* source, Int32 size)
{
    char buffer[64];
    // The filler makes a byte written too far visible: the byte at index size must still be 'x'.
    // This needs size to be below 64.
    std::memset (buffer, 'x', sizeof (buffer));
    CHTruncate (source, buffer, size);
    EXPECT_EQ (buffer[size], 'x') << "wrote past the buffer";
    return buffer;
}

} // namespace

TEST (CHTruncate, KeepsWholeCharactersAndEndsWithAZero)
{
    const char* roof = "\xE5\xB1\x8B\xE6\xA0\xB9";   // 屋根, three bytes a character
    // Size counts the closing zero. With size 6 there is room for 5 bytes, so the first three-byte
    // character stays and the second is dropped whole; with size 3 there is room for 2, so nothing
    // stays.
    const struct { const char* source; Int32 size; std::string expected; } cases[] = {
        {"abc", 4, "abc"}, {"abcd", 4, "abc"}, {"", 1, ""}, {"abc", 1, ""},
        {roof, 7, roof}, {roof, 6, "\xE5\xB1\x8B"}, {roof, 5, "\xE5\xB1\x8B"}, {roof, 4, "\xE5\xB1\x8B"},
        {roof, 3, ""},
        {"a\xC3\x84", 3, "a"}, {"a\xC3\x84", 4, "a\xC3\x84"},
        {"\xF0\x9F\x8F\xA0!", 4, ""}, {"\xF0\x9F\x8F\xA0!", 5, "\xF0\x9F\x8F\xA0"},
        // Bytes that are no UTF-8 are cut where the size says.
        {"\x80\x80\x80\x80\x80", 4, "\x80\x80\x80"}, {"ab\xE9\xE9", 4, "ab\xE9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (Truncated (c.source, c.size), c.expected) << c.source << " in " << c.size;
}

TEST (CHTruncate, CutsALongTextOfThreeByteCharactersAtABoundary)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "\xE5\xB1\x8B";   // 300 bytes
    char buffer[256];
    CHTruncate (text.c_str (), buffer, sizeof (buffer));
    // 85 characters of 3 bytes fill the 255 places exactly.
    EXPECT_EQ (std::strlen (buffer), 255u);
    CHTruncate (text.c_str (), buffer, 255);
    // One byte less leaves 254 places: 84 characters take 252, and the 2 left over cannot hold
    // another.
    EXPECT_EQ (std::strlen (buffer), 252u);
    EXPECT_EQ (std::string (buffer), text.substr (0, 252));
}

TEST (CHTruncate, NullSourceGivesAnEmptyText)
{
    char buffer[4] = "abc";
    CHTruncate (nullptr, buffer, sizeof (buffer));
    EXPECT_STREQ (buffer, "");
    // The text is already empty here, and size 0 leaves no place even for the zero.
    CHTruncate ("abc", buffer, 0);   // no room: nothing written
    EXPECT_STREQ (buffer, "");
}
