// The web view of a page dialog: the page's requests to the page controller and the
// replies back, a page closing itself, re-entry, the page's alerts, synchronous
// evaluation, pushes; and that no view outlives its page.
#include "GuiHost.hpp"
#include "PageHarness.hpp"

#include "PageProtocol.hpp"
#include "WebUtils.hpp"
#include "WebViewController.hpp"
#include "dialogs/DialogDriver.hpp"
#include "panels/PanelWindows.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// 36 characters: upper-case hexadecimal digits in groups 8-4-4-4-12 joined by hyphens.
bool IsUpperCaseUuid (const std::string& id)
{
    if (id.size () != 36)
        return false;
    for (size_t i = 0; i < id.size (); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The view in a dialog's content container, or null.
WebKitWebView* FirstView (DG::Dialog* dialog)
{
    GtkWidget* child = gtk_bin_get_child (GTK_BIN (dialog->GetContentContainer ()));
    return child != nullptr && WEBKIT_IS_WEB_VIEW (child) ? WEBKIT_WEB_VIEW (child) : nullptr;
}

// The script's result as text, asked of the web engine directly (the view's controller
// answers nothing once its page is closed); "" when there is none within two seconds.
std::string EvaluateInView (WebKitWebView* view, const char* script)
{
    struct Outcome { bool done = false; std::string text; };
    auto outcome = std::make_shared<Outcome> ();
    webkit_web_view_evaluate_javascript (view, script, -1, nullptr, nullptr, nullptr, [] (GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Outcome>> holder (static_cast<std::shared_ptr<Outcome>*> (data));
        JSCValue* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, nullptr);
        if (value != nullptr) {
            char* text = jsc_value_to_string (value);
            (*holder)->text = text != nullptr ? text : "";
            g_free (text);
            g_object_unref (value);
        }
        (*holder)->done = true;
    }, new std::shared_ptr<Outcome> (outcome));
    Spin ([&] { return outcome->done; }, 2000);
    return outcome->text;
}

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
        EXPECT_TRUE (IsUpperCaseUuid (echo.id)) << echo.id;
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

// Each script that answers a page's message logs its result and its error when it has run.
TEST_F (PageViewTest, AnswersLogTheirResultAndError)
{
    const std::string url = PageFile ("answers.html", R"(<script>
function ok(text) { send({ command: "second" }, "", "broken"); return "done " + text; }
function broken(text) { throw new Error("the callback broke on " + text); }
send({ command: "first" }, "ok", "");
</script>)");
    FakeController controller;
    controller.answer = [] (const Request& r) {
        return r.command == "first" ? Protocol::CommandReply (r.id, ResponseStatus::Success, "x", "")
                                    : Protocol::CommandReply (r.id, ResponseStatus::Failed, "", "no");
    };
    LogCapture log;
    std::vector<std::string> lines;
    PageDialog page;
    EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] {
        lines.clear ();
        for (const std::string& line : log.lines)
            if (line.rfind ("evaluateJavaScript", 0) == 0)
                lines.push_back (line);
        return lines.size () >= 4;
    }));
    ASSERT_EQ (lines.size (), 4u);
    EXPECT_EQ (lines[0], "evaluateJavaScript result: done x");
    EXPECT_EQ (lines[1], "evaluateJavaScript error: ");
    EXPECT_EQ (lines[2], "evaluateJavaScript result: ");
    EXPECT_EQ (lines[3].rfind ("evaluateJavaScript error: ", 0), 0u) << lines[3];
    EXPECT_NE (lines[3].find ("the callback broke on no"), std::string::npos) << lines[3];
}

