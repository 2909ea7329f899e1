/*
 * Ties a WebKit view to a controller stored as the view's own object data, so the two end together
 * when the view is finalized. WebKit's signals come in through static callbacks, which turn them
 * into page requests, failure reports or a delayed form post; scripts go out by three ways that
 * differ in what their completion does with the result. Two functions here run the main loop
 * themselves, so other events, even the closing of the page, can happen in the middle of a call.
 * That is why entry points test for a retired page and hold an extra reference around calls that
 * can re-enter.
 */
#include "WebViewController.hpp"

#include <memory>

#include <webkit2/webkit2.h>

#include "BrxCaller.hpp"
#include "PageAlerts.hpp"
#include "PageLog.hpp"
#include "PageProtocol.hpp"
#include "WebContext.hpp"
#include "WebUtils.hpp"

namespace vemrox {

namespace {

// Create stores the controller under this key and Of looks it up by the same one; a view without
// it gives null there.
constexpr const char* ControllerKey = "ardeno-web-view-controller";

// Follows the controllers' lives through their constructor and destructor, so a destroyed view
// that is still referenced keeps its count.
int liveViews = 0;
// Evaluations started and not yet answered: their completions come back into this code.
int pendingScripts = 0;

// Whether the focused element takes text, as the page's script sees it.
constexpr const char* ActiveElementScript =
    "(function () {\n"
    "    function isTextInput(ele) {\n"
    "        if (!ele || ele.tagName !== 'INPUT')\n"
    "            return false;\n"
    "        var types = ['text', 'password', 'number', 'email', 'tel', 'url', 'search', 'date', 'datetime',\n"
    "                     'datetime-local', 'time', 'month', 'week'];\n"
    "        return types.indexOf(ele.type) !== -1;\n"
    "    }\n"
    "    return isTextInput(document.activeElement);\n"
    "})()";

// The outcome of one synchronous evaluation. It is shared with the completion, which may
// come after the caller stopped waiting.
struct Evaluation {
    bool done = false;
    // Stays false for undefined and null, which lets a script without a result end with neither an
    // answer nor an error.
    bool hasValue = false;
    std::string text;
    bool isBoolean = false;
    // Has a meaning only while isBoolean is true.
    bool boolean = false;
    std::string error;
};

// The completion owns one heap-allocated shared pointer to the outcome, and the holder frees it on
// every path. If Evaluate has returned after its time ran out, this is the last share and the
// outcome goes with it.
void EvaluationFinished (GObject* source, GAsyncResult* result, gpointer data)
{
    // Counted down whether the script succeeded, failed or was cancelled; otherwise AwaitScripts
    // would wait for an answer that has already come.
    --pendingScripts;
    std::unique_ptr<std::shared_ptr<Evaluation>> holder (static_cast<std::shared_ptr<Evaluation>*> (data));
    Evaluation& evaluation = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, &error);
    if (value == nullptr) {
        // The fallback text keeps the field non-empty when no GError was set, because Evaluate
        // tells a failure by this text.
        evaluation.error = error != nullptr ? error->message : "no result";
        g_clear_error (&error);
    } else {
        // The boolean is kept beside the text: a script giving true sets boolean and the text
        // "true", while one giving the string 'true' sets the text only.
        if (jsc_value_is_boolean (value)) {
            evaluation.isBoolean = true;
            evaluation.boolean = jsc_value_to_boolean (value);
        }
        if (!jsc_value_is_undefined (value) && !jsc_value_is_null (value)) {
            char* text = jsc_value_to_string (value);
            if (text != nullptr) {
                evaluation.hasValue = true;
                evaluation.text = text;
                g_free (text);
            }
        }
        g_object_unref (value);
    }
    // Set for failures too, since the wait in Evaluate ends on this flag and looks at the other
    // fields only afterwards.
    evaluation.done = true;
}

// For scripts whose result nobody wants. The finish call is still needed: it gives the error and
// hands over a value that must be released.
void ExecutionFinished (GObject* source, GAsyncResult* result, gpointer)
{
    --pendingScripts;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, &error);
    if (value != nullptr)
        g_object_unref (value);
    if (error != nullptr) {
        PageLog (std::string ("evaluateJavaScript error : ") + error->message);
        g_error_free (error);
    }
}

