// The tile page in its real dialog, on a display: the "get-tileInitData" round trip
// (page, page controller, page command, page) against a bare WebKit echo of the same
// texts, and the time from opening the page to its first request at the controller.
//
// Both round trips are timed by the page itself: the same script awaits the bridge's
// request in sequence and times blocks of them with performance.now (). The echo is a plain
// view of the same context on the same page, whose own "brxCall" handler answers every
// message at once with the reply script the controller gave the page's trips.
#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ACAPinc.h"
#include "BenchSupport.hpp"
#include "Browser.hpp"
#include "BrowserController.hpp"
#include "BrowserDlgBase.hpp"
#include "BrowserWrapper.hpp"
#include "BrxCaller.hpp"
#include "PageProtocol.hpp"
#include "Services/OpenPages.hpp"
#include "WebContext.hpp"
#include "addon/AddOn.hpp"
#include "api/FunctionTable.hpp"
#include "panels/PanelWindows.hpp"
#include "project/Project.hpp"
#include "resources/ResourceStore.hpp"
#include "session/PageDriver.hpp"

namespace {

namespace Protocol = vemrox::PageProtocol;
using Clock = std::chrono::steady_clock;

// A freshly loaded page is slow for its first few hundred requests (it is still painting).
constexpr int WarmUpTrips = 300;
// The page's clock is coarse (WebKit rounds performance.now), so trips are timed in
// blocks: a sample is a block's time over its trips.
constexpr int TripsPerBlock = 200;
constexpr int TimedBlocks = 10;
// Page and echo take turns, so that a change in the machine's load meets both.
constexpr int Rounds = 8;
constexpr int ShowRepetitions = 20;
constexpr int PageLimitMs = 30000;

const API_Guid RoofGuid = APIGuidFromString ("00000000-0000-0000-0000-000000000001");

// The page's side of a run: after `warm` untimed requests, `blocks` blocks of `trips`
// requests one after the other; the milliseconds per request of each block as a JSON array.
const char* const TripScript = R"(
const command = { command: "get-tileInitData" };
for (let i = 0; i < warm; ++i)
    await ArdenoBridge.request (command);
const times = [];
for (let b = 0; b < blocks; ++b) {
    const start = performance.now ();
    for (let i = 0; i < trips; ++i)
        await ArdenoBridge.request (command);
    times.push ((performance.now () - start) / trips);
}
return JSON.stringify (times);
)";

// One story, the default layer and one hipped roof on a 10 x 6 m pivot at 45 degrees,
// selected; the add-on started from the bundle, as the host starts it.
bool UseProject (std::string& error)
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    host::Resources ().Clear ();
    if (!host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error))
        return false;
    host::ProjectState state = bench::GroundFloorProject ();
    host::ProjectElement roof;
    roof.guid = RoofGuid;
    roof.type = API_RoofID;
    roof.fileId = "R1";
    roof.roof.roofClass = host::PolyRoof;
    roof.roof.thickness = 0.3;
    roof.roof.level = 3.0;
    roof.roof.angle = 0.7853981633974483;
    host::Polygon pivot;
    pivot.contours.push_back ({{0, 0}, {10, 0}, {10, 6}, {0, 6}});
    roof.roof.outline = pivot;
    roof.roof.pivot = pivot;
    roof.roof.levels = {{0.0, roof.roof.angle}};
    state.elements.push_back (roof);
    host::Project ().Clear ();
    host::Project ().Adopt (std::move (state), {}, 0, true);
    host::Project ().SetSelection ({RoofGuid});
    if (!host::TheAddOn ().IsLoaded ()) {
        AddOnEntryPoints entries {};
        GetExportedFuncAddrs (&entries);
        if (!host::TheAddOn ().StartLinked (entries, ARDENO_BUNDLE_DIR, error))
            return false;
    }
    std::string failure;
    if (!host::PanelWindows::StartGtk (failure)) {
        error = failure;
        return false;
    }
    return true;
}

// The view in the tile page's dialog, or null.
WebKitWebView* TilePageView ()
{
    vemrox::Browser* page = vemrox::Browser::GetInstance (vemrox::roofTilingGuid);
    if (page == nullptr || page->GetController () == nullptr)
        return nullptr;
    const vemrox::BrowserDlgBase* dialog = page->GetController ()->GetBrowserDialog ();
    return dialog != nullptr ? host::FindView (static_cast<GtkWidget*> (dialog->GetAcWindow ())) : nullptr;
}

