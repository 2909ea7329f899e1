// The add-on's shell: registration of the five menu commands, the checks every
// command passes first (review in progress, object library), the update check on the
// first accepted command and the usage events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageOpeningReports.hpp"
#include "AnalyticsService.hpp"
#include "Ardeno.hpp"
#include "support/HostTablePatch.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "RoofTiling.hpp"
#include "TestHost.hpp"
#include "TestStubs.hpp"
#include "addon/AddOn.hpp"
#include "dialogs/DialogDriver.hpp"
#include "generic/Interface.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"
#include "utils/Updater.hpp"

namespace {

using testhost::HostTablePatch;

// Keep this in registration order: RegistrationStopsAtTheFirstFailure compares the commands
// registered before a failure with the front of this list. With a failure at index 2, for example,
// only PlaceTilesMenuId and EditTilesMenuId may be there.
const short allMenus[] = {PlaceTilesMenuId, EditTilesMenuId, PlaceAccessoriesMenuId, DeleteAccessoriesMenuId, CutLossMenuId};

// Reads an expected text from the resources, so the tests do not repeat its wording. A missing
// entry fails the running test with its list and item number, but the test goes on with whatever
// text came back.
std::string Resource (int list, int item)
{
    std::string text;
    EXPECT_TRUE (host::Resources ().GetIndString (list, item, text)) << list << "/" << item;
    return text;
}

// The sender lives as long as the process; its record counts from each start of the add-on.
size_t eventsAtStart = 0;

// Gives the names of the events sent since the last Start. The mark has to be set first: a test
// that does not call Start would count from the mark of an earlier test.
std::vector<std::string> SentEvents ()
{
    std::vector<std::string> names;
    const auto& sent = AnalyticsService::GetInstance ()->GetAnalyticsSender ().SentEvents ();
    // Skips what was sent before the mark. With 3 events at the start and 4 now, only the event at
    // index 3 is returned.
    for (UInt32 i = UInt32 (eventsAtStart); i < sent.GetSize (); ++i)
        names.push_back (sent[i].ToUTF8 ());
    return names;
}

// Listing the host's libraries fails.
GSErrCode LibrariesUnreadable (GS::Array<API_LibraryInfo>*, Int32*)
{
    return APIERR_GENERAL;
}

// SetUp only clears state and does not start the add-on, because some tests must change globals,
// libraries or the registration before the start. A test calls Start itself, then LibraryIsLoaded
// if its commands have to get past the library check.
class Shell : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        // The test of the update check expects the add-on not to be kept in memory until its first
        // command, so the mark of an earlier test must go.
        host::TheAddOn ().SetKeepInMemory (false);
        dummy_veglegesites_folyamatban = false;
        // The update check runs once per host run, and all tests of this program share one run.
        // Without this reset, the first test to run a command would use up the check for the
        // others.
        ResetUpdateCheckForTest ();
    }

    void TearDown () override
    {
        // The flag is a global. Clearing it here as well covers a test that an ASSERT ends while
        // the flag is still set; otherwise commands run later would be refused.
        dummy_veglegesites_folyamatban = false;
        testhost::ResetHost ();
    }

    // A failed ASSERT leaves only this method, not the calling test, and the event mark then keeps
    // its old value.
    void Start ()
    {
        std::string error;
        ASSERT_TRUE (testhost::StartAddOn (error)) << error;
        // Taken after the start, so that events sent by the start itself do not count as events of
        // a command.
        eventsAtStart = AnalyticsService::GetInstance ()->GetAnalyticsSender ().SentEvents ().GetSize ();
    }

    // Every command gets past the library check.
    void LibraryIsLoaded ()
    {
        patch.Table ().ACAPI_LibraryManagement_GetLibraries = &testhost::AddOnLibraryLoaded;
        patch.Apply ();
    }

    HostTablePatch patch;
};

} // namespace

TEST_F (Shell, NameAndDescriptionComeFromTheResources)
{
    Start ();
    const API_EnvirParams& envir = host::TheAddOn ().Environment ();
    EXPECT_EQ (envir.addOnInfo.name.ToUTF8 (), "Ardeno");
    EXPECT_EQ (envir.addOnInfo.description.ToUTF8 (), Resource (AddOnInfoStrListId, 2));
    EXPECT_EQ (host::TheAddOn ().Type (), APIAddon_Preload);
}