// A command nested as deep as the page protocol allows reaches the controller; one level
// deeper is answered with the controller's parse error without reaching it.
TEST_F (PageViewTest, CommandsBeyondTheDepthLimitAreAnswered)
{
    const std::string url = PageFile ("deep.html", R"(<script>
function nested(depth) {
    var value = [];
    for (var level = 2; level < depth; ++level)
        value = [value];
    return { command: "deep", depth: depth, a: value };
}
function atLimit(text) { report("at limit", text); }
function beyond(text) { report("beyond", text); }
send(nested(64), "atLimit", "");
send(nested(65), "", "beyond");
send(nested(5000), "", "beyond");
</script>)");
    FakeController controller;
    controller.answer = [] (const Request& r) { return Protocol::CommandReply (r.id, ResponseStatus::Success, "read", ""); };
    PageDialog page;
    EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] {
        return controller.Seen ("at limit").size () + controller.Seen ("beyond").size () == 3;
    }));
    const std::vector<Request> deep = controller.Of ("deep");
    ASSERT_EQ (deep.size (), 1u);
    EXPECT_EQ ((*deep[0].object)["depth"].GetInt (), 64);
    EXPECT_EQ (controller.Seen ("at limit"), std::vector<std::string> {"read"});
    EXPECT_EQ (controller.Seen ("beyond"), (std::vector<std::string> {"Command parse error", "Command parse error"}));
}

// A second request of the page arrives while the first runs (here through the nested loop
// of a synchronous evaluation): it gets "Busy" without reaching the controller, and the
// first is answered as usual.
TEST_F (PageViewTest, RequestWhileOneRunsIsBusy)
{
    const std::string url = PageFile ("busy.html", R"(<script>
var busy = "";
function first(text) { report("first", text + "|" + busy); }
send({ command: "slow" }, "first", "");
send({ command: "second" }, "", "onBusy");
function onBusy(text) { busy = text; }
</script>)");
    FakeController controller;
    PageDialog page;
    int polls = 0;
    controller.answer = [&] (const Request& r) {
        if (r.command == "slow") {
            // Waits for the page inside the request, as a command that asks the page would.
            std::string seen;
            while (seen.empty () && ++polls < 50) {
                EXPECT_TRUE (page.View ()->IsRequestRunning ());
                page.View ()->StringByEvaluatingJavaScript ("busy", seen);
            }
            return Protocol::CommandReply (r.id, ResponseStatus::Success, "done", "");
        }
        return Protocol::CommandReply (r.id, ResponseStatus::Success, "", "");
    };
    EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] { return !controller.Seen ("first").empty (); }));
    EXPECT_LT (polls, 50) << "the busy reply never reached the page";
    EXPECT_EQ (controller.Seen ("first"), std::vector<std::string> {"done|Busy"});
    EXPECT_TRUE (controller.Of ("second").empty ()) << "the busy request reached the controller";
    EXPECT_FALSE (page.View ()->IsRequestRunning ());
}

