/*
 * Turns WebKitGTK's asynchronous calls into blocking ones by running the GLib main loop until a
 * callback reports back. Scripts go through Evaluate, which shares a heap record with its
 * callback; pictures use a second record in the same manner, and whichever side finishes last
 * frees it. DrivePage sits on top: it sends one self-contained script again and again until the
 * script answers that it acted, that it cannot act, or that time is up. Because other events are
 * handled during each wait, panels may close meanwhile, so the view is looked up again by panel id
 * rather than kept.
 */
#include "session/PageDriver.hpp"

#include "files/InputFile.hpp"
#include "files/OutputFile.hpp"
#include "panels/PanelWindows.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace host {

namespace {

// Pause between two tries of DrivePage, 30 ms; events keep being handled during it.
constexpr double PollSeconds = 0.03;


// One evaluation; it outlives a caller that gave up waiting, until WebKit answers.
struct Evaluation {
    // Set last by Settle; until then the waiting Evaluate must not read the other results.
    bool done = false;
    // Hands ownership over: once Evaluate sets this, the callback deletes the record and nobody
    // else may touch it.
    bool abandoned = false;
    // Tells whether value or error holds the outcome; an empty value can be a success, as when a
    // script yields undefined.
    bool ok = false;
    std::string value;
    std::string error;
};

void Settle (Evaluation* evaluation, JSCValue* value, GError* error);

// Pairs with webkit_web_view_evaluate_javascript: each asynchronous call must be ended by its own
// finish function, which is why Called exists beside it.
void Evaluated (GObject* source, GAsyncResult* result, gpointer data)
{
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, &error);
    Settle (static_cast<Evaluation*> (data), value, error);
}

void Called (GObject* source, GAsyncResult* result, gpointer data)
{
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish (WEBKIT_WEB_VIEW (source), result, &error);
    Settle (static_cast<Evaluation*> (data), value, error);
}

// Common end of both script callbacks. It takes over value and error and releases them on each
// path, then either stores the outcome for the waiting Evaluate or, if that has left, discards
// everything.
void Settle (Evaluation* evaluation, JSCValue* value, GError* error)
{
    // The caller has returned, so its record is this function's to delete, and the result has no
    // reader.
    if (evaluation->abandoned) {
        if (value != nullptr)
            g_object_unref (value);
        if (error != nullptr)
            g_error_free (error);
        delete evaluation;
        return;
    }
    // A null value means the script threw or could not run; the message is copied because the
    // GError is freed below.
    if (value == nullptr) {
        evaluation->error = error != nullptr && error->message != nullptr ? error->message : "the script failed";
    } else {
        // Strings are taken without JSON quotes, so the text ok arrives as ok and not "ok", while
        // an object arrives as its JSON. Undefined has no JSON form and becomes an empty text; it
        // is duplicated on the heap so that the one g_free below fits all three cases.
        char* text = jsc_value_is_string (value) ? jsc_value_to_string (value)
                   : jsc_value_is_undefined (value) ? g_strdup ("")
                   : jsc_value_to_json (value, 0);
        evaluation->value = text != nullptr ? text : "";
        g_free (text);
        g_object_unref (value);
        evaluation->ok = true;
    }
    if (error != nullptr)
        g_error_free (error);
    evaluation->done = true;
}