TEST_F (Shell, RegistersTheFiveMenusInOrder)
{
    // The ids are written out as numbers rather than through the constants, so a changed constant
    // shows up here. The order is not numeric: 32506 comes second. Each prompt id is its menu id
    // plus 10, and only the last command asks for a separator before it.
    Start ();
    struct Expected {
        short menu;
        short prompt;
        GSFlags flags;
    };
    const Expected expected[] = {
        {32501, 32511, 0}, {32506, 32516, 0}, {32502, 32512, 0}, {32503, 32513, 0}, {32504, 32514, MenuFlag_SeparatorBefore},
    };
    const auto& commands = host::Menus ().Commands ();
    // This has to be an ASSERT, since the loop below indexes five entries without checking again.
    ASSERT_EQ (commands.size (), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ (commands[i].menuResID, expected[i].menu) << i;
        EXPECT_EQ (commands[i].promptResID, expected[i].prompt) << i;
        EXPECT_EQ (commands[i].registrationFlags, expected[i].flags) << i;
        EXPECT_EQ (commands[i].code, MenuCode_UserDef) << i;
        EXPECT_NE (commands[i].handler, nullptr) << i;
        EXPECT_FALSE (Resource (commands[i].menuResID, 1).empty ());
        EXPECT_FALSE (Resource (commands[i].promptResID, 1).empty ());
    }
}

TEST_F (Shell, RegistrationStopsAtTheFirstFailure)
{
    // Each round makes another registration fail, from the first (0) to the fifth (4). The host is
    // reset each time, so the commands of one round do not add to those of the next.
    for (int failing = 0; failing < 5; ++failing) {
        testhost::ResetHost ();
        host::Menus ().FailRegistrationAt (failing);
        std::string error;
        // Calls StartAddOn directly, because Start would treat the expected failure as an error of
        // the test.
        EXPECT_FALSE (testhost::StartAddOn (error)) << failing;
        EXPECT_EQ (host::TheAddOn ().RegisterResult (), APIERR_GENERAL) << failing;
        const auto& commands = host::Menus ().Commands ();
        // Exactly the commands before the failing one are registered: none for 0, four for 4.
        // Nothing is tried after the failure.
        ASSERT_EQ (commands.size (), static_cast<size_t> (failing));
        for (int i = 0; i < failing; ++i)
            EXPECT_EQ (commands[i].menuResID, allMenus[i]);
    }
}

TEST_F (Shell, StartingSetsUpTheModuleState)
{
    // Sets values that differ from the expected ones, so the checks below can only pass if the
    // start itself writes them.
    globalIndex = 12;
    initTileWebDialog = initAccWebDialog = false;
    Start ();
    EXPECT_TRUE (firstCall);
    EXPECT_EQ (globalIndex, 0);
    EXPECT_TRUE (initTileWebDialog);
    EXPECT_TRUE (initAccWebDialog);
    EXPECT_FALSE (addOnInfo.addOnFolder.IsEmpty ());
    // Works on a copy, because AppendToLocal changes the location it is called on and addOnFolder
    // has to stay the folder.
    IO::Location library = addOnInfo.addOnFolder;
    library.AppendToLocal (IO::Name ("Ardeno.lib"));
    EXPECT_EQ (addOnInfo.libraryFile, library);
}

TEST_F (Shell, EveryCommandIsRefusedWhileTheReviewIsOpen)
{
    Start ();
    LibraryIsLoaded ();
    // The updater is one instance for the whole process and its count goes on from test to test,
    // so only the difference to this value says anything.
    const unsigned int checks = vemrox::Updater::instance ().CheckCount ();
    dummy_veglegesites_folyamatban = true;
    for (short menu : allMenus) {
        // Cleared for each command, so that exactly one entry is expected each time and not a
        // growing list.
        host::Reports ().Clear ();
        // A refused command still returns NoError to the host; the user learns of the refusal only
        // through the report.
        EXPECT_EQ (host::Menus ().Run (menu), NoError) << menu;
        const auto& entries = host::Reports ().Entries ();
        ASSERT_EQ (entries.size (), 1u) << menu;
        EXPECT_EQ (entries[0].text, Resource (MessagesStrListId, 39));
        EXPECT_TRUE (entries[0].alert);
    }
    EXPECT_TRUE (SentEvents ().empty ());
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
    EXPECT_TRUE (host::Dialogs ().Dialogs ().empty ());
    EXPECT_EQ (vemrox::Updater::instance ().CheckCount (), checks);
    // A refusal must not use up the first call, or the update check would be lost for the rest of
    // the run.
    EXPECT_TRUE (firstCall);

    // The first command after the review runs the check.
    dummy_veglegesites_folyamatban = false;
    EXPECT_EQ (host::Menus ().Run (CutLossMenuId), NoError);
    EXPECT_EQ (vemrox::Updater::instance ().CheckCount (), checks + 1);
    EXPECT_FALSE (firstCall);
}