// The page closes itself in its request: its view leaves the window at once, stays alive
// until the request returns, gets no reply, and goes; however the window goes after.
TEST_F (PageViewTest, PageClosedInItsRequestGetsNoReplyAndGoes)
{
    enum class Then { AbortLoop, FreeDialogInLoop, FreePalette, FreePaletteWithoutClose };
    struct Case { const char* what; Then then; };
    const Case cases[] = {
        {"modal: closed, then the loop ends", Then::AbortLoop},
        {"modal: closed, then the dialog is freed inside its loop", Then::FreeDialogInLoop},
        {"palette: closed, then the palette freed (its window goes at once)", Then::FreePalette},
        {"palette: freed with the view still in it, closed after the request", Then::FreePaletteWithoutClose},
    };
    const std::string url = PageFile ("close.html", R"(<script>
var heard = "nothing";
function answered(text) { heard = "reply"; report("answered", text); }
send({ command: "close-dialog" }, "answered", "answered");
</script>)");
    for (const Case& c : cases) {
        const bool palette = c.then == Then::FreePalette || c.then == Then::FreePaletteWithoutClose;
        FakeController controller;
        PageDialog page;
        auto paletteDialog = std::make_unique<DG::Palette> (ACAPI_OwnResModule, guihost::PaletteDialog, ACAPI_OwnResModule);
        int aliveInside = -1;
        bool inWindowAfterClose = true;
        bool requestDone = false;
        // The test keeps the closed view, where it can, to ask its page afterwards.
        const bool keep = c.then != Then::FreePaletteWithoutClose;
        WebKitWebView* kept = nullptr;
        controller.answer = [&] (const Request& r) {
            if (keep)
                kept = WEBKIT_WEB_VIEW (g_object_ref (page.wrapper.IsConnected () && !palette ? page.View ()->GetView ()
                                                      : vemrox::WebViewController::Of (FirstView (paletteDialog.get ()))->GetView ()));
            if (c.then != Then::FreePaletteWithoutClose) {
                page.wrapper.Close ();
                GtkWidget* content = GTK_WIDGET (palette ? paletteDialog->GetContentContainer () : page.dialog->GetContentContainer ());
                inWindowAfterClose = gtk_bin_get_child (GTK_BIN (content)) != nullptr;
            }
            if (c.then == Then::FreeDialogInLoop) {
                page.dialog->Detach (page);
                page.dialog.reset ();
            } else if (c.then == Then::AbortLoop) {
                page.dialog->Abort ();
            } else {
                paletteDialog.reset ();
            }
            aliveInside = BrowserWrapper::LiveViewCount ();
            requestDone = true;
            return Protocol::CommandReply (r.id, ResponseStatus::Success, "", "");
        };
        if (palette) {
            paletteDialog->Show ();
            page.wrapper.LoadUrl (paletteDialog->GetNativeWindow (), GS::UniString (PageDialog::GuidText), GS::UniString::FromUTF8 (url));
            EXPECT_TRUE (Spin ([&] { return requestDone; }, 10000)) << c.what;
        } else {
            EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] { return requestDone; })) << c.what;
        }
        EXPECT_EQ (aliveInside, 1) << c.what;
        if (c.then != Then::FreePaletteWithoutClose) {
            EXPECT_FALSE (inWindowAfterClose) << c.what << ": the closed view stayed in the window";
        }
        // Time for a reply to come back, were one sent.
        Spin ([] { return false; }, 300);
        EXPECT_TRUE (controller.Seen ("answered").empty ()) << c.what;
        if (kept != nullptr) {
            EXPECT_EQ (EvaluateInView (kept, "heard"), "nothing") << c.what << ": the closed page got its reply";
            g_object_unref (kept);
        }
        page.wrapper.Close ();
        EXPECT_TRUE (Spin ([] { return BrowserWrapper::LiveViewCount () == 0; }, 3000)) << c.what;
    }
}

// The page's alert, confirmation and prompt are the host's alerts with the add-on's
// buttons; the page goes on with the answer.
TEST_F (PageViewTest, PageDialogsAreHostAlerts)
{
    struct Case { const char* what; const char* script; short answer; short type; std::vector<std::string> buttons; std::string result; const char* small; };
    const Case cases[] = {
        {"alert", "alert('Roof \"A\"\\nline'); report('result', 'after')", 1, DG_ERROR, {"OK"}, "after", "Roof \"A\"\nline"},
        {"confirm, OK", "report('result', String(confirm('Sure?\\nReally')))", 1, DG_WARNING, {"OK", "Cancel"}, "true", "Sure?\nReally"},
        {"confirm, Cancel", "report('result', String(confirm('Sure?\\nReally')))", 2, DG_WARNING, {"OK", "Cancel"}, "false", "Sure?\nReally"},
        {"prompt", "report('result', JSON.stringify(prompt('Name?', 'default')))", 1, DG_INFORMATION, {"Submit"}, "\"\"", "Name?"},
    };
    for (const Case& c : cases) {
        host::Dialogs ().Reset ();
        host::Dialogs ().QueueAlertAnswer (c.answer);
        const std::string url = PageFile ("dialog.html", std::string ("<script>") + c.script + "</script>");
        FakeController controller;
        PageDialog page;
        EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] { return !controller.Seen ("result").empty (); })) << c.what;
        EXPECT_EQ (controller.Seen ("result"), std::vector<std::string> {c.result}) << c.what;
        ASSERT_EQ (host::Dialogs ().Alerts ().size (), 1u) << c.what;
        const host::ShownAlert& alert = host::Dialogs ().Alerts ()[0];
        EXPECT_EQ (alert.type, c.type) << c.what;
        EXPECT_EQ (alert.buttons, c.buttons) << c.what;
        // The page's message is the informative text, under no main text.
        EXPECT_EQ (alert.large, "") << c.what;
        EXPECT_EQ (alert.small, c.small) << c.what;
        EXPECT_EQ (alert.prompt, c.type == DG_INFORMATION) << c.what;
    }
}

