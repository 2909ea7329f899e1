// The request path of the page controller: the replies to bad requests, "connect",
// the process window around a command, and the debug report lines of a request.
#include "GuiHost.hpp"

#include "Browser.hpp"
#include "BrowserController.hpp"
#include "environment/Environment.hpp"
#include "report/ReportWindow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vemrox::Browser;
using vemrox::BrowserController;

class PageRequestPathTest : public testing::Test {
protected:
    // Removes the instances made by NewPage, so that no page is carried over into the next test.
    void TearDown () override { Browser::FreeAll (); }

    // Only creates the instance and never shows it. The tests then call HiJackedMac with the
    // returned GUID, so no window or web view takes part.
    static GS::Guid NewPage (bool debug)
    {
        const GS::Guid guid = GS::Guid::Generate ();
        Browser::CreateInstance (vemrox::BrowserOptions (vemrox::BrowserDialogType::Modal, guihost::PageDialog, guid,
                                                         "ArdenoBridgeName", debug));
        return guid;
    }
};

TEST_F (PageRequestPathTest, BadRequestsGetTheirErrorReplies)
{
    const std::string page = NewPage (false).ToString ();
    struct Case {
        const char* what;
        std::string guid;
        // param is a string that holds JSON of its own. The request can therefore parse while the
        // command inside it does not, as with "{bad".
        const char* request;
        const char* reply;
    };
    // The id shows how far a request got. Without a page, a readable request or a param, the reply
    // carries an empty id, even where the request had one, as with "3". Once there is a param the
    // id comes back, as with "4". Only a reply from running the command, as with "5", also has
    // progress and response.
    const Case cases[] = {
        {"a dialog without a page", GS::Guid::Generate ().ToString (), R"({"request":"connect","id":"1","param":"{}"})",
         R"({"id":"","status":"Failed","errorMessage":"Doesn't have browser instace"})"},
        {"a GUID text that is none", "not a guid", R"({"request":"connect","id":"1","param":"{}"})",
         R"({"id":"","status":"Failed","errorMessage":"Doesn't have browser instace"})"},
        {"not JSON", page, "{request", R"({"id":"","status":"Failed","errorMessage":"Request parse error"})"},
        {"no param", page, R"({"request":"command","id":"3"})",
         R"({"id":"","status":"Failed","errorMessage":"The command is not valid."})"},
        {"a top level that is no object", page, "[1]",
         R"({"id":"","status":"Failed","errorMessage":"The command is not valid."})"},
        {"a command that is not JSON", page, R"({"request":"command","id":"4","param":"{bad"})",
         R"({"id":"4","status":"Failed","errorMessage":"Command parse error"})"},
        {"an unknown command", page, R"({"request":"command","id":"5","param":"{\"command\":\"nope\"}"})",
         R"({"id":"5","status":"Failed","progress":100,"response":"","errorMessage":"Unknown command"})"},
        {"connect: an empty reply (the page reads \"Result is empty\")", page,
         R"({"request":"connect","id":"6","param":"{}"})", ""},
        {"another kind: an empty reply", page, R"({"request":"other","id":"7","param":"{}"})", ""},
    };
    // Replies are compared as whole texts, so a change in the order of members or in spacing fails
    // here too.
    for (const Case& c : cases)
        EXPECT_EQ (BrowserController::HiJackedMac (c.guid.c_str (), c.request), c.reply) << c.what;
}

// A command runs with the host's process window switched on, and it is off again
// after; a request that runs no command leaves it alone.
TEST_F (PageRequestPathTest, TheProcessWindowIsOnWhileACommandRuns)
{
    const std::string page = NewPage (false).ToString ();
    struct Case {
        const char* what;
        const char* request;
        // The switches expected, in order: on and then off for a command, or none at all.
        std::vector<bool> switched;
    };
    // "{bad" still switches the window on and off, so the switching encloses the parsing of the
    // command. "{request" fails earlier, when the request itself is read, and leaves the window
    // alone.
    const Case cases[] = {
        {"a command", R"({"request":"command","id":"1","param":"{\"command\":\"get-version\"}"})", {true, false}},
        {"a command that fails", R"({"request":"command","id":"2","param":"{\"command\":\"nope\"}"})", {true, false}},
        {"a command that is not JSON", R"({"request":"command","id":"3","param":"{bad"})", {true, false}},
        {"connect", R"({"request":"connect","id":"4","param":"{}"})", {}},
        {"another kind", R"({"request":"other","id":"5","param":"{}"})", {}},
        {"not JSON", "{request", {}},
    };
    for (const Case& c : cases) {
        // This list belongs to the host's shared environment. It is cleared before the call to
        // drop earlier entries, and after the check to leave none behind.
        std::vector<bool>& switches = host::TheEnvironment ().processWindow.switches;
        switches.clear ();
        BrowserController::HiJackedMac (page.c_str (), c.request);
        EXPECT_EQ (switches, c.switched) << c.what;
        switches.clear ();
    }
}

TEST_F (PageRequestPathTest, ADebugPageWritesElevenLinesPerSuccessfulCommand)
{
    // Both pages exist at the same time, which shows that the debug flag belongs to a page and is
    // not a common setting.
    const GS::Guid debugPage = NewPage (true);
    const GS::Guid quietPage = NewPage (false);
    const std::string request = R"({"request":"command","id":"9","param":"{\"command\":\"get-version\"}"})";
    // The response as plain JSON, the way the report shows it. In the reply the same text is a
    // string member, so its quotes are escaped there.
    const std::string version = R"({"cadSystem":"Test archicad","version":27})";

    host::Reports ().Clear ();
    const std::string reply = BrowserController::HiJackedMac (quietPage.ToString ().c_str (), request.c_str ());
    EXPECT_EQ (reply, R"({"id":"9","status":"Success","progress":100,"response":")" + std::string (R"({\"cadSystem\":\"Test archicad\",\"version\":27})") +
                          R"(","errorMessage":""})");
    EXPECT_TRUE (host::Reports ().Entries ().empty ()) << "a page without the debug flag wrote to the report";

    host::Reports ().Clear ();
    // The reply must equal the quiet page's: the flag adds report lines and changes nothing for
    // the caller.
    EXPECT_EQ (BrowserController::HiJackedMac (debugPage.ToString ().c_str (), request.c_str ()), reply);
    const std::vector<host::Report>& lines = host::Reports ().Entries ();
    const std::string dlg = " - dlg: " + debugPage.ToString () + " - ";
    // With exact set, the whole line is compared. Otherwise a non-empty ending is compared with
    // the end of the line. Lines with neither are skipped in the loop and checked by index after
    // it.
    struct Line {
        const char* exact;      // the whole line, or
        std::string ending;     // the header's end after its time stamp
    };
    const Line expected[] = {
        {" ", ""},
        {"----------------------------------------------------------------------", ""},
        {" ", ""},
        {nullptr, dlg + "command"},
        {nullptr, ""},   // the request itself, checked below
        {" ", ""},
        {nullptr, dlg + "result (Success)"},
        {nullptr, ""},   // the response
        {" ", ""},
        {nullptr, dlg + "errorMessage"},
        {"Empty", ""},
    };
    // An assertion, because the loop uses the index of a report line for expected as well, which
    // has eleven entries.
    ASSERT_EQ (lines.size (), 11u);
    for (size_t i = 0; i < lines.size (); ++i) {
        EXPECT_FALSE (lines[i].alert) << i;
        if (expected[i].exact != nullptr) {
            EXPECT_EQ (lines[i].text, expected[i].exact) << i;
        } else if (!expected[i].ending.empty ()) {
            const std::string& text = lines[i].text;
            // Guards the subtraction below from wrapping around, and being strictly longer leaves
            // room for a time stamp before the ending.
            ASSERT_GT (text.size (), expected[i].ending.size ()) << i << ": " << text;
            EXPECT_EQ (text.substr (text.size () - expected[i].ending.size ()), expected[i].ending) << i;
            // The time differs from run to run, so only its first character is checked to be a
            // digit.
            EXPECT_TRUE (text[0] >= '0' && text[0] <= '9') << i << ": no time stamp first: " << text;
        }
    }
    EXPECT_EQ (lines[4].text, request);
    EXPECT_EQ (lines[7].text, version);

    // An error reply of a debug page names its error.
    host::Reports ().Clear ();
    BrowserController::HiJackedMac (debugPage.ToString ().c_str (), R"({"request":"command","id":"2","param":"{x"})");
    // Eight lines instead of eleven: the error header and its text take the places, 6 and 7, that
    // the result header and the response have for a success. The assertion also guards these two
    // indexes.
    ASSERT_EQ (host::Reports ().Entries ().size (), 8u);
    EXPECT_NE (host::Reports ().Entries ()[6].text.find (" - error"), std::string::npos);
    EXPECT_EQ (host::Reports ().Entries ()[7].text, "Command parse error");
}

} // namespace