TEST_F (Shell, ALibraryThatCannotBeLoadedEndsTheCommand)
{
    Start ();
    patch.Table ().ACAPI_LibraryManagement_GetLibraries = &LibrariesUnreadable;
    patch.Apply ();
    const unsigned int checks = vemrox::Updater::instance ().CheckCount ();

    // Unlike the refusal during a review, a failed library check hands its error code back to the
    // host.
    EXPECT_EQ (host::Menus ().Run (PlaceTilesMenuId), APIERR_GENERAL);
    const auto& alerts = host::Dialogs ().Alerts ();
    ASSERT_EQ (alerts.size (), 1u);
    EXPECT_EQ (alerts[0].type, DG_ERROR);
    EXPECT_EQ (alerts[0].title, Resource (ErrorsStrListId, 2));
    // The text is built from a line break, item 9 of the error strings, and the code both as a
    // signed decimal number and by name. The title is item 2 of the same list.
    EXPECT_EQ (alerts[0].large, "\n" + Resource (ErrorsStrListId, 9) + ": -2130313215 APIERR_GENERAL");
    EXPECT_TRUE (ReportsBesidesPageOpenings ().empty ());
    EXPECT_TRUE (SentEvents ().empty ());
    // The library check comes before the event and the update check, so a failure there leaves
    // both undone and the first call still open.
    EXPECT_EQ (vemrox::Updater::instance ().CheckCount (), checks);
    EXPECT_TRUE (firstCall);
}

TEST_F (Shell, TheUpdateCheckRunsOnceAtTheFirstAcceptedCommand)
{
    Start ();
    LibraryIsLoaded ();
    const unsigned int checks = vemrox::Updater::instance ().CheckCount ();
    EXPECT_FALSE (host::TheAddOn ().KeptInMemory ());

    EXPECT_EQ (host::Menus ().Run (CutLossMenuId), NoError);
    EXPECT_EQ (vemrox::Updater::instance ().CheckCount (), checks + 1);
    EXPECT_FALSE (firstCall);
    EXPECT_TRUE (host::TheAddOn ().KeptInMemory ());

    // All five commands run again, the cutting loss among them, and the count stays at one more
    // than before.
    for (short menu : allMenus)
        EXPECT_EQ (host::Menus ().Run (menu), NoError);
    EXPECT_EQ (vemrox::Updater::instance ().CheckCount (), checks + 1);

    // Loading the add-on again does not ask again in the same host run.
    testhost::ResetHost ();
    Start ();
    LibraryIsLoaded ();
    // The start sets firstCall again, yet the count below does not grow. What remembers the check
    // for the host run is therefore kept apart from firstCall, and only ResetUpdateCheckForTest in
    // SetUp clears it here.
    EXPECT_TRUE (firstCall);
    EXPECT_EQ (host::Menus ().Run (CutLossMenuId), NoError);
    EXPECT_EQ (vemrox::Updater::instance ().CheckCount (), checks + 1);
    EXPECT_FALSE (firstCall);
}