void CloseTilePage ()
{
    if (vemrox::Browser* page = vemrox::Browser::GetInstance (vemrox::roofTilingGuid))
        page->Close ();
}

// Closes the tile page if it is still open after PageLimitMs, while it lives.
class PageLimit {
public:
    PageLimit () : source (g_timeout_add (PageLimitMs, Fire, this)) {}
    ~PageLimit ()
    {
        if (!fired)
            g_source_remove (source);
    }
    PageLimit (const PageLimit&) = delete;
    PageLimit& operator= (const PageLimit&) = delete;

private:
    static gboolean Fire (gpointer data)
    {
        static_cast<PageLimit*> (data)->fired = true;
        CloseTilePage ();
        return G_SOURCE_REMOVE;
    }
    guint source;
    bool fired = false;
};

bool Spin (const std::function<bool ()>& done, int limitMs)
{
    const auto end = Clock::now () + std::chrono::milliseconds (limitMs);
    while (!done ()) {
        if (Clock::now () > end)
            return false;
        g_main_context_iteration (nullptr, FALSE);
    }
    return true;
}

// Whatever a page left: its views and windows gone.
bool AllFreed ()
{
    return Spin ([] () { return vemrox::BrowserWrapper::LiveViewCount () == 0 && host::Panels ().OpenWindowCount () == 0; },
                 5000);
}

// The trip script's run on a view: its times, or the reason there are none.
struct TripRun {
    std::vector<double> times;
    std::string error;
    bool started = false;
    bool done = false;
    std::function<void ()> then;
};

