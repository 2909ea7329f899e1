// One page's web view: loading by address (header lines, form data), the page's script
// messages handed to the page controller and answered, its alerts shown by the host,
// synchronous evaluation with a limit, pushes from the add-on, and load failures of the
// main frame.
//
// The controller belongs to its view and goes when the view is finalized. Whoever keeps
// the view keeps a reference to it; a request of the page holds one more while it runs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "CadRequest.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace vemrox {

class WebViewController {
public:
    typedef std::function<void (const std::string& reason)> LoadFailedHandler;

    // The error a request gets while a request of the same view runs.
    static constexpr const char* BusyError = "Busy";
    // Longest wait of a synchronous evaluation.
    static constexpr int EvaluationLimitMs = 2000;
    // Longest wait of the text-input test: it runs inside the host's key dispatch.
    static constexpr int ActiveElementLimitMs = 250;

    // A new view for the page of the dialog GUID text, with its controller; the caller
    // owns the one reference to the view (no floating reference is left).
    static WebViewController* Create (const std::string& dlgGuid);
    // The controller of a view made by Create, or null.
    static WebViewController* Of (WebKitWebView* view);
    // Views made by Create and not yet finalized (a disposed view still held counts).
    static int LiveViewCount ();

    // Runs the main loop until every script evaluation started has been answered (a
    // closed page answers at once), for at most `limitMs`; false when some are left.
    static bool AwaitScripts (int limitMs);

    WebKitWebView* GetView () const { return view; }
    const std::string& GetDlgGuid () const { return dlgGuid; }

    // Called at most once per load, when the main frame fails.
    void SetLoadFailedHandler (LoadFailedHandler handler);

    // Loads the address with the header lines, or, with form data, the form page that
    // posts the data to the address once it has loaded.
    void LoadUrl (const std::string& url, const std::string& header, const std::string& postData);
    void Reload ();
    void ExecuteJavascript (const std::string& script);
    // Evaluates a script that answers the page's message; its completion logs the
    // script's result and error.
    void AnswerPage (const std::string& script);
    void ExecuteCadMessage (const CadRequest& request);
    // Waits for the script's result as text, at most EvaluationLimitMs; false with a log
    // line on an error or the time running out, false without one for no result.
    bool StringByEvaluatingJavaScript (const std::string& script, std::string& result);
    // Whether the focused element of the page takes text; false when that cannot be told
    // within ActiveElementLimitMs.
    bool ActiveElementIsInput ();

    // The view answers nothing more: no reply to a request still running, no load
    // failures, no loads or scripts.
    void Retire ();
    bool IsRetired () const { return retired || destroyed; }
    bool IsRequestRunning () const { return requestRunning; }

private:
    WebViewController (WebKitWebView* view, const std::string& dlgGuid);
    ~WebViewController ();
    WebViewController (const WebViewController&) = delete;
    WebViewController& operator= (const WebViewController&) = delete;

    // The view's signal handlers.
    friend struct WebViewSignals;

    void HandleMessage (const char* body, size_t length);
    void CheckMainResponse ();
    void ReportFailure (const std::string& reason);
    void MakePostRequest ();
    bool Evaluate (const std::string& script, int limitMs, std::string& result, bool& boolResult, std::string& error);

    WebKitWebView* view;
    std::string dlgGuid;
    std::string urlString;
    std::string urlHeader;
    std::string postData;
    bool needMakePostRequest = false;
    bool requestRunning = false;
    bool retired = false;
    bool destroyed = false;
    bool failureReported = false;
    // The load under way was replaced by another: its end is not the page's.
    bool loadCancelled = false;
    // The page the add-on asked for has loaded: a later failure is a navigation of the
    // page's own, which leaves the page open.
    bool pageShown = false;
    LoadFailedHandler loadFailed;
};

} // namespace vemrox
