// The web view of a page dialog: the page's requests to the page controller and the
// replies back, a page closing itself, re-entry, the page's alerts, synchronous
// evaluation, pushes; and that no view outlives its page.
#include "GuiHost.hpp"
#include "PageHarness.hpp"

#include "PageProtocol.hpp"
#include "WebViewController.hpp"
#include "dialogs/DialogDriver.hpp"
#include "panels/PanelWindows.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

namespace {

using namespace pagetest;
namespace Protocol = vemrox::PageProtocol;
using vemrox::BrowserWrapper;
using vemrox::ResponseStatus;

class PageViewTest : public testing::Test {
protected:
    void TearDown () override
    {
        EXPECT_TRUE (Spin ([] { return BrowserWrapper::LiveViewCount () == 0; }, 3000))
            << BrowserWrapper::LiveViewCount () << " views outlived their pages";
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << "a window outlived its dialog";
        host::Dialogs ().Reset ();
    }
};

// A page that sends one command when it has loaded and reports what its callbacks hear.
const char* const EchoPage = R"(<script>
function ok(text) { report("ok", text); }
function fail(text) { report("fail", text); }
send({ command: "echo", n: 1.5, flag: true, s: "\u00e4\"\\", list: [1, null] }, "ok", "fail");
</script>)";

TEST_F (PageViewTest, RepliesReachThePageIntact)
{
    const std::string tricky = std::string ("q\"b\\s/l\nf</script>\xE2\x80\xA8 ") + "\xE5\xB1\x8B";
    struct Case { const char* what; std::function<std::string (const std::string& id)> reply; const char* callback; std::string text; };
    const Case cases[] = {
        {"success: the response", [&] (const std::string& id) { return Protocol::CommandReply (id, ResponseStatus::Success, tricky, "x"); },
         "ok", tricky},
        {"failure: the error message", [&] (const std::string& id) { return Protocol::CommandReply (id, ResponseStatus::Failed, "x", tricky); },
         "fail", tricky},
        {"an error reply", [] (const std::string&) { return Protocol::ErrorReply ("", "Doesn't have browser instace"); },
         "fail", "Doesn't have browser instace"},
        {"the empty reply", [] (const std::string&) { return std::string (); }, "fail", "Result is empty"},
        {"no status counts as failed", [] (const std::string&) { return std::string (R"({"errorMessage":"why"})"); }, "fail", "why"},
    };
    const std::string url = PageFile ("echo.html", EchoPage);
    for (const Case& c : cases) {
        FakeController controller;
        controller.answer = [&] (const Request& r) { return c.reply (r.id); };
        PageDialog page;
        ASSERT_TRUE (page.dialog->IsValid ()) << page.dialog->GetFailure ().ToCStr ().Get ();
        EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] { return !controller.Of ("seen").empty (); })) << c.what;

        const std::vector<Request> echoes = controller.Of ("echo");
        ASSERT_EQ (echoes.size (), 1u) << c.what;
        const Request& echo = echoes[0];
        EXPECT_EQ (echo.dlgGuid, PageDialog::GuidText) << c.what;
        EXPECT_EQ (echo.kind, "command") << c.what;
        EXPECT_TRUE (std::regex_match (echo.id, std::regex ("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << echo.id;
        const std::string start = "{\"request\":\"command\", \"id\":\"" + echo.id + "\", \"param\":\"";
        EXPECT_EQ (echo.text.substr (0, start.size ()), start) << c.what;
        const rapidjson::Document& command = *echo.object;
        EXPECT_DOUBLE_EQ (command["n"].GetDouble (), 1.5) << c.what;
        EXPECT_TRUE (command["flag"].IsTrue ()) << c.what;
        EXPECT_STREQ (command["s"].GetString (), "\xC3\xA4\"\\") << c.what;
        EXPECT_TRUE (command["list"][1].IsNull ()) << c.what;

        EXPECT_EQ (controller.Seen (c.callback), std::vector<std::string> {c.text}) << c.what;
        EXPECT_EQ (controller.Seen (c.callback == std::string ("ok") ? "fail" : "ok").size (), 0u) << c.what;
        EXPECT_TRUE (page.failures.empty ()) << c.what;
    }
}

} // namespace