void ReadTimes (GObject* view, GAsyncResult* result, gpointer data)
{
    auto* run = static_cast<TripRun*> (data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish (WEBKIT_WEB_VIEW (view), result, &error);
    if (value == nullptr) {
        run->error = error != nullptr ? error->message : "no result";
        g_clear_error (&error);
    } else {
        char* json = jsc_value_to_string (value);
        std::string text = json != nullptr ? json : "";
        g_free (json);
        g_object_unref (value);
        rapidjson::Document times;
        times.Parse (text.c_str ());
        if (times.IsArray ()) {
            for (const rapidjson::Value& t : times.GetArray ())
                if (t.IsNumber ())
                    run->times.push_back (t.GetDouble ());
        } else {
            run->error = "the page's times are no array: " + text;
        }
    }
    run->done = true;
    if (run->then)
        run->then ();
}

void StartTrips (WebKitWebView* view, TripRun& run)
{
    GVariantDict arguments;
    g_variant_dict_init (&arguments, nullptr);
    g_variant_dict_insert (&arguments, "warm", "i", WarmUpTrips);
    g_variant_dict_insert (&arguments, "blocks", "i", TimedBlocks);
    g_variant_dict_insert (&arguments, "trips", "i", TripsPerBlock);
    webkit_web_view_call_async_javascript_function (view, TripScript, -1, g_variant_dict_end (&arguments), nullptr,
                                                    nullptr, nullptr, ReadTimes, &run);
}

// One run on the real page: the tile page opened as the tile command opens it; once its
// own first request is answered, the trips; then the page closes itself ("close-dialog").
// `replyScript` gets the script that answered the first trip (as it answers every one).
bool PageRun (TripRun& run, std::string& replyScript, std::string& error)
{
    struct Watch {
        std::string replyScript;
        TripRun* run;
        guint idle;
        int requests;
    } watch {std::string (), &run, 0, 0};
    vemrox::BrxCaller::SetController ([&watch] (const std::string& dlgGuid, const std::string& requestText) {
        const std::string reply = vemrox::BrowserController::HiJackedMac (dlgGuid.c_str (), requestText.c_str ());
        if (++watch.requests == 1) {
            // The page's own first request: it is ready for the trips.
            watch.idle = g_idle_add ([] (gpointer data) -> gboolean {
                auto* w = static_cast<Watch*> (data);
                w->idle = 0;
                w->run->started = true;
                if (WebKitWebView* view = TilePageView ()) {
                    StartTrips (view, *w->run);
                } else {
                    w->run->error = "no web view in the tile page's dialog";
                    CloseTilePage ();
                }
                return G_SOURCE_REMOVE;
            }, &watch);
        } else {
            // The first warm-up trip: the first request of a page gets fewer members, this
            // one the reply every later trip gets. From here on the page's own path runs.
            vemrox::BrxCaller::SetController ({});
            Protocol::Request request;
            std::string ignored;
            if (Protocol::ReadRequest (requestText, request, ignored))
                watch.replyScript = Protocol::ReplyScript (reply, {request.param, "ardenoOnSuccess", "ardenoOnFailure", ""});
        }
        return reply;
    });
    run.then = [] () {
        if (WebKitWebView* view = TilePageView ())
            webkit_web_view_evaluate_javascript (view, "ArdenoBridge.close ();", -1, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr);
        else
            CloseTilePage ();
    };
    GSErrCode shown = NoError;
    {
        const PageLimit limit;
        shown = vemrox::DoOpenBrowser (vemrox::TilePage);
    }
    vemrox::BrxCaller::SetController ({});
    if (watch.idle != 0)
        g_source_remove (watch.idle);
    replyScript = watch.replyScript;
    // A page closed early still ends its script call, which must not outlive `run`.
    if (run.started && !Spin ([&run] () { return run.done; }, 5000))
        error = "the page's script call never ended";
    else if (shown != NoError)
        error = "the tile page did not open: " + std::to_string (shown);
    else if (!run.done)
        error = "the page ended before its trips did";
    else if (!run.error.empty ())
        error = run.error;
    else if (run.times.size () != size_t (TimedBlocks))
        error = "the page gave " + std::to_string (run.times.size ()) + " times";
    else if (replyScript.rfind ("globalThis.ardenoOnSuccess(", 0) != 0)
        error = "the page's trips were not answered with success: " + replyScript;
    if (!AllFreed ())
        error = "a web view or window outlived the page";
    return error.empty ();
}

// The bare echo: a plain view of the same web context with its own "brxCall" handler
// that answers every message with `replyScript`, on the same page.
class Echo {
public:
    explicit Echo (std::string replyScript) : replyScript (std::move (replyScript))
    {
        manager = webkit_user_content_manager_new ();
        g_signal_connect (manager, "script-message-received::brxCall", G_CALLBACK (OnMessage), this);
        webkit_user_content_manager_register_script_message_handler (manager, Protocol::HandlerName);
        view = WEBKIT_WEB_VIEW (g_object_new (WEBKIT_TYPE_WEB_VIEW, "web-context", vemrox::WebContext::Get (),
                                              "user-content-manager", manager, nullptr));
        window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size (GTK_WINDOW (window), 640, 600);
        gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (view));
        gtk_widget_show_all (window);
    }
    ~Echo ()
    {
        // The view may outlive its window (an evaluation still holds it): its messages
        // must not reach this echo any more.
        g_signal_handlers_disconnect_by_data (manager, this);
        gtk_widget_destroy (window);
        g_object_unref (manager);
        while (g_main_context_iteration (nullptr, FALSE)) {
        }
    }

    bool Run (const std::string& url, TripRun& run, std::string& error)
    {
        webkit_web_view_load_uri (view, url.c_str ());
        // The page's own first request shows it is ready.
        if (!Wait ([this] () { return messages > 0; })) {
            error = "the echo page sent nothing";
            return false;
        }
        run.then = [this] () { Wake (); };
        StartTrips (view, run);
        if (!Wait ([&run] () { return run.done; }))
            error = "the echo page's trips did not end";
        else if (!run.error.empty ())
            error = run.error;
        else if (run.times.size () != size_t (TimedBlocks))
            error = "the echo page gave " + std::to_string (run.times.size ()) + " times";
        return error.empty ();
    }

private:
    // Runs a main loop, as the page dialog's loop runs, until `done` answers true after a
    // wake-up or PageLimitMs pass. A loop that sleeps between events, unlike a polling
    // one, pays the same wake-ups as the page's.
    bool Wait (const std::function<bool ()>& done)
    {
        if (done ())
            return true;
        isDone = done;
        loop = g_main_loop_new (nullptr, FALSE);
        const guint limit = g_timeout_add (PageLimitMs, [] (gpointer data) -> gboolean {
            auto* self = static_cast<Echo*> (data);
            self->timedOut = true;
            g_main_loop_quit (self->loop);
            return G_SOURCE_REMOVE;
        }, this);
        g_main_loop_run (loop);
        if (!timedOut)
            g_source_remove (limit);
        g_main_loop_unref (loop);
        loop = nullptr;
        isDone = nullptr;
        return done ();
    }

    void Wake ()
    {
        if (loop != nullptr && isDone && isDone ())
            g_main_loop_quit (loop);
    }

    static void OnMessage (WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data)
    {
        auto* self = static_cast<Echo*> (data);
        // Read as the page's own view reads it, then answered at once.
        char* body = jsc_value_to_string (webkit_javascript_result_get_js_value (message));
        g_free (body);
        ++self->messages;
        webkit_web_view_evaluate_javascript (self->view, self->replyScript.c_str (), -1, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
        self->Wake ();
    }

    std::string replyScript;
    WebKitUserContentManager* manager = nullptr;
    WebKitWebView* view = nullptr;
    GtkWidget* window = nullptr;
    int messages = 0;
    GMainLoop* loop = nullptr;
    std::function<bool ()> isDone;
    bool timedOut = false;
};

double Median (std::vector<double> values)
{
    if (values.empty ())
        return 0.0;
    std::sort (values.begin (), values.end ());
    const size_t n = values.size ();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double Mean (const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty () ? 0.0 : sum / static_cast<double> (values.size ());
}

std::string TilePageUrl ()
{
    return "file://" + std::string (ARDENO_BUNDLE_DIR) + "/pages/tiles.html";
}

// Microseconds per round trip, page and echo (medians of every timed trip), and their
// ratio; the benchmark's time is the page's median.
void BM_TileInitDataRoundTrip (benchmark::State& state)
{
    std::string error;
    if (!UseProject (error)) {
        state.SkipWithError (error.c_str ());
        return;
    }
    std::vector<double> page, echo;
    size_t replyBytes = 0;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            TripRun pageRun;
            std::string replyScript;
            if (!PageRun (pageRun, replyScript, error))
                break;
            page.insert (page.end (), pageRun.times.begin (), pageRun.times.end ());
            replyBytes = replyScript.size ();
            TripRun echoRun;
            {
                Echo bare (replyScript);
                if (!bare.Run (TilePageUrl (), echoRun, error))
                    break;
            }
            if (!AllFreed ()) {
                error = "the echo's view outlived it";
                break;
            }
            echo.insert (echo.end (), echoRun.times.begin (), echoRun.times.end ());
        }
        if (!error.empty ()) {
            state.SkipWithError (error.c_str ());
            break;
        }
        state.SetIterationTime (Median (page) / 1000.0);
    }
    if (!error.empty ())
        return;
    state.counters["page_us"] = Median (page) * 1000.0;
    state.counters["echo_us"] = Median (echo) * 1000.0;
    state.counters["ratio"] = Median (page) / Median (echo);
    // The least disturbed blocks, for a machine that is not idle.
    const double pageMin = *std::min_element (page.begin (), page.end ());
    const double echoMin = *std::min_element (echo.begin (), echo.end ());
    state.counters["page_min_us"] = pageMin * 1000.0;
    state.counters["echo_min_us"] = echoMin * 1000.0;
    state.counters["min_ratio"] = pageMin / echoMin;
    state.counters["page_mean_us"] = Mean (page) * 1000.0;
    state.counters["echo_mean_us"] = Mean (echo) * 1000.0;
    state.counters["mean_ratio"] = Mean (page) / Mean (echo);
    state.counters["reply_bytes"] = static_cast<double> (replyBytes);
    state.counters["trips"] = static_cast<double> (page.size () * TripsPerBlock);
}
BENCHMARK (BM_TileInitDataRoundTrip)->Iterations (1)->UseManualTime ()->Unit (benchmark::kMicrosecond);

