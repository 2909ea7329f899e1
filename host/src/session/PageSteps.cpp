#include "session/PageSteps.hpp"

#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "addon/AddOn.hpp"
#include "api/Notifier.hpp"
#include "files/InputFile.hpp"
#include "panels/PanelWindows.hpp"
#include "session/PageDriver.hpp"

#include <webkit2/webkit2.h>

namespace host {

namespace {

// The dialogs of the add-on's two pages.
constexpr Int32 TilePageDialog = 32602;
constexpr Int32 AccessoryPageDialog = 32603;

typedef bool (*PageOpenProc) (short dialogId);
typedef bool (*PageRequestProc) (short dialogId, const char* commandText, size_t length,
                                 void (*answer) (int status, const char* response, const char* errorText, void* context),
                                 void* context);

const char* StatusText (int status)
{
    switch (status) {
        case 0: return "Failed";
        case 1: return "Success";
        case 2: return "Warning";
        case 3: return "InProgress";
        default: return "";
    }
}

// An empty text leaves its line at the colon.
void PrintAnswer (std::ostream& out, int page, const char* status, const std::string& response, const std::string& errorText)
{
    auto line = [&out] (const char* label, const std::string& value) {
        out << "  " << label << ":" << (value.empty () ? "" : " ") << value << "\n";
    };
    out << "Page " << page << " answered:\n";
    line ("status", status);
    line ("response", response);
    line ("error", errorText);
}

// The dialog of the page a step names ("page": its resource id), or of the one page on
// screen; it must show a web view.
short PagePanelOf (SessionStep& step, int& resId)
{
    resId = step.fields.Integer ("page", 0, 1, 32767);
    const std::vector<short> open = OpenPagePanels (resId);
    if (open.empty ())
        step.Fail (resId != 0 ? "the page " + std::to_string (resId) + " is not open" : std::string ("no page is open"));
    if (resId == 0 && open.size () > 1) {
        std::string ids;
        for (short id : open)
            ids += (ids.empty () ? "" : ", ") + std::to_string (Panels ().Find (id)->resId);
        step.Fail ("more than one page is open (" + ids + "); name one with 'page'");
    }
    const short panel = open.back ();
    resId = Panels ().Find (panel)->resId;
    if (PageViewOf (panel) == nullptr)
        step.Fail ("the page " + std::to_string (resId) + " shows no web view");
    return panel;
}

double TimeoutOf (SessionStep& step, double def)
{
    const double seconds = step.fields.Number ("timeout", def);
    if (!(seconds > 0.0 && seconds <= 3600.0))
        step.fields.Fail ("timeout", "expected seconds above 0, at most 3600");
    return seconds;
}

// The element action of a step, played on the page when the step acts.
SessionAction DriveStep (SessionStep& step, PageAction action)
{
    int resId = 0;
    const short panel = PagePanelOf (step, resId);
    action.timeout = TimeoutOf (step, DefaultPageTimeout);
    return [&step, panel, resId, action] () {
        std::string error;
        if (!DrivePage (panel, action, error))
            step.Fail ("the page " + std::to_string (resId) + ": " + error);
    };
}

std::string SelectorOf (SessionStep& step)
{
    const std::string selector = step.fields.String ("selector");
    if (selector.empty ())
        step.fields.Fail ("selector", "expected a selector");
    return selector;
}

// The page's request goes out from the page itself, as its script sends it: two global
// callbacks of names of their own, then the message to "brxCall". The callbacks hand the
// answer to a handler of the host's.
const char* const AnswerHandler = "ardenoHostAnswer";
constexpr gint64 ClosingAnswerWait = 2000000;   // microseconds
const char* const PostScript = R"js(
(function (request, ok, bad) {
  var answer = function (kind) {
    return function (text) {
      delete globalThis[ok];
      delete globalThis[bad];
      window.webkit.messageHandlers.ardenoHostAnswer.postMessage (JSON.stringify ({kind: kind, text: String (text)}));
    };
  };
  globalThis[ok] = answer ("success");
  globalThis[bad] = answer ("failure");
  window.webkit.messageHandlers.brxCall.postMessage (JSON.stringify ({request: request, onSuccess: ok, onFailure: bad}));
}).apply (null, ARGS)
)js";

struct PageAnswer {
    bool arrived = false;
    std::string kind, text;
};

void AnswerArrived (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto* answer = static_cast<PageAnswer*> (data);
    char* text = jsc_value_to_string (webkit_javascript_result_get_js_value (result));
    rapidjson::Document doc;
    std::string ignored;
    const bool read = ParseJsonText (text != nullptr ? text : "", "", JsonSyntax::Strict, doc, ignored);
    g_free (text);
    if (!read || !doc.IsObject () || !doc.HasMember ("kind") || !doc["kind"].IsString () || !doc.HasMember ("text") || !doc["text"].IsString ())
        return;
    answer->kind = doc["kind"].GetString ();
    answer->text.assign (doc["text"].GetString (), doc["text"].GetStringLength ());
    answer->arrived = true;
}

typedef void (*PageReplyProc) (short dialogId, void (*take) (const char* reply, void* context), void* context);

// What the controller last answered the page of the dialog resource, then forgotten.
std::string TakeControllerReply (int page)
{
    auto take = reinterpret_cast<PageReplyProc> (TheAddOn ().Symbol ("ArdenoDebug_TakePageReply"));
    std::string reply;
    if (take != nullptr)
        take (static_cast<short> (page), [] (const char* text, void* context) { *static_cast<std::string*> (context) = text; }, &reply);
    return reply;
}

// Posts the command object from the page in the dialog and prints the answer it gets.
// `command` is the command object as RapidJSON wrote it (ASCII), never a text as given.
void PostFromPage (SessionStep& step, short panel, int page, const std::string& command, double seconds)
{
    // A page's script posts once the page has loaded; a document still loading would be
    // replaced, callbacks and all.
    PageAction loaded;
    loaded.kind = PageActionKind::Wait;
    std::string failure;
    if (!DrivePage (panel, loaded, failure))
        step.Fail ("the page " + std::to_string (page) + ": " + failure);
    WebKitWebView* view = PageViewOf (panel);
    if (view == nullptr)
        step.Fail ("the page " + std::to_string (page) + " shows no web view");
    static unsigned requests = 0;
    ++requests;
    const std::string ok = "__ardenoHostAnswered" + std::to_string (requests);
    const std::string bad = "__ardenoHostRefused" + std::to_string (requests);
    // Everything goes in as one JSON array: the command object and the callbacks' names.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer (buffer);
    writer.StartArray ();
    writer.RawValue (command.data (), command.size (), rapidjson::kObjectType);
    writer.String (ok.c_str ());
    writer.String (bad.c_str ());
    writer.EndArray ();
    std::string script = PostScript;
    script.replace (script.find ("ARGS"), 4, buffer.GetString ());

    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager (view);
    g_object_ref (manager);     // the view may go with the page
    PageAnswer answer;
    webkit_user_content_manager_register_script_message_handler (manager, AnswerHandler);
    const gulong handler = g_signal_connect (manager, (std::string ("script-message-received::") + AnswerHandler).c_str (),
                                             G_CALLBACK (AnswerArrived), &answer);
    std::string value, error;
    TakeControllerReply (page);     // forget an older one
    bool posted = RunPageScript (panel, script, nullptr, DefaultPageTimeout, value, error);
    bool closed = false;
    // A request that closes its page may take the page away before the posting script
    // reports back: it was posted all the same.
    if (!posted && (PageViewOf (panel) != view || !Panels ().IsVisible (panel))) {
        posted = true;
        closed = true;
    }
    bool inTime = true;
    // A modal page whose loop was ended by the request gets a moment for its answer.
    gint64 endedAt = 0;
    if (posted && !closed)
        inTime = IterateUntil ([&] () {
            const Panel* p = Panels ().Find (panel);
            if (endedAt == 0 && p != nullptr && p->kind == PanelKind::Modal && !Panels ().LoopRunning (panel))
                endedAt = g_get_monotonic_time ();
            closed = PageViewOf (panel) != view || !Panels ().IsVisible (panel) ||
                     (endedAt != 0 && g_get_monotonic_time () - endedAt > ClosingAnswerWait);
            return answer.arrived || closed;
        }, seconds);
    g_signal_handler_disconnect (manager, handler);
    webkit_user_content_manager_unregister_script_message_handler (manager, AnswerHandler);
    g_object_unref (manager);
    if (!posted)
        step.Fail ("the page " + std::to_string (page) + " could not post the request: " + error);
    if (answer.arrived) {
        const bool success = answer.kind == "success";
        PrintAnswer (step.out, page, success ? "Success" : "Failed", success ? answer.text : std::string (),
                     success ? std::string () : answer.text);
    } else if (closed) {
        // The page closed in its request and heard nothing: print what the controller answered.
        const std::string reply = TakeControllerReply (page);
        rapidjson::Document doc;
        std::string unread;
        const bool read = ParseJsonText (reply, "", JsonSyntax::Strict, doc, unread);
        auto text = [&doc] (const char* name) {
            return doc.IsObject () && doc.HasMember (name) && doc[name].IsString () ? std::string (doc[name].GetString (), doc[name].GetStringLength ())
                                                                                     : std::string ();
        };
        if (!read || !doc.IsObject ())
            step.out << "Page " << page << " closed before its answer reached it\n";
        else
            PrintAnswer (step.out, page, text ("status").c_str (), text ("response"), text ("errorMessage"));
    } else if (!inTime) {
        step.Fail ("the page " + std::to_string (page) + " got no answer within " + std::to_string (static_cast<int> (seconds)) + " s");
    }
}

} // namespace

