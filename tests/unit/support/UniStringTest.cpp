#include <gtest/gtest.h>

#include "GSRoot.hpp"

TEST (UniString, ConvertsBetweenUtf8AndTheDefaultCodePage)
{
    const std::string utf8 = "Tet\xC5\x91 \xC3\xA9s \xE2\x82\xAC";   // "Tető és €"
    GS::UniString s = GS::UniString::FromUTF8 (utf8);
    EXPECT_EQ (s.GetLength (), 9u);
    EXPECT_EQ (s.ToUTF8 (), utf8);
    // The default code page has é and € but no ő.
    EXPECT_EQ (std::string (s.ToCStr (CC_Default).Get ()), "Tet? \xE9s \x80");
    EXPECT_EQ (GS::UniString ("\xE9\x80", CC_Default).ToUTF8 (), "\xC3\xA9\xE2\x82\xAC");
}

TEST (UniString, PrintfTakesHostStringsAndNumbers)
{
    GS::UniString name = GS::UniString::FromUTF8 ("Tet\xC5\x91");
    GS::UniString s = GS::UniString::Printf ("%T: %d %s %.2f%%", name.ToPrintf (), -5, "ok", 1.5);
    EXPECT_EQ (s.ToUTF8 (), "Tet\xC5\x91: -5 ok 1.50%");
}

TEST (MemoryBlocks, KnowTheirSizeAndGrowCleared)
{
    GSHandle h = BMAllocateHandle (10, ALLOCATE_CLEAR, 0);
    ASSERT_NE (h, nullptr);
    EXPECT_EQ (BMGetHandleSize (h), 10);
    (*h)[9] = 7;
    h = BMReallocHandle (h, 20, 0, 0);
    EXPECT_EQ (BMGetHandleSize (h), 20);
    EXPECT_EQ ((*h)[9], 7);
    EXPECT_EQ ((*h)[19], 0);
    BMKillHandle (&h);
    EXPECT_EQ (h, nullptr);
    EXPECT_EQ (BMGetHandleSize (nullptr), 0);
}

TEST (Guid, TextRoundTrip)
{
    GS::Guid g = GS::Guid::Generate ();
    EXPECT_EQ (GS::Guid (g.ToString ().c_str ()), g);
    EXPECT_TRUE (GS::Guid ("not a guid").IsNull ());
    EXPECT_EQ (GS::Guid ("{01234567-89AB-CDEF-0123-456789ABCDEF}").ToString (), "01234567-89AB-CDEF-0123-456789ABCDEF");
}