// The add-on's share of one round trip, without the web engine: the page's message read,
// the request formed and answered by the page controller and the product's command, and
// the reply script made, as the page's view does it; the page open without a window.
void BM_TileInitDataAtController (benchmark::State& state)
{
    std::string error;
    if (!UseProject (error)) {
        state.SkipWithError (error.c_str ());
        return;
    }
    setenv ("ARDENO_PAGES_HEADLESS", "1", 1);
    const GSErrCode shown = vemrox::DoOpenBrowser (vemrox::TilePage);
    unsetenv ("ARDENO_PAGES_HEADLESS");
    if (shown != NoError) {
        state.SkipWithError ("the tile page did not open");
        return;
    }
    const std::string dlgGuid = vemrox::roofTilingGuid.ToString ();
    const std::string body =
        R"({"request":{"command":"get-tileInitData"},"onSuccess":"ardenoOnSuccess","onFailure":"ardenoOnFailure"})";
    std::string script;
    for (auto _ : state) {
        Protocol::PageCall call;
        Protocol::ReadPageMessage (Protocol::HandlerName, body.c_str (), body.size (), call);
        std::string replyText;
        vemrox::BrxCaller::SendToCad (Protocol::CommandKind, dlgGuid, call.command,
                                      [&replyText] (const std::string& reply) { replyText = reply; });
        script = Protocol::ReplyScript (replyText, call);
        benchmark::DoNotOptimize (script);
    }
    CloseTilePage ();
    if (script.rfind ("globalThis.ardenoOnSuccess(", 0) != 0)
        state.SkipWithError (("no success: " + script).c_str ());
    state.counters["reply_bytes"] = static_cast<double> (script.size ());
}
BENCHMARK (BM_TileInitDataAtController)->Unit (benchmark::kMicrosecond)->UseRealTime ();