// A page sends one command: the object the page puts in the "request" member of its
// message, or a text taken as it stands. With the page's web view on screen the page
// itself posts it; without one the add-on's developer entry reads it as the page
// controller does and runs it. Either way the host prints the answer.
SessionAction PageRequestStep (SessionStep& step)
{
    const Int32 page = step.fields.Integer ("page", 1, 32767);
    if (page != TilePageDialog && page != AccessoryPageDialog)
        step.fields.Fail ("page", "expected 32602 (the tile page) or 32603 (the accessory page)");
    const JsonValue& request = step.fields.Need ("request");
    const double seconds = TimeoutOf (step, 60.0);
    std::string text;
    if (request.IsString ()) {
        text.assign (request.GetString (), request.GetStringLength ());
    } else if (request.IsObject ()) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        request.Accept (writer);
        text.assign (buffer.GetString (), buffer.GetSize ());
    } else {
        step.fields.Fail ("request", "expected the command object or a text");
    }
    const std::vector<short> open = OpenPagePanels (page);
    // A page posts command objects only; a text that reads as none (no JSON, an array)
    // goes to the add-on's developer entry, read as the controller reads a command.
    rapidjson::Document command;
    std::string unread;
    bool tooDeep = false;
    const bool read = ParseJsonText (text, "", JsonSyntax::Strict, command, unread, &tooDeep);
    // Nesting that deep is refused here, as every input is, before anything reads it.
    if (tooDeep)
        step.fields.Fail ("request", unread);
    if (read && command.IsObject () && !open.empty () && PageViewOf (open.back ()) != nullptr) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer (buffer);
        command.Accept (writer);
        const std::string object (buffer.GetString (), buffer.GetSize ());
        const short panel = open.back ();
        return [&step, panel, page, object, seconds] () { PostFromPage (step, panel, page, object, seconds); };
    }
    auto isOpen = reinterpret_cast<PageOpenProc> (TheAddOn ().Symbol ("ArdenoDebug_PageOpen"));
    auto run = reinterpret_cast<PageRequestProc> (TheAddOn ().Symbol ("ArdenoDebug_PageRequest"));
    if (isOpen == nullptr || run == nullptr)
        step.Fail ("the add-on has no page request entry");
    if (!isOpen (static_cast<short> (page)))
        step.Fail ("the page " + std::to_string (page) + " is not open");
    return [&step, page, text, run] () {
        struct Context { std::ostream* out; int page; };
        auto answer = [] (int status, const char* response, const char* errorText, void* context) {
            const Context& c = *static_cast<Context*> (context);
            PrintAnswer (*c.out, c.page, StatusText (status), response, errorText);
        };
        Context context {&step.out, page};
        AddOnCall call;
        if (!run (static_cast<short> (page), text.data (), text.size (), answer, &context))
            step.Fail ("the page " + std::to_string (page) + " is not open");
    };
}