// The acting script: checks the page and the element, and acts only when both are
// ready, in one go. It answers {"state", "text" (the start of the page's text), ...}.
// States a later try may change: loading, missing, hidden, disabled, noText.
const char* const ActScript = R"js(
(function (a) {
  var pageText = function () {
    var b = document.body;
    return Array.from (b ? (b.innerText || "") : "").slice (0, 200).join ("");
  };
  var out = function (o) { o.text = pageText (); return JSON.stringify (o); };
  if (document.readyState !== "complete")
    return out ({state: "loading"});
  var el = null;
  if (a.selector !== null) {
    try { el = document.querySelector (a.selector); } catch (e) { return out ({state: "badSelector"}); }
    if (el === null)
      return out ({state: "missing"});
    var style = getComputedStyle (el);
    if (el.getClientRects ().length === 0 || style.visibility === "hidden" || style.visibility === "collapse")
      return out ({state: "hidden"});
    if (a.action !== "wait" && (el.matches (":disabled") || el.closest ("[inert]") !== null))
      return out ({state: "disabled"});
  }
  if (a.action === "wait") {
    if (a.text !== null) {
      var seen = el !== null ? (el.innerText || el.value || "") : (document.body ? document.body.innerText : "");
      if (seen.indexOf (a.text) < 0)
        return out ({state: "noText"});
    }
    return out ({state: "done"});
  }
  var fire = function (name) {
    el.dispatchEvent (name === "input" ? new InputEvent ("input", {bubbles: true, inputType: "insertText", data: a.text})
                                       : new Event (name, {bubbles: true}));
  };
  el.scrollIntoView ({block: "nearest"});
  if (a.action === "click") {
    el.click ();
  } else if (a.action === "type") {
    var tag = el.tagName.toLowerCase ();
    var kinds = ["text", "search", "email", "url", "tel", "password", "number"];
    if (!(tag === "textarea" || (tag === "input" && kinds.indexOf (el.type) >= 0)))
      return out ({state: "notText", kind: tag === "input" ? el.type : tag});
    if (el.readOnly)
      return out ({state: "readOnly"});
    el.focus ();
    var proto = tag === "textarea" ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor (proto, "value").set.call (el, a.text);
    if (el.value !== a.text)
      return out ({state: "refused", value: el.value});
    fire ("input");
    fire ("change");
  } else if (a.action === "choose") {
    if (el.tagName.toLowerCase () !== "select")
      return out ({state: "notSelect", kind: el.tagName.toLowerCase ()});
    var options = Array.from (el.options);
    var match = options.find (function (o) {
      return a.byLabel ? (o.label === a.option || o.text.trim () === a.option) : o.value === a.option;
    });
    if (match === undefined)
      return out ({state: "noOption", options: options.map (function (o) { return a.byLabel ? o.label : o.value; })});
    if (match.disabled)
      return out ({state: "optionDisabled"});
    if (el.selectedIndex !== match.index) {
      el.focus ();
      el.selectedIndex = match.index;
      fire ("input");
      fire ("change");
    }
  } else if (a.action === "tick") {
    if (el.tagName.toLowerCase () !== "input" || (el.type !== "checkbox" && el.type !== "radio"))
      return out ({state: "notTick", kind: el.tagName.toLowerCase () === "input" ? el.type : el.tagName.toLowerCase ()});
    if (el.checked !== a.on) {
      if (el.type === "radio" && !a.on)
        return out ({state: "radioOff"});
      el.click ();
      if (el.checked !== a.on)
        return out ({state: "refused"});
    }
  }
  return out ({state: "done"});
}) (ARGS)
)js";

// These words are compared literally inside ActScript, so a new kind needs a branch both here and
// there. A value outside the enum falls through to wait, which looks at the page but changes
// nothing.
const char* ActionName (PageActionKind kind)
{
    switch (kind) {
        case PageActionKind::Wait: return "wait";
        case PageActionKind::Click: return "click";
        case PageActionKind::Type: return "type";
        case PageActionKind::Choose: return "choose";
        case PageActionKind::Tick: return "tick";
    }
    return "wait";
}

// JSON with every character beyond ASCII escaped: the text goes into a script as it is.
typedef rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> AsciiWriter;

