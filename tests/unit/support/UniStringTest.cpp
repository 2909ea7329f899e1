/*
 * Checks text conversion, formatted text, memory handles, GUID texts and GS_malloc, each test with
 * values of its own. Characters outside ASCII are mostly written as byte escapes, so the expected
 * bytes do not depend on the encoding the compiler assumes. The decoding tests feed broken UTF-8
 * and UTF-16 and compare the number of replacement characters as well as the text around them.
 */
#include <gtest/gtest.h>

#include <new>

#include "GSRoot.hpp"
#include "gsroot/MemoryFailures.hpp"

TEST (UniString, ConvertsBetweenUtf8AndTheDefaultCodePage)
{
    const std::string utf8 = "Tet\xC5\x91 \xC3\xA9s \xE2\x82\xAC";   // "Tető és €"
    GS::UniString s = GS::UniString::FromUTF8 (utf8);
    // Nine characters from thirteen bytes: ő and é take two bytes each and the euro sign takes
    // three.
    EXPECT_EQ (s.GetLength (), 9u);
    EXPECT_EQ (s.ToUTF8 (), utf8);
    // The default code page has é and € but no ő.
    EXPECT_EQ (std::string (s.ToCStr (CC_Default).Get ()), "Tet? \xE9s \x80");
    EXPECT_EQ (GS::UniString ("\xE9\x80", CC_Default).ToUTF8 (), "\xC3\xA9\xE2\x82\xAC");
}

TEST (UniString, PrintfTakesHostStringsAndNumbers)
{
    GS::UniString name = GS::UniString::FromUTF8 ("Tet\xC5\x91");
    // %T is not a standard printf conversion; it takes what ToPrintf answers. %% writes a single
    // percent sign.
    GS::UniString s = GS::UniString::Printf ("%T: %d %s %.2f%%", name.ToPrintf (), -5, "ok", 1.5);
    EXPECT_EQ (s.ToUTF8 (), "Tet\xC5\x91: -5 ok 1.50%");
}

TEST (MemoryBlocks, KnowTheirSizeAndGrowCleared)
{
    GSHandle h = BMAllocateHandle (10, ALLOCATE_CLEAR, 0);
    ASSERT_NE (h, nullptr);
    EXPECT_EQ (BMGetHandleSize (h), 10);
    (*h)[9] = 7;
    // Byte 9 was the last one of the old block and must survive; byte 19 is the last of the added
    // ten and must read as zero.
    h = BMReallocHandle (h, 20, 0, 0);
    EXPECT_EQ (BMGetHandleSize (h), 20);
    EXPECT_EQ ((*h)[9], 7);
    EXPECT_EQ ((*h)[19], 0);
    // Takes the address of the handle so that it can set the variable to null.
    BMKillHandle (&h);
    EXPECT_EQ (h, nullptr);
    EXPECT_EQ (BMGetHandleSize (nullptr), 0);
}

TEST (Guid, TextRoundTrip)
{
    GS::Guid g = GS::Guid::Generate ();
    EXPECT_EQ (GS::Guid (g.ToString ().c_str ()), g);
    EXPECT_TRUE (GS::Guid ("not a guid").IsNull ());
    // Braces around the text are accepted but not written back.
    EXPECT_EQ (GS::Guid ("{01234567-89AB-CDEF-0123-456789ABCDEF}").ToString (), "01234567-89AB-CDEF-0123-456789ABCDEF");
}

// Each ill-formed piece reads as one U+FFFD and the byte that broke it is read again;
// what is no character (overlong forms, surrogates, beyond U+10FFFF) is refused.
TEST (UniString, Utf8DecodingReplacesIllFormedPieces)
{
    const std::string R = "\xEF\xBF\xBD";   // U+FFFD
    // A valid start that breaks off counts as one piece, so E5 B1 gives one replacement. In E0 80
    // AF the second byte may not follow E0 at all, so each of the three bytes is replaced.
    struct Case {
        const char* what;
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"a broken two-byte sequence keeps the next byte", "\xC3(", R + "("},
        {"a broken three-byte sequence keeps the next byte", "\xE5\xB1(x", R + "(x"},
        {"a sequence cut off at the end", "ab\xE5\xB1", "ab" + R},
        {"overlong two-byte slash", "\xC0\xAF", R + R},
        {"overlong three-byte form", "\xE0\x80\xAF", R + R + R},
        {"encoded surrogate", "\xED\xA0\x80", R + R + R},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"lone continuation byte", "a\x80z", "a" + R + "z"},
        {"byte that starts nothing", "\xFF", R},
        {"well-formed names stay", "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C \xE5\xB1\x8B\xE6\xA0\xB9 \xF0\x9F\x8F\xA0",
         "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C \xE5\xB1\x8B\xE6\xA0\xB9 \xF0\x9F\x8F\xA0"},
        {"the highest character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (UTF16ToUTF8 (UTF8ToUTF16 (c.utf8)), c.expected) << c.what;
    EXPECT_EQ (UTF8ToUTF16 ("\xC3("), std::u16string (u"\uFFFD("));
}

TEST (UniString, LoneSurrogatesAreWrittenAsReplacement)
{
    const std::string R = "\xEF\xBF\xBD";
    EXPECT_EQ (UTF16ToUTF8 (std::u16string (1, char16_t (0xD800)) + u"x"), R + "x");
    EXPECT_EQ (UTF16ToUTF8 (u"x" + std::u16string (1, char16_t (0xDC00))), "x" + R);
    // Both halves are there but in the wrong order, so they do not form a pair.
    EXPECT_EQ (UTF16ToUTF8 (std::u16string {char16_t (0xDC00), char16_t (0xD800)}), R + R);
    // 0x10000 + 0x3C * 0x400 + 0x3E0 is U+1F3E0, four bytes in UTF-8.
    EXPECT_EQ (UTF16ToUTF8 (std::u16string {char16_t (0xD83C), char16_t (0xDFE0)}), "\xF0\x9F\x8F\xA0");
}

TEST (GSMalloc, ThrowsInsteadOfAnsweringNull)
{
    // The C standard lets malloc (0) answer null; GS_malloc must not.
    void* block = GS_malloc (0);
    EXPECT_NE (block, nullptr);
    GS_free (block);
    GS_free (nullptr);
    {
        host::AllocationFailure failing;
        EXPECT_THROW (GS_malloc (16), std::bad_alloc);
    }
}