SessionAction PageWaitStep (SessionStep& step)
{
    PageAction action;
    action.kind = PageActionKind::Wait;
    if (const JsonValue* v = step.fields.Find ("selector")) {
        action.hasSelector = true;
        action.selector = step.fields.StringOf (*v, "selector");
        if (action.selector.empty ())
            step.fields.Fail ("selector", "expected a selector");
    }
    if (const JsonValue* v = step.fields.Find ("text")) {
        action.hasText = true;
        action.text = step.fields.StringOf (*v, "text");
    }
    if (!action.hasSelector && !action.hasText)
        step.Fail ("expected 'text' or 'selector' (or both)");
    return DriveStep (step, action);
}

// An action on the element of the step's "selector".
PageAction SelectorAction (SessionStep& step, PageActionKind kind)
{
    PageAction action;
    action.kind = kind;
    action.hasSelector = true;
    action.selector = SelectorOf (step);
    return action;
}

SessionAction PageClickStep (SessionStep& step)
{
    PageAction action = SelectorAction (step, PageActionKind::Click);
    return DriveStep (step, action);
}

SessionAction PageTypeStep (SessionStep& step)
{
    PageAction action = SelectorAction (step, PageActionKind::Type);
    action.hasText = true;
    action.text = step.fields.String ("text");
    return DriveStep (step, action);
}

SessionAction PageChooseStep (SessionStep& step)
{
    PageAction action = SelectorAction (step, PageActionKind::Choose);
    const bool byValue = step.fields.Has ("value");
    if (byValue == step.fields.Has ("label"))
        step.Fail ("expected either 'value' or 'label' of the option");
    action.byLabel = !byValue;
    action.option = step.fields.String (byValue ? "value" : "label");
    return DriveStep (step, action);
}