TEST_F (Shell, AcceptedCommandsSendTheirUsageEvent)
{
    struct Case {
        short menu;
        std::vector<std::string> events;
    };
    // Nothing is selected: the accessory commands end silently before their event.
    const Case cases[] = {
        {PlaceTilesMenuId, {"PlaceTiles"}},
        {EditTilesMenuId, {"EditTiles"}},
        {PlaceAccessoriesMenuId, {}},
        {DeleteAccessoriesMenuId, {}},
        {CutLossMenuId, {"SetCutLoss"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh start, so every command is the first one after it and SentEvents
        // holds the events of that command alone.
        testhost::ResetHost ();
        Start ();
        LibraryIsLoaded ();
        EXPECT_EQ (host::Menus ().Run (c.menu), NoError) << c.menu;
        // Compares the whole list, so an additional or repeated event fails as much as a missing
        // one.
        EXPECT_EQ (SentEvents (), c.events) << c.menu;
        EXPECT_TRUE (ReportsBesidesPageOpenings ().empty ()) << c.menu;
    }
    const vemrox::analytics::AnalyticsSender& sender = AnalyticsService::GetInstance ()->GetAnalyticsSender ();
    EXPECT_EQ (sender.GetProductId (), 7);
    EXPECT_EQ (sender.GetProductVersion (), 700);
}

TEST_F (Shell, TheFirstCommandAddsTheObjectLibraryOnce)
{
    // Begins without loaded libraries and leaves out LibraryIsLoaded on purpose: the command has
    // to go through the real library check and add the library itself.
    host::Libraries ().Clear ();
    Start ();
    // The start only registers the built-in library. The object library is not loaded until a
    // command needs it.
    EXPECT_EQ (host::Libraries ().BuiltInRegistrations (), 1);
    EXPECT_TRUE (host::Libraries ().LoadedLibraries ().empty ());
    // The first run adds the library and the second finds it there. The count stays 1 both times;
    // adding without looking first would give 2.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ (host::Menus ().Run (CutLossMenuId), NoError);
        const auto loaded = host::Libraries ().LoadedLibraries ();
        ASSERT_EQ (loaded.size (), 1u);
        EXPECT_EQ (loaded[0]->location, addOnInfo.libraryFile);
    }
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
    // Leaves no loaded library behind for the tests that follow.
    host::Libraries ().Clear ();
}

TEST_F (Shell, TheCuttingLossCommandOpensItsDialog)
{
    Start ();
    LibraryIsLoaded ();
    EXPECT_EQ (host::Menus ().Run (CutLossMenuId), NoError);
    const auto& dialogs = host::Dialogs ().Dialogs ();
    ASSERT_EQ (dialogs.size (), 1u);
    EXPECT_EQ (dialogs[0].resId, CutLossDialogId);
}

TEST_F (Shell, MenuItemFlagsAndTextsRoundTrip)
{
    Start ();
    API_MenuItemRef ref {};
    ref.menuResID = PlaceTilesMenuId;
    ref.itemIndex = 1;

    GSFlags flags = 0;
    GS::UniString text;
    ASSERT_EQ (vemrox::Interface::GetMenuItemFlags (&ref, &flags, &text), NoError);
    EXPECT_EQ (flags, 0u);
    EXPECT_EQ (text.ToUTF8 (), Resource (PlaceTilesMenuId, 1));

    flags = API_MenuItemDisabled | API_MenuItemChecked;
    ASSERT_EQ (vemrox::Interface::SetMenuItemFlags (&ref, &flags), NoError);
    // Starts at 0 in a variable of its own, so the flags can only come from the host and not from
    // the value just set.
    GSFlags readBack = 0;
    ASSERT_EQ (vemrox::Interface::GetMenuItemFlags (&ref, &readBack), NoError);
    EXPECT_EQ (readBack, API_MenuItemDisabled | API_MenuItemChecked);

    GS::UniString renamed ("Tile Roofs...");
    // The null pointer stands in the place of the char text, so only the Unicode text is given.
    // Reading back below must still fill both forms from it.
    ASSERT_EQ (vemrox::Interface::SetMenuItemText (&ref, nullptr, &renamed), NoError);
    char itemText[256] = {};
    GS::UniString uniText;
    ASSERT_EQ (vemrox::Interface::GetMenuItemText (&ref, itemText, &uniText), NoError);
    EXPECT_STREQ (itemText, "Tile Roofs...");
    EXPECT_EQ (uniText, renamed);

    API_MenuItemRef unknown {};
    // An id in the gap between the registered 32504 and 32506, so no menu answers to it and the
    // call must report a bad id.
    unknown.menuResID = 32505;
    unknown.itemIndex = 1;
    EXPECT_EQ (vemrox::Interface::GetMenuItemFlags (&unknown, &flags), APIERR_BADID);
}
