// What "print dialogs" shows: dialogs and alerts in the order they came up.
#include <gtest/gtest.h>

#include <sstream>

#include "TestHost.hpp"
#include "dialogs/DialogDriver.hpp"

namespace {

short SetsItem3 (short message, short dialID, short, DGUserData, DGMessageData)
{
    if (message == DG_MSG_INIT)
        host::Dialogs ().SetItemText (dialID, 3, "Dach S\xC3\xBC" "d \xE5\xB1\x8B\xE6\xA0\xB9");
    return 0;
}

} // namespace

TEST (DialogPrint, DialogsAndAlertsInTheOrderShown)
{
    testhost::ResetHost ();
    host::Dialogs ().QueueAlertAnswer (2);
    host::Dialogs ().RunModal (32510, SetsItem3, 0);
    host::Dialogs ().Alert (DG_ERROR, "Ardeno error", "\nRoof unreadable: -2130313215 APIERR_GENERAL", "", {"OK"});
    host::Dialogs ().Alert (DG_INFORMATION, "Ardeno update", "A newer version", "", {"Download", "Later"});
    host::Dialogs ().RunModal (32510, nullptr, 0);
    std::ostringstream out;
    host::PrintDialogs (out);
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
    testhost::ResetHost ();
}