// The completion of a script that answers a page's message: two lines, whatever came.
void AnswerFinished (GObject* source, GAsyncResult* result, gpointer)
{
    --pendingScripts;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, &error);
    std::string text;
    if (value != nullptr && !jsc_value_is_undefined (value) && !jsc_value_is_null (value)) {
        char* written = jsc_value_to_string (value);
        text = written != nullptr ? written : "";
        g_free (written);
    }
    // Released apart from the text above, because undefined and null skip that branch but are
    // owned values all the same.
    if (value != nullptr)
        g_object_unref (value);
    PageLog ("evaluateJavaScript result: " + text);
    PageLog (std::string ("evaluateJavaScript error: ") + (error != nullptr ? error->message : ""));
    g_clear_error (&error);
}

} // namespace

// Callbacks in the form GObject expects, kept in one struct so that a single friend declaration
// opens the controller's private members to them. ScriptMessage gets the view as its data, the
// others get the controller.
struct WebViewSignals {
    static void ScriptMessage (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        // The signal comes from the content manager, not from the view, so the view travels as
        // data and leads to the controller.
        WebViewController* self = WebViewController::Of (WEBKIT_WEB_VIEW (data));
        if (self == nullptr)
            return;
        // The call is deprecated in WebKit, and the pair of macros silences the warning for it
        // alone. The value is borrowed from the result and is not released here.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        JSCValue* value = webkit_javascript_result_get_js_value (result);
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (value == nullptr || !jsc_value_is_string (value)) {
            // A body that is not a string goes on as null, so the page still gets its answer from
            // HandleMessage.
            self->HandleMessage (nullptr, 0);
            return;
        }
        // Taken as bytes with a length, so a NUL character inside the message does not cut it
        // short.
        GBytes* bytes = jsc_value_to_string_as_bytes (value);
        gsize length = 0;
        const char* body = bytes != nullptr ? static_cast<const char*> (g_bytes_get_data (bytes, &length)) : "";
        // An empty GBytes may give a null pointer; the empty literal in its place keeps an empty
        // string distinct from a message that was no string.
        self->HandleMessage (body != nullptr ? body : "", length);
        // Only now, because body points into these bytes while the message is handled.
        if (bytes != nullptr)
            g_bytes_unref (bytes);
    }

    static void LoadChanged (WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        WebViewController* self = static_cast<WebViewController*> (data);
        if (event == WEBKIT_LOAD_STARTED) {
            // Each load starts with a clean slate and can report one failure. pageShown is not
            // reset here, only in LoadUrl, so it survives the page's own navigations.
            self->failureReported = false;
            self->loadCancelled = false;
        } else if (event == WEBKIT_LOAD_FINISHED && self->needMakePostRequest) {
            // This test must come first: the helper page is loaded without a base address, which
            // WebKit gives as about:blank, so the next branch would take it for a refused load.
            self->MakePostRequest ();
        // A refused port ends as an empty page, with no failure of its own.
        } else if (event == WEBKIT_LOAD_FINISHED && !self->urlString.empty () && self->urlString != "about:blank" &&
                   g_strcmp0 (webkit_web_view_get_uri (view), "about:blank") == 0) {
            self->ReportFailure (PageAlerts::NotLoadedText ());
        } else if (event == WEBKIT_LOAD_FINISHED && !self->failureReported && !self->loadCancelled) {
            // WebKit sends the finished event after a failed load as well, hence the two flags in
            // the condition: without them a failed page would count as shown.
            self->pageShown = true;
        }
    }