// Builds the object that ActScript receives as its parameter a. A click on #ok gives
// {"action":"click","selector":"#ok","text":null,"byLabel":false,"option":"","on":true}. Actions
// other than Wait need a selector, since the script works on the element it finds.
std::string ActArguments (const PageAction& action)
{
    rapidjson::StringBuffer buffer;
    AsciiWriter w (buffer);
    w.StartObject ();
    w.Key ("action");
    w.String (ActionName (action.kind));
    w.Key ("selector");
    // Null and an empty string differ for the script: null skips the element lookup, while an
    // empty selector is tried and answered with badSelector.
    if (action.hasSelector)
        w.String (action.selector.data (), static_cast<rapidjson::SizeType> (action.selector.size ()));
    else
        w.Null ();
    w.Key ("text");
    // For Wait, null means that no text is looked for, so readiness of the page and the element is
    // enough.
    if (action.hasText)
        w.String (action.text.data (), static_cast<rapidjson::SizeType> (action.text.size ()));
    else
        w.Null ();
    w.Key ("byLabel");
    w.Bool (action.byLabel);
    w.Key ("option");
    w.String (action.option.data (), static_cast<rapidjson::SizeType> (action.option.size ()));
    w.Key ("on");
    w.Bool (action.on);
    w.EndObject ();
    return buffer.GetString ();
}

// The %g format drops needless zeros for the messages: 10.0 gives "10 s" and 0.5 gives "0.5 s".
std::string Seconds (double seconds)
{
    char text[32];
    std::snprintf (text, sizeof text, "%g s", seconds);
    return text;
}

// Yields an empty string when the document is not an object or the member is absent or no string,
// so callers can pass an answer that failed to parse. The stored length is used, which keeps zero
// characters.
std::string StringMember (const rapidjson::Document& doc, const char* name)
{
    if (!doc.IsObject () || !doc.HasMember (name) || !doc[name].IsString ())
        return {};
    return std::string (doc[name].GetString (), doc[name].GetStringLength ());
}

// Why the element is not ready (or cannot take the action), in the words of the step.
std::string Reason (const PageAction& action, const rapidjson::Document& answer, const std::string& state, bool timedOut)
{
    const std::string sel = "'" + action.selector + "'";
    // Only states that waiting might have changed carry the time, and only when the deadline ended
    // the step: "'#ok' is disabled after 10 s".
    const std::string after = timedOut ? " after " + Seconds (action.timeout) : std::string ();
    // The state names must match those in ActScript; an unknown one reaches the last branch and is
    // quoted as it came. The state refused comes from two actions: Type reports what the field
    // reads instead, and Tick reports that the page undid the click, so with on true the box was
    // kept clear.
    std::string reason;
    if (state == "loading")
        reason = "the page has not finished loading" + after;
    else if (state == "missing")
        reason = "no element matches " + sel + after;
    else if (state == "hidden")
        reason = sel + " is not visible" + after;
    else if (state == "disabled")
        reason = sel + " is disabled" + after;
    else if (state == "noText")
        reason = "the text " + QuotedLine (action.text) + " is not shown" +
                 (action.hasSelector ? " in " + sel : std::string ()) + after;
    else if (state == "badSelector")
        reason = sel + " is not a valid selector";
    else if (state == "notText")
        reason = sel + " is not a text field (" + StringMember (answer, "kind") + ")";
    else if (state == "readOnly")
        reason = sel + " is read-only";
    else if (state == "refused")
        reason = action.kind == PageActionKind::Type
            ? sel + " does not take the text " + QuotedLine (action.text) + " (it reads " + QuotedLine (StringMember (answer, "value")) + ")"
            : "the page kept " + sel + (action.on ? " clear" : " ticked");
    else if (state == "notSelect")
        reason = sel + " is not a list to choose from (" + StringMember (answer, "kind") + ")";
    else if (state == "noOption") {
        // Lists what could have been chosen. Asking for label Red where Blue and Green exist
        // gives: '#c' has no option of label "Red" (it has "Blue" "Green").
        reason = sel + " has no option of " + std::string (action.byLabel ? "label " : "value ") + QuotedLine (action.option) + " (it has";
        if (answer.HasMember ("options") && answer["options"].IsArray ())
            for (const auto& o : answer["options"].GetArray ())
                if (o.IsString ())
                    reason += " " + QuotedLine (o.GetString ());
        reason += ")";
    } else if (state == "optionDisabled")
        reason = "the option " + QuotedLine (action.option) + " of " + sel + " is disabled";
    else if (state == "notTick")
        reason = sel + " is not a check box or radio button (" + StringMember (answer, "kind") + ")";
    else if (state == "radioOff")
        reason = sel + " is a radio button: it is cleared by ticking another one";
    else
        reason = "the page answered " + QuotedLine (state);
    return reason + "; the page shows: " + QuotedLine (StringMember (answer, "text"));
}