TEST_F (PageViewTest, AlertDialogIsAnErrorAlertWithOk)
{
    vemrox::WebUtils::AlertDialog (GS::UniString ("Title"), GS::UniString ("What happened"));
    ASSERT_EQ (host::Dialogs ().Alerts ().size (), 1u);
    const host::ShownAlert& alert = host::Dialogs ().Alerts ()[0];
    EXPECT_EQ (alert.type, DG_ERROR);
    EXPECT_EQ (alert.large, "Title");
    EXPECT_EQ (alert.small, "What happened");
    EXPECT_EQ (alert.buttons, std::vector<std::string> {"OK"});
}

// Synchronous evaluation gives the result, and gives up after two seconds on a page that
// does not answer (here one busy in a loop for six); the late answer changes nothing.
TEST_F (PageViewTest, SynchronousEvaluationAnswersOrGivesUpAfterTwoSeconds)
{
    const std::string url = PageFile ("spin.html", R"(<input id="mail" type="email"><input id="tick" type="checkbox">
<script>
function spin() { send({ command: "spinning" }); var end = Date.now() + 6000; while (Date.now() < end) {} }
report("loaded", "");
</script>)");
    FakeController controller;
    PageDialog page;
    LogCapture log;
    struct Outcome { bool answered; std::string text; bool input; double seconds; };
    std::vector<Outcome> outcomes;
    auto measure = [&] (const std::function<void (Outcome&)>& step) {
        Outcome outcome {false, "", false, 0.0};
        const auto start = std::chrono::steady_clock::now ();
        step (outcome);
        outcome.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
        outcomes.push_back (outcome);
    };
    bool finished = false;
    controller.answer = [&] (const Request& r) {
        if (r.command == "spinning") {
            // The page is busy now: neither evaluation can be answered.
            measure ([&] (Outcome& o) { o.answered = page.View ()->StringByEvaluatingJavaScript ("6 * 7", o.text); });
            measure ([&] (Outcome& o) { o.input = page.View ()->ActiveElementIsInput (); });
            finished = true;
        }
        return Protocol::CommandReply (r.id, ResponseStatus::Success, "", "");
    };
    EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] {
        if (!controller.Seen ("loaded").empty () && outcomes.empty ()) {
            vemrox::WebViewController* view = page.View ();
            measure ([&] (Outcome& o) { o.answered = view->StringByEvaluatingJavaScript ("6 * 7", o.text); });
            measure ([&] (Outcome& o) { o.answered = view->StringByEvaluatingJavaScript ("undefined", o.text); });
            measure ([&] (Outcome& o) { o.answered = view->StringByEvaluatingJavaScript ("document.getElementById('mail').focus()", o.text); o.input = view->ActiveElementIsInput (); });
            measure ([&] (Outcome& o) { view->StringByEvaluatingJavaScript ("document.getElementById('tick').focus()", o.text); o.input = view->ActiveElementIsInput (); });
            measure ([&] (Outcome& o) { o.answered = view->StringByEvaluatingJavaScript ("throw new Error('bad')", o.text); });
            page.View ()->ExecuteJavascript ("setTimeout(spin, 0)");
        }
        return finished;
    }, 20000));
    ASSERT_EQ (outcomes.size (), 7u);
    EXPECT_TRUE (outcomes[0].answered);
    EXPECT_EQ (outcomes[0].text, "42");
    EXPECT_FALSE (outcomes[1].answered) << "undefined is no result";
    EXPECT_TRUE (outcomes[2].input) << "an email field takes text";
    EXPECT_FALSE (outcomes[3].input) << "a check box takes none";
    EXPECT_FALSE (outcomes[4].answered);
    EXPECT_TRUE (log.Has ("evaluateJavaScript error : ")) << "the script's error is logged";
    // The text-input test runs inside the host's key dispatch: it waits far less. Neither
    // gives up early; that they gave up at all, rather than waiting out the page's six
    // seconds, shows in the missing answers and the log, whatever the machine's load.
    const double limits[] = {2.0, 0.25};
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_FALSE (outcomes[i].answered || outcomes[i].input) << i;
        EXPECT_GE (outcomes[i].seconds, limits[i - 5] - 0.05) << i;
    }
    EXPECT_TRUE (log.Has ("evaluateJavaScript error : no answer within 2 s"));
    EXPECT_TRUE (log.Has ("activeElementIsInput error : no answer within 250 ms"));
    // The late answers arrive while the view still lives; nothing else depends on them.
    Spin ([] { return false; }, 1500);
    EXPECT_FALSE (BrowserWrapper ().ActiveElementIsInput ()) << "no page connected";
}