// Milliseconds from opening the tile page to its first request reaching the controller,
// median of 20; each time the page is closed after that request, and its view and window
// must be gone before the next.
void BM_ShowToFirstRequest (benchmark::State& state)
{
    std::string error;
    if (!UseProject (error)) {
        state.SkipWithError (error.c_str ());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        for (int repetition = 0; repetition < ShowRepetitions && error.empty (); ++repetition) {
            struct Watch {
                Clock::time_point start;
                double ms = -1.0;
                std::string command;
                guint closing = 0;
            } watch;
            vemrox::BrxCaller::SetController ([&watch] (const std::string& dlgGuid, const std::string& requestText) {
                if (watch.ms < 0.0) {
                    watch.ms = std::chrono::duration<double, std::milli> (Clock::now () - watch.start).count ();
                    watch.command = requestText;
                    vemrox::BrxCaller::SetController ({});
                    watch.closing = g_idle_add ([] (gpointer data) -> gboolean {
                        static_cast<Watch*> (data)->closing = 0;
                        CloseTilePage ();
                        return G_SOURCE_REMOVE;
                    }, &watch);
                }
                return vemrox::BrowserController::HiJackedMac (dlgGuid.c_str (), requestText.c_str ());
            });
            GSErrCode shown = NoError;
            {
                const PageLimit limit;
                watch.start = Clock::now ();
                shown = vemrox::DoOpenBrowser (vemrox::TilePage);
            }
            vemrox::BrxCaller::SetController ({});
            // A page that ended otherwise must not have the next one closed for it.
            if (watch.closing != 0)
                g_source_remove (watch.closing);
            if (shown != NoError)
                error = "the tile page did not open: " + std::to_string (shown);
            else if (watch.ms < 0.0)
                error = "no request within the limit";
            else if (watch.command.find ("get-tileInitData") == std::string::npos)
                error = "the first request was not get-tileInitData: " + watch.command;
            else if (!AllFreed ())
                error = "a web view or window outlived the page";
            else
                ms.push_back (watch.ms);
        }
        if (!error.empty ()) {
            state.SkipWithError (error.c_str ());
            break;
        }
        state.SetIterationTime (Median (ms) / 1000.0);
    }
    if (!error.empty ())
        return;
    state.counters["median_ms"] = Median (ms);
    state.counters["min_ms"] = *std::min_element (ms.begin (), ms.end ());
    state.counters["max_ms"] = *std::max_element (ms.begin (), ms.end ());
    state.counters["repetitions"] = static_cast<double> (ms.size ());
}
BENCHMARK (BM_ShowToFirstRequest)->Iterations (1)->UseManualTime ()->Unit (benchmark::kMillisecond);

} // namespace