// Must list just the states ActScript returns before it has changed anything, since DrivePage runs
// the whole script again for them. An empty state, from an answer that could not be read, is not
// among them and ends the step.
bool Retryable (const std::string& state)
{
    return state == "loading" || state == "missing" || state == "hidden" || state == "disabled" || state == "noText";
}

// One picture; it outlives a caller that gave up waiting, until WebKit answers.
struct Shot {
    bool done = false;
    // Set by SavePageShot when its time is up; from then on Snapshotted owns the record and the
    // surface.
    bool abandoned = false;
    cairo_surface_t* surface = nullptr;
};

// Stores the picture for SavePageShot, or frees it with the record if that has stopped waiting.
// The WebKit error text is dropped, so a failure shows up as a null surface.
void Snapshotted (GObject* source, GAsyncResult* result, gpointer data)
{
    auto* shot = static_cast<Shot*> (data);
    GError* error = nullptr;
    shot->surface = webkit_web_view_get_snapshot_finish (WEBKIT_WEB_VIEW (source), result, &error);
    if (error != nullptr)
        g_error_free (error);
    shot->done = true;
    if (shot->abandoned) {
        if (shot->surface != nullptr)
            cairo_surface_destroy (shot->surface);
        delete shot;
    }
}

} // namespace

// Each line feed becomes a backslash and an n, so a message stays on one line. Other characters,
// double quotes included, pass unchanged: the result is for reading, not for parsing back.
std::string QuotedLine (const std::string& text)
{
    std::string shown;
    for (char c : text)
        shown += c == '\n' ? std::string ("\\n") : std::string (1, c);
    return "\"" + shown + "\"";
}

// Searches depth first and stops at the first web view. The view returned is borrowed from the
// widget tree and may go as soon as the main loop runs again.
WebKitWebView* FindView (GtkWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    if (WEBKIT_IS_WEB_VIEW (widget))
        return WEBKIT_WEB_VIEW (widget);
    if (!GTK_IS_CONTAINER (widget))
        return nullptr;
    GList* children = gtk_container_get_children (GTK_CONTAINER (widget));
    WebKitWebView* found = nullptr;
    for (GList* c = children; c != nullptr && found == nullptr; c = c->next)
        found = FindView (GTK_WIDGET (c->data));
    // Frees the list alone; the child widgets belong to their container.
    g_list_free (children);
    return found;
}

// Null stands both for an unknown panel and for one without a web view, so the waits here can take
// a changed or null result as the page being gone.
WebKitWebView* PageViewOf (short panelId)
{
    Panel* panel = Panels ().Find (panelId);
    return panel != nullptr ? FindView (panel->window) : nullptr;
}

std::vector<short> OpenPagePanels (int resId)
{
    // Ids are collected instead of panel pointers, as a panel can disappear once the caller lets
    // events run.
    std::vector<short> open;
    for (short id : Panels ().Ids ()) {
        const Panel* panel = Panels ().Find (id);
        if ((resId == 0 || panel->resId == resId) && Panels ().IsVisible (id))
            open.push_back (id);
    }
    return open;
}

