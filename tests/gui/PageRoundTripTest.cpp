// A page in a real web view talking to the real page controller: its request runs, the
// reply reaches its callback, and its own "close-dialog" ends the modal page, after which
// neither window nor view is left.
#include "GuiHost.hpp"
#include "PageHarness.hpp"

#include "Browser.hpp"
#include "BrowserController.hpp"
#include "panels/PanelWindows.hpp"
#include "report/ReportWindow.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using vemrox::Browser;

TEST (PageRoundTrip, APageAsksRunsTheAnswerAndClosesItself)
{
    const GS::Guid guid = GS::Guid::Generate ();
    // The last argument turns the debug lines on. The checks after the page has closed read them
    // to learn what the page sent.
    Browser::CreateInstance (vemrox::BrowserOptions (vemrox::BrowserDialogType::Modal, guihost::PageDialog, guid,
                                                     "ArdenoBridgeName", true));
    char* folder = g_dir_make_tmp ("page-round-trip-XXXXXX", nullptr);
    ASSERT_NE (folder, nullptr);
    const std::string path = std::string (folder) + "/round-trip.html";
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the page is loaded. The page names "answered" as the callback of its first
    // request, and that function puts the answer into "seen" of the request that closes the page.
    std::ofstream (path) << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><script>" << pagetest::PageScript
                         << "</script></head><body><script>\n"
                            "function answered(response) { send({ command: \"close-dialog\", seen: response }, \"\", \"\"); }\n"
                            "send({ command: \"get-version\" }, \"answered\", \"\");\n"
                            "</script></body></html>\n";
    char* uri = g_filename_to_uri (path.c_str (), nullptr, nullptr);
    const std::string url = uri;
    g_free (uri);
    host::Reports ().Clear ();
    bool timedOut = false;
    // Show returns only once the modal page has ended, so a page that never closes itself would
    // hang the test. The timer fires inside that loop and closes it after 8 seconds.
    const guint watchdog = g_timeout_add (8000, [] (gpointer flag) -> gboolean {
        *static_cast<bool*> (flag) = true;
        Browser::CloseAll ();
        return G_SOURCE_REMOVE;
    }, &timedOut);
    const GSErrCode result = Browser::GetInstance (guid)->Show (GS::UniString::FromUTF8 (url));
    // A timer that fired has already removed itself, and GLib complains when a source that is gone
    // is removed again.
    if (!timedOut)
        g_source_remove (watchdog);
    EXPECT_FALSE (timedOut) << "the page did not close itself";
    EXPECT_EQ (result, NoError) << Browser::GetInstance (guid)->GetController ()->GetFailure ();

    // The debug lines show both requests; the second carries the first's answer.
    std::string commands;
    // Only lines that begin as a request are kept. The report also holds the response line, which
    // contains "Test archicad" too and would satisfy the last check without the page having
    // received anything.
    for (const host::Report& line : host::Reports ().Entries ())
        if (line.text.rfind ("{\"request\":\"command\"", 0) == 0)
            commands += line.text + "\n";
    EXPECT_NE (commands.find ("get-version"), std::string::npos) << commands;
    EXPECT_NE (commands.find ("close-dialog"), std::string::npos) << commands;
    EXPECT_NE (commands.find ("Test archicad"), std::string::npos) << "the reply did not reach the page: " << commands;

    EXPECT_FALSE (Browser::IsPageOpen (guid));
    EXPECT_EQ (host::Panels ().OpenWindowCount (), 0);
    Browser::FreeAll ();
    // The views are counted after FreeAll, and with a wait, because a view may be released only as
    // the main loop runs on.
    EXPECT_TRUE (guihost::RunUntil ([] { return vemrox::BrowserWrapper::LiveViewCount () == 0; }));
    g_remove (path.c_str ());
    // A folder can be removed only when it is empty, so the file goes first.
    g_rmdir (folder);
    g_free (folder);
}

} // namespace
