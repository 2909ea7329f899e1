// What "print dialogs" shows: dialogs and alerts in the order they came up.
#include <gtest/gtest.h>

#include <sstream>

#include "TestHost.hpp"
#include "ACAPinc.h"
#include "dialogs/DialogDriver.hpp"

namespace {

short SetsItem3 (short message, short dialID, short, DGUserData, DGMessageData)
{
    // Item 3 is filled when the dialog opens, the way a real dialog procedure would do it. The
    // literal is split before the d because a hex escape takes in every hex digit that follows,
    // and d is one.
    if (message == DG_MSG_INIT)
        host::Dialogs ().SetItemText (dialID, 3, "Dach S\xC3\xBC" "d \xE5\xB1\x8B\xE6\xA0\xB9");
    return 0;
}

} // namespace

// Two dialogs enclose two alerts, so the output shows that both kinds share one list in the order
// shown and are not printed by kind.
TEST (DialogPrint, DialogsAndAlertsInTheOrderShown)
{
    testhost::ResetHost ();
    // Queued answers are for alerts: the dialog that runs first does not use this one up. The
    // first alert takes the 2 as it is, though it has a single button, and the second finds the
    // queue empty and is answered 1.
    host::Dialogs ().QueueAlertAnswer (2);
    host::Dialogs ().RunModal (32510, SetsItem3, 0);
    host::Dialogs ().Alert (DG_ERROR, "Ardeno error", "\nRoof unreadable: -2130313215 APIERR_GENERAL", "", {"OK"});
    host::Dialogs ().Alert (DG_INFORMATION, "Ardeno update", "A newer version", "", {"Download", "Later"});
    // Without a dialog procedure no item is set, so this run prints its closing line alone.
    host::Dialogs ().RunModal (32510, nullptr, 0);
    std::ostringstream out;
    host::PrintDialogs (out);
    // A line break inside a text is printed as a backslash and an n, which keeps each text on one
    // line, while UTF-8 characters go out unchanged.
    EXPECT_EQ (out.str (), "Dialogs:\n"
                           "  32510 closed by 1\n"
                           "    item 3: \"Dach S\xC3\xBC" "d \xE5\xB1\x8B\xE6\xA0\xB9\"\n"
                           "  alert (error) answered 2\n"
                           "    title: \"Ardeno error\"\n"
                           "    text: \"\\nRoof unreadable: -2130313215 APIERR_GENERAL\"\n"
                           "    small text: \"\"\n"
                           "    buttons: \"OK\"\n"
                           "  alert (information) answered 1\n"
                           "    title: \"Ardeno update\"\n"
                           "    text: \"A newer version\"\n"
                           "    small text: \"\"\n"
                           "    buttons: \"Download\" \"Later\"\n"
                           "  32510 closed by 1\n");
    // The dialog record is shared by the whole process, so it is cleared again for the tests that
    // follow.
    testhost::ResetHost ();
}

// A page's prompt goes through the host function as the add-on calls it: the queued text
// comes back as typed, and the prompt prints with its placeholder and that text.
TEST (DialogPrint, PromptAnsweredWithTheQueuedText)
{
    testhost::ResetHost ();
    // The answer holds the button, whether text is typed, and the text itself.
    host::Dialogs ().QueueAlertAnswer ({1, true, "Dach S\xC3\xBC" "d \"2\""});
    // Both strings start with old content, so the test notices if a prompt leaves the caller's
    // text untouched instead of replacing it.
    GS::UniString typed ("left over");
    const short pressed = DGPromptAlert ("Page", "Name of the preset?", "", "Preset 1", "OK", typed);
    GS::UniString second ("left over");
    DGPromptAlert ("Page", "", "Again?", "", "OK", second);     // nothing queued: OK and no text
    EXPECT_EQ (pressed, 1);
    EXPECT_EQ (typed.ToUTF8 (), "Dach S\xC3\xBC" "d \"2\"");
    EXPECT_EQ (second.ToUTF8 (), "");
    std::ostringstream out;
    host::PrintDialogs (out);
    // Quotes inside the typed text are printed as they are, so the line ends in two quotes.
    EXPECT_EQ (out.str (), "Dialogs:\n"
                           "  alert (prompt) answered 1\n"
                           "    title: \"Page\"\n"
                           "    text: \"Name of the preset?\"\n"
                           "    small text: \"\"\n"
                           "    buttons: \"OK\"\n"
                           "    placeholder: \"Preset 1\"\n"
                           "    typed: \"Dach S\xC3\xBC" "d \"2\"\"\n"
                           "  alert (prompt) answered 1\n"
                           "    title: \"Page\"\n"
                           "    text: \"\"\n"
                           "    small text: \"Again?\"\n"
                           "    buttons: \"OK\"\n"
                           "    placeholder: \"\"\n"
                           "    typed: \"\"\n");
    // A prompt has a field, so typing into it leaves no fault behind.
    EXPECT_EQ (host::Dialogs ().TakeFault (), "");
    testhost::ResetHost ();
}

// Nobody can type into an alert without a field: the step behind it learns of it.
TEST (DialogPrint, TextQueuedForAnAlertWithoutAFieldIsAFault)
{
    testhost::ResetHost ();
    host::Dialogs ().QueueAlertAnswer ({2, true, "abc"});
    // The alert is still answered with the queued button 2. The misplaced text does not stop it
    // and is reported separately, through TakeFault.
    EXPECT_EQ (host::Dialogs ().Alert (DG_WARNING, "Ardeno", "Sure?", "", {"Yes", "No"}), 2);
    EXPECT_EQ (host::Dialogs ().TakeFault (), "the alert \"Ardeno\" has no field to type \"abc\" into");
    testhost::ResetHost ();
}
