// The message helpers: resource texts and their ring, report entries and error alerts.
#include <gtest/gtest.h>

#include <string>

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "TestHost.hpp"
#include "dialogs/DialogDriver.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

namespace {

// Checks the message helpers through the host they write to. A test fetches texts with strres or
// strresu, or sends one with GiveMessage or GiveMessage_Err, and then reads back host::Reports and
// host::Dialogs. Those stores and the buffer rings outlive a test, so SetUp resets both before the
// test body runs. Resource reads the expected words straight from the store, so a helper is
// compared with its source and not with another helper.
class Messages : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        // The rings count on from call to call, and a missing text prints its slot as retI.
        // Without this reset, the expected retI values would depend on the tests run before.
        ResetMessageRingsForTest ();
    }
    void TearDown () override { testhost::ResetHost (); }

    static std::string Resource (int list, int item)
    {
        std::string text;
        EXPECT_TRUE (host::Resources ().GetIndString (list, item, text)) << list << "/" << item;
        return text;
    }
};

} // namespace

TEST_F (Messages, StrresGivesTheResourceText)
{
    EXPECT_EQ (std::string (strres (MessagesStrListId, 17)), Resource (MessagesStrListId, 17));
    EXPECT_EQ (std::string (strres (UpdateStrListId, 3)), Resource (UpdateStrListId, 3));
}

TEST_F (Messages, MissingItemNamesListItemAndSlot)
{
    // These are the first and second strres calls since the reset, hence retI 1 and 2: the number
    // is the slot in the ring, not an error code. The wording is the same for item 99 of list 133
    // and for list 4711.
    EXPECT_STREQ (strres (ErrorsStrListId, 99), "Error getting resource string: resInd:133, strInd:99 (retI:1)!");
    EXPECT_STREQ (strres (4711, 1), "Error getting resource string: resInd:4711, strInd:1 (retI:2)!");
}

TEST_F (Messages, TheEleventhCallReusesTheFirstBuffer)
{
    const char* first = strres (MessagesStrListId, 17);
    // Copied, because first points into the ring and its bytes change once the slot is used again.
    const std::string firstText = first;
    // The call above and these nine fill ten slots, so call 11 comes back to slot 1.
    for (int i = 0; i < 9; ++i) {
        const char* other = strres (ErrorsStrListId, 99);
        EXPECT_NE (other, first);
    }
    EXPECT_EQ (std::string (first), firstText);   // still valid after nine further calls
    const char* eleventh = strres (ErrorsStrListId, 98);
    EXPECT_EQ (eleventh, first);
    // The old pointer now reads the new text, and retI is 1 again. A caller that needs a text for
    // longer than nine further calls must copy it.
    EXPECT_STREQ (first, "Error getting resource string: resInd:133, strInd:98 (retI:1)!");
}

TEST_F (Messages, StrresuKeepsItsOwnRing)
{
    const char* plain = strres (ErrorsStrListId, 2);
    const char* converted = strresu (ErrorsStrListId, 2);
    EXPECT_NE (plain, converted);
    EXPECT_EQ (std::string (converted), Resource (ErrorsStrListId, 2));
    // retI 2 shows the separate count: this is the second strresu call, and the strres call above
    // did not advance it. With a shared ring it would be 3.
    EXPECT_STREQ (strresu (ErrorsStrListId, 99), "Error getting resource string: resInd:133, strInd:99 (retI:2)!");
}

TEST_F (Messages, GiveMessageWritesOneReport)
{
    GiveMessage ("Roof read.", false);
    GiveMessage ("Roof lost.", true);
    const auto& entries = host::Reports ().Entries ();
    ASSERT_EQ (entries.size (), 2u);
    EXPECT_EQ (entries[0].text, "Roof read.");
    EXPECT_FALSE (entries[0].alert);
    EXPECT_EQ (entries[1].text, "Roof lost.");
    EXPECT_TRUE (entries[1].alert);
    // GiveMessage passes its alert flag on to the report entry; even with true, no dialog opens.
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
}

TEST_F (Messages, GiveMessageDebugShowsNothing)
{
    GiveMessage_Debug ("debug text", true);
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
}

TEST_F (Messages, LongMessagesAreCutAt511Bytes)
{
    const std::string longText (600, 'a');
    GiveMessage (longText.c_str (), false);
    GiveMessage_Err (longText.c_str (), APIERR_GENERAL, false);
    const auto& entries = host::Reports ().Entries ();
    ASSERT_EQ (entries.size (), 2u);
    EXPECT_EQ (entries[0].text, std::string (511, 'a'));
    // The leading line break counts towards the 511 bytes, so 510 letters remain, and the error
    // number and name, which come last, are cut off entirely.
    EXPECT_EQ (entries[1].text, "\n" + std::string (510, 'a'));
}

TEST_F (Messages, ErrorWithoutAlertGoesToTheReportWindow)
{
    GiveMessage_Err ("Roof unreadable", APIERR_GENERAL, false);
    const auto& entries = host::Reports ().Entries ();
    ASSERT_EQ (entries.size (), 1u);
    EXPECT_EQ (entries[0].text, "\nRoof unreadable: -2130313215 APIERR_GENERAL");
    EXPECT_FALSE (entries[0].alert);
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
}