// Pushes to an open page: one of its functions called with the object (or list), a new
// address, a reload.
TEST_F (PageViewTest, PushesReachThePage)
{
    const std::string second = PageFile ("second.html", "<script>report('loaded', 'second');</script>");
    const std::string url = PageFile ("push.html", R"(<script>
var loads = sessionStorage.getItem("loads") | 0;
sessionStorage.setItem("loads", loads + 1);
function newAttributesFunction(object) { report("pushed", JSON.stringify(object)); }
function deleteAttributesFunction(list) { report("deleted", JSON.stringify(list)); }
report("loaded", "first " + (loads + 1));
</script>)");
    FakeController controller;
    PageDialog page;
    int step = 0;
    auto push = [&] (vemrox::CadRequestTarget target, vemrox::CadRequestType type, const std::string& object) {
        page.wrapper.ExecuteCadMessage (vemrox::CadRequest (target, type, object));
    };
    using vemrox::CadRequestTarget;
    using vemrox::CadRequestType;
    EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] {
        const size_t loads = controller.Seen ("loaded").size ();
        if (step == 0 && loads == 1) {
            ++step;
            push (CadRequestTarget::Page, CadRequestType::NewAttributes, R"({"name":"</script>","n":[1,2]})");
            push (CadRequestTarget::Page, CadRequestType::DeleteAttributes, R"([{"typeID":0,"guid":"g"}])");
        } else if (step == 1 && controller.Seen ("pushed").size () == 1 && controller.Seen ("deleted").size () == 1) {
            ++step;
            push (CadRequestTarget::Window, CadRequestType::Reload, "");
        } else if (step == 2 && loads == 2) {
            ++step;
            push (CadRequestTarget::Page, CadRequestType::NewAttributes, "{} , alert(1)");   // refused
            push (CadRequestTarget::Window, CadRequestType::LoadUrl, vemrox::PageProtocol::UrlObject (second));
        }
        return step == 3 && loads == 3;
    }));
    EXPECT_EQ (controller.Seen ("pushed"), std::vector<std::string> {R"({"name":"</script>","n":[1,2]})"});
    EXPECT_EQ (controller.Seen ("deleted"), std::vector<std::string> {R"([{"typeID":0,"guid":"g"}])"}) << "a list pushed";
    EXPECT_EQ (controller.Seen ("loaded"), (std::vector<std::string> {"first 1", "first 2", "second"}));
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ()) << "a refused push ran";
}

// Unloading waits a bounded time for the answers of scripts still running (here behind a
// page busy for three seconds); pages work again afterwards, in a new web context.
TEST_F (PageViewTest, UnloadLeavesNoScriptWithoutAnswer)
{
    const std::string url = PageFile ("unload.html", R"(<script>
function spin() { var end = Date.now() + 3000; while (Date.now() < end) {} }
report("loaded", "");
</script>)");
    {
        FakeController controller;
        PageDialog page;
        EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] { return !controller.Seen ("loaded").empty (); }));
        page.View ()->ExecuteJavascript ("setTimeout(spin, 0)");
        page.View ()->ExecuteJavascript ("document.title = 'late'");
        page.wrapper.Close ();
    }
    const auto start = std::chrono::steady_clock::now ();
    BrowserWrapper::Unload ();
    EXPECT_LT (std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count (), 3.0);
    // Whatever was left is answered by the time the busy page is done.
    EXPECT_TRUE (vemrox::WebViewController::AwaitScripts (6000));
    FakeController controller;
    PageDialog page;
    EXPECT_TRUE (page.Run ([&] { page.Load (url); }, [&] { return !controller.Seen ("loaded").empty (); }))
        << "no page after the web context was dropped";
}

} // namespace