// Checks done before the clock, so a condition that already holds succeeds even with zero seconds.
// It handles all pending kinds of main loop events, so code that calls it must expect panels and
// views to change underneath.
bool IterateUntil (const std::function<bool ()>& done, double seconds)
{
    // The monotonic clock counts microseconds, so 0.03 s becomes 30000, and changes to the system
    // time do not move the deadline.
    const gint64 end = g_get_monotonic_time () + static_cast<gint64> (seconds * 1e6);
    while (!done ()) {
        const gint64 left = end - g_get_monotonic_time ();
        if (left <= 0)
            return false;
        // A timer wakes the blocking iteration at the end at the latest.
        GSource* timer = g_timeout_source_new (static_cast<guint> (std::min<gint64> (left / 1000 + 1, 50)));
        g_source_set_callback (timer, [] (gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach (timer, nullptr);
        g_main_context_iteration (nullptr, TRUE);
        // Another event may have ended the iteration first, so the timer is removed here in any
        // case; otherwise unused timers would pile up in the main context. The unref then drops
        // the reference from its creation.
        g_source_destroy (timer);
        g_source_unref (timer);
    }
    return true;
}

namespace {

// Starts an evaluation in the page's view and waits for it; an abandoned evaluation
// frees itself when it ends.
bool Evaluate (short panelId, double seconds, std::string& value, std::string& error,
               const std::function<void (WebKitWebView*, Evaluation*)>& start)
{
    // This pointer is later only compared with a fresh lookup, never used again after the wait,
    // because the view may have been destroyed by then.
    WebKitWebView* view = PageViewOf (panelId);
    if (view == nullptr) {
        error = "the page has no web view";
        return false;
    }
    // On the heap because the callback may come after this function has returned.
    auto* evaluation = new Evaluation;
    start (view, evaluation);
    // The view may go while the script runs (the page closed itself).
    bool gone = false;
    IterateUntil ([&] () { gone = PageViewOf (panelId) != view; return evaluation->done || gone; }, seconds);
    // Tests done rather than the result of the wait, which is also true when the view went. A
    // script that finished in the same moment as the page closed still counts as answered.
    if (!evaluation->done) {
        // No event is handled between the last look at done and this line, so the callback cannot
        // slip in between. From here the record must not be read.
        evaluation->abandoned = true;
        error = gone ? "the page closed" : "the page did not answer within " + Seconds (seconds);
        return false;
    }
    // On success this also clears error, as the record's error text is empty; on failure it
    // empties value.
    const bool ok = evaluation->ok;
    value = evaluation->value;
    error = evaluation->error;
    delete evaluation;
    return ok;
}

} // namespace

// The lambda only starts the call; Evaluate runs it at once, so capturing the arguments by
// reference holds. The callback Evaluated must stay matched to this WebKit function.
bool RunPageScript (short panelId, const std::string& script, const char* world, double seconds,
                    std::string& value, std::string& error)
{
    return Evaluate (panelId, seconds, value, error, [&] (WebKitWebView* view, Evaluation* evaluation) {
        webkit_web_view_evaluate_javascript (view, script.data (), static_cast<gssize> (script.size ()), world,
                                             nullptr, nullptr, Evaluated, evaluation);
    });
}

// Differs from RunPageScript in that WebKit wraps the body in an async function, so it may use
// await and needs return to give a value. No arguments are passed, so values have to be part of
// the body.
bool RunPageFunction (short panelId, const std::string& body, const char* world, double seconds,
                      std::string& value, std::string& error)
{
    return Evaluate (panelId, seconds, value, error, [&] (WebKitWebView* view, Evaluation* evaluation) {
        webkit_web_view_call_async_javascript_function (view, body.data (), static_cast<gssize> (body.size ()),
                                                        nullptr, world, nullptr, nullptr, Called, evaluation);
    });
}

// Repeats look-and-act tries until one ends the step. The check and the action happen within one
// script run, so the page cannot change between them, and a try that found the element not ready
// has touched nothing.
bool DrivePage (short panelId, const PageAction& action, std::string& error)
{
    std::string script = ActScript;
    // ARGS stands once in the script, as the argument of the final call. The replacement is made
    // once, so the same word inside a selector or a text is left alone.
    script.replace (script.find ("ARGS"), 4, ActArguments (action));
    const gint64 end = g_get_monotonic_time () + static_cast<gint64> (action.timeout * 1e6);
    rapidjson::Document answer;
    // Starting value for a page that stays busy until the deadline without one script having run;
    // the message then says that it has not finished loading.
    std::string state = "loading";
    for (;;) {
        WebKitWebView* view = PageViewOf (panelId);
        // Looked up in each round, as the pause and the script both let events run that can close
        // or hide the panel.
        if (view == nullptr || !Panels ().IsVisible (panelId)) {
            error = "the page closed";
            return false;
        }
        const double left = static_cast<double> (end - g_get_monotonic_time ()) / 1e6;
        // While WebKit is loading or has no address yet, no script is sent, and the state from the
        // last try is kept.
        if (!webkit_web_view_is_loading (view) && webkit_web_view_get_uri (view) != nullptr) {
            std::string value;
            // A script gets at least one second even when less is left: with 0.2 s to go it still
            // has 1 s, so the step can overrun its timeout. A failure here is not tried again, so
            // an action that may have happened is not repeated.
            if (!RunPageScript (panelId, script, DriverWorld, std::max (left, 1.0), value, error)) {
                // An action that closes its page (OK, Cancel) takes the page away before
                // its script reports back: the page was there and took it.
                const bool closedByAction = action.kind != PageActionKind::Wait &&
                                            (PageViewOf (panelId) != view || !Panels ().IsVisible (panelId));
                return closedByAction;
            }
            std::string unread;
            // An unreadable answer becomes null, which gives an empty state and ends the step
            // through the last branch of Reason.
            if (!ParseJsonText (value, "", JsonSyntax::Strict, answer, unread))
                answer.SetNull ();
            state = StringMember (answer, "state");
            if (state == "done") {
                // What the action started at once (the page's requests) is answered before
                // the step ends.
                std::string ignored;
                // Neither the outcome nor the error matters: the action is done, and the page may
                // even have closed by now. This wait has its own limit, apart from action.timeout.
                RunPageScript (panelId, "0", DriverWorld, DefaultPageTimeout, ignored, ignored);
                return true;
            }
            if (!Retryable (state)) {
                error = Reason (action, answer, state, false);
                return false;
            }
        }
        // Checked after the try, so a loaded page gets one try even with a timeout of zero.
        if (g_get_monotonic_time () >= end) {
            if (answer.IsNull ())
                answer.SetObject ();
            error = Reason (action, answer, state, true);
            return false;
        }
        // A condition that is never true makes this a pause that keeps the window alive. It is cut
        // to the time that was left at the start of the round, so 0.01 s left pauses 10 ms instead
        // of 30.
        IterateUntil ([] () { return false; }, std::min (PollSeconds, std::max (left, 0.0)));
    }
}

bool SavePageShot (short panelId, const std::string& path, double seconds, std::string& error)
{
    WebKitWebView* view = PageViewOf (panelId);
    if (view == nullptr) {
        error = "the page has no web view";
        return false;
    }
    auto* shot = new Shot;
    webkit_web_view_get_snapshot (view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                  Snapshotted, shot);
    // Waits for the callback alone and does not watch for the view going, unlike Evaluate.
    if (!IterateUntil ([shot] () { return shot->done; }, seconds)) {
        shot->abandoned = true;     // the answer still comes, and frees it
        error = "the page gave no picture within " + Seconds (seconds);
        return false;
    }
    // The callback has run and left the record to this side, so it can be owned here. Deleting it
    // does not release the surface, which is destroyed separately below.
    std::unique_ptr<Shot> owned (shot);
    if (shot->surface == nullptr) {
        error = "the page gave no picture";
        return false;
    }
    // The PNG is built in memory first, so an encoding failure leaves the file at path untouched.
    std::string png;
    // Cairo takes a plain function pointer, so the lambda captures nothing and gets the string
    // through closure. It is called repeatedly with pieces, which must be appended in order.
    auto append = [] (void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*> (closure)->append (reinterpret_cast<const char*> (data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream (shot->surface, append, &png);
    // Released before the status is looked at, so the failure path frees it too.
    cairo_surface_destroy (shot->surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": the picture cannot be made (" + cairo_status_to_string (status) + ")";
        return false;
    }
    return WriteOutputFile (path, png, error);
}

} // namespace host