SessionAction PageTickStep (SessionStep& step)
{
    PageAction action = SelectorAction (step, PageActionKind::Tick);
    action.on = step.fields.Bool ("on", true);
    return DriveStep (step, action);
}

// A picture of the page as the window shows it, once the page has loaded.
SessionAction PageShotStep (SessionStep& step)
{
    const std::string path = step.fields.String ("file");
    if (path.empty ())
        step.fields.Fail ("file", "expected a path");
    int resId = 0;
    const short panel = PagePanelOf (step, resId);
    const double seconds = TimeoutOf (step, DefaultPageTimeout);
    return [&step, panel, resId, path, seconds] () {
        PageAction loaded;
        loaded.kind = PageActionKind::Wait;
        loaded.hasSelector = true;
        loaded.selector = "body";
        loaded.timeout = seconds;
        std::string error;
        if (!DrivePage (panel, loaded, error) || !SavePageShot (panel, path, seconds, error))
            step.Fail ("the page " + std::to_string (resId) + ": " + error);
    };
}

// The close box of the page's window. The step ends once the page has heard of it (a
// modal page then ends its loop, unless it refuses).
SessionAction PageCloseStep (SessionStep& step)
{
    int resId = 0;
    const short panel = PagePanelOf (step, resId);
    return [&step, panel, resId] () {
        const int pressed = Panels ().Find (panel)->closeBoxPresses;
        if (!Panels ().PressCloseBox (panel))
            step.Fail ("the page " + std::to_string (resId) + " is not on screen");
        const bool heard = IterateUntil ([panel, pressed] () {
            const Panel* p = Panels ().Find (panel);
            return p == nullptr || p->closeBoxPresses != pressed;
        }, DefaultPageTimeout);
        if (!heard)
            step.Fail ("the page " + std::to_string (resId) + " did not take the close box");
    };
}

// The script is an expression run in the page's own world, so that it sees the page's
// globals; its value, a promise awaited, is printed as JSON (undefined as null).
SessionAction PageScriptStep (SessionStep& step)
{
    const std::string script = step.fields.String ("script");
    if (script.empty ())
        step.fields.Fail ("script", "expected a script");
    int resId = 0;
    const short panel = PagePanelOf (step, resId);
    const double seconds = TimeoutOf (step, DefaultPageTimeout);
    return [&step, panel, resId, script, seconds] () {
        PageAction loaded;
        loaded.kind = PageActionKind::Wait;
        loaded.timeout = seconds;
        std::string value, error;
        if (!DrivePage (panel, loaded, error))
            step.Fail ("the page " + std::to_string (resId) + ": " + error);
        // The line break lets the script end in a line comment.
        const std::string body = "const value = await (" + script + "\n);\n"
                                 "const text = JSON.stringify (value);\n"
                                 "return text === undefined ? \"null\" : text;";
        if (!RunPageFunction (panel, body, nullptr, seconds, value, error))
            step.Fail ("the page " + std::to_string (resId) + ": the script failed: " + error);
        step.out << "Script result: " << value << "\n";
    };
}

// Every dialog window of the host, and what its view shows.
void PrintPages (std::ostream& out)
{
    out << "Pages:\n";
    for (short id : Panels ().Ids ()) {
        const Panel* panel = Panels ().Find (id);
        WebKitWebView* view = PageViewOf (id);
        const char* uri = view != nullptr ? webkit_web_view_get_uri (view) : nullptr;
        const char* state = view == nullptr ? "no view"
                          : webkit_web_view_is_loading (view) || uri == nullptr ? "loading" : "loaded";
        out << "  " << panel->resId << "  " << (panel->kind == PanelKind::Modal ? "modal" : "palette") << "  "
            << (Panels ().IsVisible (id) ? "visible" : "hidden") << "  " << state << "  "
            << QuotedLine (panel->title);
        if (uri != nullptr)
            out << "  " << uri;
        out << "\n";
    }
    typedef int (*LiveViewsProc) ();
    if (auto live = reinterpret_cast<LiveViewsProc> (TheAddOn ().Symbol ("ArdenoDebug_LiveViews"))) {
        // A closed page's view is finalized once the web engine has let go of it, a few
        // turns of the main loop later: count once that has had its time.
        int shown = 0;
        for (short id : Panels ().Ids ())
            shown += PageViewOf (id) != nullptr ? 1 : 0;
        IterateUntil ([&] () { return live () <= shown; }, 2.0);
        out << "  web views: " << live () << "\n";
    }
    out << "  windows: " << Panels ().OpenWindowCount () << "\n";
}

} // namespace host