TEST_F (Messages, ErrorWithAlertShowsAnErrorAlertOnly)
{
    GiveMessage_Err ("Selection unreadable", APIERR_NOSEL, true);
    // With the flag set, GiveMessage_Err shows a dialog instead of a report, unlike GiveMessage,
    // which writes a report either way.
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
    const auto& alerts = host::Dialogs ().Alerts ();
    ASSERT_EQ (alerts.size (), 1u);
    EXPECT_EQ (alerts[0].type, DG_ERROR);
    EXPECT_EQ (alerts[0].title, Resource (ErrorsStrListId, 2));
    EXPECT_EQ (alerts[0].large, "\nSelection unreadable: -2130313010 APIERR_NOSEL");
    EXPECT_EQ (alerts[0].small, "");
    EXPECT_EQ (alerts[0].buttons, std::vector<std::string> {Resource (ErrorsStrListId, 4)});
}

// Every error text the roof model and the shell show has words: an empty item gives a
// blank alert. The reasons of a failed read name the element through one "%s".
TEST_F (Messages, ErrorTextsInUseAreNotBlank)
{
    for (int item : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 24, 27, 28, 29, 30, 31, 32, 33, 35, 41,
                     43, 44, 45, 46, 47, 48, 49, 50, 51, 52})
        EXPECT_FALSE (Resource (ErrorsStrListId, item).empty ()) << "item " << item;
    for (int item = 44; item <= 52; ++item) {
        const std::string text = Resource (ErrorsStrListId, item);
        EXPECT_NE (text.find ("%s"), std::string::npos) << "item " << item;
        // First and last percent sign are the same one, so the text takes one argument and no
        // more. This needs the check above, since both searches also agree when there is no
        // percent sign at all.
        EXPECT_EQ (text.find ('%'), text.rfind ('%')) << "item " << item;
    }
}

namespace {

constexpr short TestListId = 4900;
const std::string Ziegel = "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C";   // "Ziegel rot ÄÖÜ"
const std::string Yane = "\xE5\xB1\x8B\xE6\xA0\xB9";                 // "屋根"
const std::string Ya = "\xE5\xB1\x8B";                                // "屋", three bytes

std::string Repeat (const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A string list of names in UTF-8, as a translator would write them; loaded once.
void LoadTestList ()
{
    // ResetHost leaves loaded lists in place, as NamesComeBackByteForByte relies on between its
    // two rounds, so a second test in the same run finds the list here.
    if (host::Resources ().Find ("STR#", TestListId) != nullptr)
        return;
    std::string error;
    // The number 4900 is written out and must match TestListId. The order gives the item numbers:
    // 1 and 2 are the short names, 3 is 300 bytes long.
    const std::string grc = "'STR#' 4900 \"Test texts\" {\n \"" + Ziegel + "\"\n \"" + Yane + "\"\n \"" + Repeat (Ya, 100) + "\"\n}\n";
    ASSERT_TRUE (host::Resources ().LoadText (grc, "test.grc", error)) << error;
}

} // namespace

TEST_F (Messages, NamesComeBackByteForByte)
{
    LoadTestList ();
    for (short item : {1, 2}) {
        const std::string name = item == 1 ? Ziegel : Yane;
        EXPECT_EQ (std::string (strres (TestListId, item)), name);
        GiveMessage (strres (TestListId, item), false);
        GiveMessage_Err (strres (TestListId, item), APIERR_GENERAL, false);
        // Goes to the alerts alone, so the report count below stays at two.
        GiveMessage_Err (strres (TestListId, item), APIERR_GENERAL, true);
        const auto& entries = host::Reports ().Entries ();
        ASSERT_EQ (entries.size (), 2u);
        EXPECT_EQ (entries[0].text, name);
        EXPECT_EQ (entries[1].text, "\n" + name + ": -2130313215 APIERR_GENERAL");
        ASSERT_EQ (host::Dialogs ().Alerts ().size (), 1u);
        EXPECT_EQ (host::Dialogs ().Alerts ()[0].large, "\n" + name + ": -2130313215 APIERR_GENERAL");
        // Empties reports and alerts, so that the second name is counted from zero again.
        testhost::ResetHost ();
    }
}

// In a slot, an 85th character would take all 255 bytes and leave none for the closing zero. In
// GiveMessage, 170 characters make 510 bytes and one more would need 513, so a byte stays unused;
// in GiveMessage_Err the line break takes up exactly that byte.
TEST_F (Messages, LongTextsAreCutBetweenCharacters)
{
    LoadTestList ();
    // 300 bytes of 3-byte characters: the 255-byte slot keeps 84 whole characters.
    EXPECT_EQ (std::string (strres (TestListId, 3)), Repeat (Ya, 84));
    const std::string longText = Repeat (Ya, 200);   // 600 bytes
    GiveMessage (longText.c_str (), false);
    GiveMessage_Err (longText.c_str (), APIERR_GENERAL, false);
    const auto& entries = host::Reports ().Entries ();
    ASSERT_EQ (entries.size (), 2u);
    EXPECT_EQ (entries[0].text, Repeat (Ya, 170));                // 510 of the 511 bytes
    EXPECT_EQ (entries[1].text, "\n" + Repeat (Ya, 170));         // 511 bytes
}
