// Host strings with their UTF-8 and UTF-16 copies.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "gsroot/MemoryFailures.hpp"
#include "utils/ApiString.hpp"
#include "utils/Utf8Text.hpp"

namespace {

// Written as bytes, so the text does not depend on the encoding of the source file. It has 14
// characters but 17 bytes, as each umlaut takes two.
const std::string Ziegel = "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C";   // "Ziegel rot ÄÖÜ"
// Two characters of three bytes each: 6 bytes in UTF-8, but only 2 units in UTF-16.
const std::string Yane = "\xE5\xB1\x8B\xE6\xA0\xB9";                 // "屋根"

std::u16string Units (const GS::UniChar* text)
{
    return text == nullptr ? std::u16string (u"(null)") : std::u16string (text);
}

} // namespace

TEST (ApiString, EveryFormOfAssignmentKeepsBothCopiesInStep)
{
    for (const std::string& name : {Ziegel, Yane}) {
        const std::u16string units = vemrox::FromUTF8 (name).Units ();
        vemrox::ApiString fromText (vemrox::FromUTF8 (name));
        vemrox::ApiString fromBytes;
        fromBytes = name.c_str ();
        vemrox::ApiString fromUnits;
        fromUnits = units.c_str ();
        vemrox::ApiString copied (fromText);
        vemrox::ApiString assigned;
        assigned = fromText;
        for (const vemrox::ApiString* s : {&fromText, &fromBytes, &fromUnits, &copied, &assigned}) {
            ASSERT_NE (s->GetChar (), nullptr);
            EXPECT_EQ (std::string (s->GetChar ()), name);
            EXPECT_EQ (Units (s->GetWChar ()), units);
            EXPECT_EQ (static_cast<const GS::UniString&> (*s), vemrox::FromUTF8 (name));
        }
        // Equal text at different addresses: a copied string has buffers of its own and does not
        // share those of its source.
        EXPECT_NE (copied.GetChar (), fromText.GetChar ());
        EXPECT_NE (copied.GetWChar (), fromText.GetWChar ());
    }
}

TEST (ApiString, EmptyTextsAreEmptyCopiesNeverNull)
{
    vemrox::ApiString empty;
    ASSERT_NE (empty.GetChar (), nullptr);
    ASSERT_NE (empty.GetWChar (), nullptr);
    EXPECT_STREQ (empty.GetChar (), "");
    EXPECT_EQ (empty.GetWChar ()[0], 0);
    vemrox::ApiString named (vemrox::FromUTF8 (Yane));
    // The cast chooses the assignment from bytes; a bare nullptr would fit the UTF-16 pointer just
    // as well and not compile.
    named = static_cast<const char*> (nullptr);
    EXPECT_STREQ (named.GetChar (), "");
    EXPECT_TRUE (named.IsEmpty ());
}

TEST (ApiString, AZeroCharacterEndsBothCopies)
{
    // The zero stands at index 2 with text after it, so the length 5 has to be given explicitly.
    const GS::UniChar units[] = {u'a', u'b', 0, u'c', u'd'};
    vemrox::ApiString s (GS::UniString (units, 5));
    EXPECT_STREQ (s.GetChar (), "ab");
    EXPECT_EQ (std::u16string (s.GetWChar ()), u"ab");
    // The copy still has room for all five units and the end mark, hence indexes 2 to 5 can be
    // read. They are zero, so c and d were not carried over behind the end.
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ (s.GetWChar ()[i], 0) << i;
}

TEST (ApiString, TheSameTextLeavesTheCopiesAndDeleteTakesThem)
{
    vemrox::ApiString s (vemrox::FromUTF8 (Ziegel));
    // The addresses are kept to show that assigning the same text, as a host string or as bytes,
    // does not build new copies. They must not be used after the Set below, which replaces the
    // text.
    const char* utf8 = s.GetChar ();
    const GS::UniChar* utf16 = s.GetWChar ();
    s = vemrox::FromUTF8 (Ziegel);
    s = Ziegel.c_str ();
    EXPECT_EQ (s.GetChar (), utf8);
    EXPECT_EQ (s.GetWChar (), utf16);
    s.Set (vemrox::FromUTF8 (Yane));
    EXPECT_EQ (std::string (s.GetChar ()), Yane);
    // Delete takes only the two copies. The text itself stays, which is why Create can build both
    // again without being given it.
    s.Delete ();
    EXPECT_EQ (s.GetChar (), nullptr);
    EXPECT_EQ (s.GetWChar (), nullptr);
    s.Create ();
    EXPECT_EQ (std::string (s.GetChar ()), Yane);
    EXPECT_EQ (std::u16string (s.GetWChar ()), vemrox::FromUTF8 (Yane).Units ());
}

TEST (ApiString, NoMemoryForACopyIsAnExceptionNotANullCopy)
{
    {
        host::AllocationFailure failing;
        EXPECT_THROW (vemrox::ApiString (vemrox::FromUTF8 (Yane)), std::bad_alloc);
    }
    // Built outside the failing block, so the string has both copies before the change that runs
    // out of memory.
    vemrox::ApiString s (vemrox::FromUTF8 (Ziegel));
    {
        host::AllocationFailure failing (1);   // the UTF-8 copy, not the UTF-16 one
        EXPECT_THROW (s.Set (vemrox::FromUTF8 (Yane)), std::bad_alloc);
    }
    // After the failed change both copies are gone. A reader finds null rather than the old text
    // in one form and the new text in the other.
    EXPECT_EQ (s.GetChar (), nullptr);
    EXPECT_EQ (s.GetWChar (), nullptr);
}