    static gboolean DecidePolicy (WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
    {
        // FALSE leaves the decision to WebKit; navigations and new windows are not judged here.
        if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return FALSE;
        WebKitResponsePolicyDecision* answer = WEBKIT_RESPONSE_POLICY_DECISION (decision);
        // An error status in a subframe or for an image leaves the page alone.
        if (!webkit_response_policy_decision_is_main_frame_main_resource (answer))
            return FALSE;
        WebKitURIResponse* response = webkit_response_policy_decision_get_response (answer);
        // A missing response reads as status 0 and passes, as 200 does; 404 is turned away.
        const guint status = response != nullptr ? webkit_uri_response_get_status_code (response) : 0;
        if (status < 400)
            return FALSE;
        // The server's error page does not run: it is not the page asked for.
        webkit_policy_decision_ignore (decision);
        // WebKit reports the ignored load as failed afterwards; failureReported is set by then, so
        // the status text is the reason that counts.
        static_cast<WebViewController*> (data)->ReportFailure (PageAlerts::HttpStatusText (static_cast<int> (status)));
        return TRUE;
    }

    static gboolean LoadFailed (WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        // A load that a following load replaced has not failed.
        if (g_error_matches (error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
            // Remembered for LoadChanged, where the finished event of this load must not mark the
            // page as shown.
            static_cast<WebViewController*> (data)->loadCancelled = true;
            return FALSE;
        }
        static_cast<WebViewController*> (data)->ReportFailure (error != nullptr ? error->message : "");
        // TRUE keeps WebKit from putting its stock error page in the view.
        return TRUE;
    }

    static gboolean TlsErrors (WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags errors, gpointer data)
    {
        static_cast<WebViewController*> (data)->ReportFailure (PageAlerts::CertificateText (errors));
        // Handled here with the certificate's own text; otherwise WebKit would go on to
        // load-failed for the same error.
        return TRUE;
    }

    static gboolean ScriptDialog (WebKitWebView*, WebKitScriptDialog* dialog, gpointer data)
    {
        // A page that is gone asks nobody: its dialog closes with the default answer.
        if (static_cast<WebViewController*> (data)->IsRetired ())
            return TRUE;
        // FALSE leaves the dialog to WebKit's own handling.
        return PageAlerts::Run (dialog) ? TRUE : FALSE;
    }

    static void Destroy (WebKitWebView*, gpointer data)
    {
        // The controller lives on while references hold the view; from here on IsRetired is true
        // even if Retire was never called.
        static_cast<WebViewController*> (data)->destroyed = true;
    }
};

// The view pointer is kept without a reference: the view owns the controller, and a reference back
// would keep both alive for good.
WebViewController::WebViewController (WebKitWebView* view, const std::string& dlgGuid)
    : view (view), dlgGuid (dlgGuid)
{
    ++liveViews;
}

// Runs when the view is finalized (a weak reference would already tell when it is
// disposed, which a window's destruction does while references are still held).
WebViewController::~WebViewController ()
{
    --liveViews;
}

WebViewController* WebViewController::Create (const std::string& dlgGuid)
{
    WebKitUserContentManager* manager = webkit_user_content_manager_new ();
    WebKitSettings* settings = webkit_settings_new ();
    webkit_settings_set_javascript_can_open_windows_automatically (settings, TRUE);
    // Pages read nothing of the file system beyond what they load.
    webkit_settings_set_allow_file_access_from_file_urls (settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls (settings, FALSE);
    // The context and the content manager can be set only while a view is constructed, so they go
    // in as construction properties.
    GtkWidget* widget = GTK_WIDGET (g_object_new (WEBKIT_TYPE_WEB_VIEW, "web-context", WebContext::Get (),
                                                  "user-content-manager", manager, "settings", settings, nullptr));
    g_object_unref (settings);
    // Turns the floating reference of a new widget into the real one that the caller owns.
    WebKitWebView* view = WEBKIT_WEB_VIEW (g_object_ref_sink (widget));

    WebViewController* self = new WebViewController (view, dlgGuid);
    // Attached before any signal is connected, since ScriptMessage finds the controller through
    // this entry. The lambda stands inside a member function and may therefore call the private
    // destructor.
    g_object_set_data_full (G_OBJECT (view), ControllerKey, self,
                            [] (gpointer controller) { delete static_cast<WebViewController*> (controller); });

    // Connected before the name is registered, so no message is missed; the handler goes
    // with the view.
    g_signal_connect_object (manager, (std::string ("script-message-received::") + PageProtocol::HandlerName).c_str (),
                             G_CALLBACK (WebViewSignals::ScriptMessage), view, static_cast<GConnectFlags> (0));
    webkit_user_content_manager_register_script_message_handler (manager, PageProtocol::HandlerName);
    g_object_unref (manager);

    // The handlers get the bare controller pointer: the view sends the signals and deletes the
    // controller only at its own finalization, so the pointer outlasts them.
    g_signal_connect (view, "load-changed", G_CALLBACK (WebViewSignals::LoadChanged), self);
    g_signal_connect (view, "decide-policy", G_CALLBACK (WebViewSignals::DecidePolicy), self);
    g_signal_connect (view, "load-failed", G_CALLBACK (WebViewSignals::LoadFailed), self);
    g_signal_connect (view, "load-failed-with-tls-errors", G_CALLBACK (WebViewSignals::TlsErrors), self);
    g_signal_connect (view, "script-dialog", G_CALLBACK (WebViewSignals::ScriptDialog), self);
    g_signal_connect (view, "destroy", G_CALLBACK (WebViewSignals::Destroy), self);
    return self;
}

WebViewController* WebViewController::Of (WebKitWebView* view)
{
    if (view == nullptr)
        return nullptr;
    return static_cast<WebViewController*> (g_object_get_data (G_OBJECT (view), ControllerKey));
}

int WebViewController::LiveViewCount ()
{
    return liveViews;
}

// The count spans all views, so this waits for the scripts of every page, not of one.
bool WebViewController::AwaitScripts (int limitMs)
{
    // The clock counts microseconds: a limit of 250 ms adds 250000. A limit of 0 runs no iteration
    // and only reports what is left.
    const gint64 end = g_get_monotonic_time () + static_cast<gint64> (limitMs) * 1000;
    while (pendingScripts > 0 && g_get_monotonic_time () < end)
        g_main_context_iteration (nullptr, FALSE);
    if (pendingScripts > 0)
        PageLog ("evaluateJavaScript error : " + std::to_string (pendingScripts) + " scripts still without answer");
    return pendingScripts == 0;
}

void WebViewController::SetLoadFailedHandler (LoadFailedHandler handler)
{
    loadFailed = std::move (handler);
}

void WebViewController::LoadUrl (const std::string& url, const std::string& header, const std::string& data)
{
    if (IsRetired ())
        return;
    urlString = url;
    urlHeader = header;
    postData = data;
    // A post still waiting from an earlier call is dropped, or it would fire when this address
    // finishes loading.
    needMakePostRequest = false;
    // Until the new page is shown, a failure goes to the handler again instead of only to the log.
    pageShown = false;
    if (!postData.empty ()) {
        needMakePostRequest = true;
        // The address is not requested yet: when this helper page has finished, LoadChanged calls
        // MakePostRequest, which posts from inside it.
        webkit_web_view_load_html (view, WebUtils::PostJavaScript (), nullptr);
        return;
    }
    WebKitURIRequest* request = WebUtils::CreateUrlRequest (urlString, urlHeader, postData);
    webkit_web_view_load_request (view, request);
    // The view holds its own reference to the request by now.
    g_object_unref (request);
}

void WebViewController::Reload ()
{
    if (!IsRetired ())
        webkit_web_view_reload (view);
}

void WebViewController::ExecuteJavascript (const std::string& script)
{
    if (IsRetired () || script.empty ())
        return;
    ++pendingScripts;
    // Returns before the script has run. The null world name means the page's own script world, so
    // the script sees the page's functions and variables.
    webkit_web_view_evaluate_javascript (view, script.data (), static_cast<gssize> (script.size ()), nullptr, nullptr,
                                         nullptr, ExecutionFinished, nullptr);
}

// Differs from ExecuteJavascript only in its completion, which logs a result line and an error
// line even when all went well.
void WebViewController::AnswerPage (const std::string& script)
{
    if (IsRetired () || script.empty ())
        return;
    ++pendingScripts;
    webkit_web_view_evaluate_javascript (view, script.data (), static_cast<gssize> (script.size ()), nullptr, nullptr,
                                         nullptr, AnswerFinished, nullptr);
}

void WebViewController::ExecuteCadMessage (const CadRequest& request)
{
    const PageProtocol::PushAction action = PageProtocol::ToPushAction (request);
    switch (action.kind) {
        case PageProtocol::PushAction::Kind::Evaluate: ExecuteJavascript (action.text); break;
        // With no form data a pushed address takes the plain request path, and it replaces the
        // address, header and data of the earlier load.
        case PageProtocol::PushAction::Kind::LoadUrl: LoadUrl (action.text, std::string (), std::string ()); break;
        case PageProtocol::PushAction::Kind::Reload: Reload (); break;
        case PageProtocol::PushAction::Kind::None: break;
    }
}

// Makes an asynchronous call look synchronous: starts the script, then runs the main loop until
// the completion or the timer sets its flag. Other events are handled meanwhile, so members may
// have changed when the loop ends.
bool WebViewController::Evaluate (const std::string& script, int limitMs, std::string& result, bool& boolResult,
                                  std::string& error)
{
    result.clear ();
    boolResult = false;
    error.clear ();
    if (IsRetired ()) {
        error = "the page is closed";
        return false;
    }
    auto evaluation = std::make_shared<Evaluation> ();
    GCancellable* cancellable = g_cancellable_new ();
    // The view stays while the loop below runs, whatever the loop's other events do.
    WebKitWebView* held = WEBKIT_WEB_VIEW (g_object_ref (view));
    ++pendingScripts;
    webkit_web_view_evaluate_javascript (held, script.data (), static_cast<gssize> (script.size ()), nullptr, nullptr,
                                         cancellable, EvaluationFinished, new std::shared_ptr<Evaluation> (evaluation));
    bool timedOut = false;
    // The timer writes to a local variable, so it must not outlive this call: it either fires and
    // removes itself or is removed below.
    const guint timer = g_timeout_add (static_cast<guint> (limitMs), [] (gpointer flag) -> gboolean {
        *static_cast<bool*> (flag) = true;
        return G_SOURCE_REMOVE;
    }, &timedOut);
    // Blocks until some event comes instead of spinning; the timer makes sure that one comes by
    // the limit.
    while (!evaluation->done && !timedOut)
        g_main_context_iteration (nullptr, TRUE);
    // A timer that fired is already gone, and GLib would complain about removing its id again.
    if (!timedOut)
        g_source_remove (timer);
    // The completion still runs, later, with an error; it lowers pendingScripts and writes to the
    // shared outcome, not to this frame.
    if (!evaluation->done)
        g_cancellable_cancel (cancellable);
    g_object_unref (cancellable);

    bool answered = false;
    // Tests done and not timedOut: both can be set in the same turn of the loop, and then the
    // answer counts.
    if (!evaluation->done) {
        // A limit of 2000 reads "2 s", one of 250 reads "250 ms" and one of 1500 stays "1500 ms".
        error = "no answer within " + (limitMs % 1000 == 0 ? std::to_string (limitMs / 1000) + " s"
                                                                 : std::to_string (limitMs) + " ms");
    } else if (!evaluation->error.empty ()) {
        error = evaluation->error;
    } else {
        result = evaluation->text;
        boolResult = evaluation->isBoolean && evaluation->boolean;
        answered = evaluation->hasValue;
    }
    // Last: the view, and this controller with it, may go here.
    g_object_unref (held);
    return answered;
}

bool WebViewController::StringByEvaluatingJavaScript (const std::string& script, std::string& result)
{
    bool boolean = false;
    std::string error;
    const bool answered = Evaluate (script, EvaluationLimitMs, result, boolean, error);
    if (!error.empty ())
        PageLog ("evaluateJavaScript error : " + error);
    return answered;
}

bool WebViewController::ActiveElementIsInput ()
{
    std::string text;
    bool isInput = false;
    std::string error;
    // The return value can be ignored: Evaluate resets isInput first and sets it only for a true
    // result, so an error or a timeout leaves false.
    Evaluate (ActiveElementScript, ActiveElementLimitMs, text, isInput, error);
    if (!error.empty ())
        PageLog ("activeElementIsInput error : " + error);
    return isInput;
}

void WebViewController::Retire ()
{
    retired = true;
    // A helper page that finishes after this sends no form data.
    needMakePostRequest = false;
    loadFailed = nullptr;
    // Stopping is asked only of a view that has not been destroyed; after that the controller may
    // still be here, but the page is gone.
    if (!destroyed)
        webkit_web_view_stop_loading (view);
}

void WebViewController::HandleMessage (const char* body, size_t length)
{
    if (IsRetired ())
        return;
    PageProtocol::PageCall call;
    if (!PageProtocol::ReadPageMessage (PageProtocol::HandlerName, body, length, call)) {
        AnswerPage (PageProtocol::RefusalScript (call));
        return;
    }
    // One request per view at a time: a message can arrive while SendToCad is still running if the
    // main loop turns meanwhile, and it is answered at once instead of queued.
    if (requestRunning) {
        AnswerPage (PageProtocol::ReplyScript (PageProtocol::ErrorReply (std::string (), BusyError), call));
        return;
    }
    // The page may close itself in its request; its view stays until the request is done.
    WebKitWebView* held = WEBKIT_WEB_VIEW (g_object_ref (view));
    requestRunning = true;
    std::string replyText;
    // The callback writes to a local, so it has to come before SendToCad returns. If it does not
    // come at all, the page is answered with an empty reply text.
    BrxCaller::SendToCad (PageProtocol::CommandKind, dlgGuid, call.command,
                          [&replyText] (const std::string& reply) { replyText = reply; });
    requestRunning = false;
    // A page closed during its request hears nothing more.
    if (!IsRetired ())
        AnswerPage (PageProtocol::ReplyScript (replyText, call));
    // Last: the view, and this controller with it, may go here.
    g_object_unref (held);
}

void WebViewController::ReportFailure (const std::string& reason)
{
    if (IsRetired () || failureReported)
        return;
    // Set before the test below, so the first reason wins whether it is logged or handed on.
    failureReported = true;
    // The page in use stays: what it navigated to is its own affair.
    if (pageShown) {
        PageLog ("Page navigation failed: " + reason);
        return;
    }
    // A copy: the handler may close the page, which drops the handler.
    const LoadFailedHandler handler = loadFailed;
    // The last step, as nothing of the controller is used once the handler has run.
    if (handler)
        handler (reason);
}

void WebViewController::MakePostRequest ()
{
    // Cleared first, so the finished event of the posted page is not taken for that of the helper
    // page.
    needMakePostRequest = false;
    std::string script;
    std::string error;
    if (!WebUtils::PostScript (urlString, postData, script, error)) {
        PageLog ("Form data refused: " + error);
        return;
    }
    ExecuteJavascript (script);
}

} // namespace vemrox
