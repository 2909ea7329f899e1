/*
 * Puts a test page into a modal dialog and stands in for the controller behind it. The page posts
 * JSON messages, BrxCall answers them with a script run in the same view, and a close request also
 * ends the dialog's loop. A page whose dialog is invalid has no view, so callers check IsValid
 * before RunInside. RunInside blocks in the dialog's loop and lets a test body act from within it.
 */
#include "TestPage.hpp"

#include "DGPanel.hpp"
#include "session/PageDriver.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace guihost {

// Ticking "solar" by a click logs "input solar=true;change solar=true;". The textarea and the
// radio "first" have no listeners, so edits there leave no trace in the log. "late" appears 300 ms
// after the script ran, which gives tests an element to wait for.
const char* const FormPage = R"html(<!doctype html>
<html><body style="margin:0;background:#ffffff">
<h1 style="background:#cc0000;color:#ffffff;margin:0;height:80px">Tiles</h1>
<input id="name" type="text">
<input id="size" type="number">
<textarea id="notes"></textarea>
<select id="colour"><option value="RED">Red</option><option value="BLACK">Black</option>
  <option value="GREY" disabled>Grey</option></select>
<input id="solar" type="checkbox">
<input id="first" type="radio" name="r" checked><input id="second" type="radio" name="r">
<button id="ok">OK</button>
<button id="off" disabled>Off</button>
<button id="later" onclick="setTimeout (function () { window.webkit.messageHandlers.brxCall.postMessage (JSON.stringify ({request: {command: 'close-dialog'}, onSuccess: '', onFailure: ''})); }, 300)">Close later</button>
<div id="hidden" style="display:none"><button id="inside">Inside</button></div>
<div id="log"></div>
<script>
var note = function (t) { document.getElementById ("log").textContent += t + ";"; };
document.getElementById ("ok").addEventListener ("click", function () { note ("click"); });
["name", "size", "colour", "solar", "second"].forEach (function (id) {
  var el = document.getElementById (id);
  el.addEventListener ("input", function () { note ("input " + id + "=" + (el.type === "checkbox" || el.type === "radio" ? el.checked : el.value)); });
  el.addEventListener ("change", function () { note ("change " + id + "=" + (el.type === "checkbox" || el.type === "radio" ? el.checked : el.value)); });
});
setTimeout (function () { var p = document.createElement ("p"); p.id = "late"; p.textContent = "Late"; document.body.appendChild (p); }, 300);
</script>
</body></html>)html";

namespace {

WebKitWebContext* TestContext ()
{
    // Created at the first call and shared by the pages made after it.
    static WebKitWebContext* context = webkit_web_context_new_ephemeral ();
    return context;
}

// The JSON writer turns the text into a quoted literal: callback f and text a"b give
// globalThis.f("a\"b"); while the callback name goes in unquoted.
std::string ReplyScript (const char* callback, const std::string& text)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    writer.String (text.c_str (), static_cast<rapidjson::SizeType> (text.size ()));
    return std::string ("globalThis.") + callback + "(" + buffer.GetString () + ");";
}

void BrxCall (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto* page = static_cast<TestPage*> (data);
    // The body is a text holding the message's JSON object.
    JSCValue* body = webkit_javascript_result_get_js_value (result);
    // The string is a copy to be freed here, and parsing has copied what it needs by then. A body
    // that is no string parses as "", which leaves a non-object and ends in the return below.
    char* json = jsc_value_is_string (body) ? jsc_value_to_string (body) : nullptr;
    rapidjson::Document message;
    message.Parse (json != nullptr ? json : "");
    g_free (json);
    if (!message.IsObject () || !message.HasMember ("request") || !message["request"].IsObject ())
        return;
    const rapidjson::Value& request = message["request"];
    const std::string command = request.HasMember ("command") && request["command"].IsString () ? request["command"].GetString () : "";
    const bool closing = command == "close-dialog";
    const char* callback = closing ? "onFailure" : "onSuccess";
    if (message.HasMember (callback) && message[callback].IsString () && message[callback].GetStringLength () > 0) {
        rapidjson::StringBuffer echo;
        rapidjson::Writer<rapidjson::StringBuffer> writer (echo);
        request.Accept (writer);
        const std::string script = ReplyScript (message[callback].GetString (), closing ? "" : echo.GetString ());
        // Evaluation is asynchronous and has no completion callback, so a script error goes
        // unnoticed here. It is started before Abort ends the loop.
        webkit_web_view_evaluate_javascript (page->View (), script.c_str (), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (closing)
        page->Dialog ().Abort ();
}

} // namespace

TestPage::TestPage (short resId, const char* html)
    : dialog (new DG::ModalDialog (ACAPI_OwnResModule, resId, ACAPI_OwnResModule))
{
    // Returning here leaves view null, which IsValid and the destructor both test.
    if (!dialog->IsValid ())
        return;
    view = WEBKIT_WEB_VIEW (webkit_web_view_new_with_context (TestContext ()));
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager (view);
    webkit_user_content_manager_register_script_message_handler (manager, "brxCall");
    g_signal_connect (manager, "script-message-received::brxCall", G_CALLBACK (BrxCall), this);
    gtk_container_add (GTK_CONTAINER (dialog->GetContentContainer ()), GTK_WIDGET (view));
    gtk_widget_show (GTK_WIDGET (view));
    // Loaded last, so the message handler is in place before the page's scripts can post.
    webkit_web_view_load_html (view, html, nullptr);
}

TestPage::~TestPage ()
{
    // The handler holds a bare pointer to this object, so it goes first, while the dialog and its
    // view still exist.
    if (view != nullptr)
        g_signal_handlers_disconnect_by_data (webkit_web_view_get_user_content_manager (view), this);
    delete dialog;
}

bool TestPage::IsValid () const
{
    return dialog->IsValid () && view != nullptr;
}

short TestPage::PanelId () const
{
    return dialog->GetId ();
}

// True means that the 60 s timer did not fire; a page that closes the dialog early also gives
// true, even if the body never ran.
bool TestPage::RunInside (const std::function<void ()>& body)
{
    struct Opener : public DG::PanelObserver {
        const std::function<void ()>* body;
        DG::ModalDialog* dialog;
        guint idle = 0;
        void PanelOpened (const DG::PanelOpenEvent&) override
        {
            // The idle callback moves the body to a later turn of the loop, after PanelOpened has
            // returned.
            idle = g_idle_add ([] (gpointer data) -> gboolean {
                auto* self = static_cast<Opener*> (data);
                // The source ends with this callback, so its id is cleared for the cleanup after
                // Invoke, which would otherwise remove a source already gone.
                self->idle = 0;
                (*self->body) ();
                self->dialog->Abort ();
                return G_SOURCE_REMOVE;
            }, this);
        }
    } opener;
    opener.body = &body;
    opener.dialog = dialog;
    dialog->Attach (opener);
    bool timedOut = false;
    struct Watch { DG::ModalDialog* dialog; bool* timedOut; } watch {dialog, &timedOut};
    const guint timer = g_timeout_add (60000, [] (gpointer data) -> gboolean {
        auto* w = static_cast<Watch*> (data);
        *w->timedOut = true;
        w->dialog->Abort ();
        return G_SOURCE_REMOVE;
    }, &watch);
    // Blocks until the loop ends. The timer, the idle callback and the observer all point at
    // locals of this function, so all must be gone before it returns.
    dialog->Invoke ();
    if (!timedOut)
        g_source_remove (timer);
    // The loop may have ended (the page closed it) before the body ran: it runs no more.
    if (opener.idle != 0)
        g_source_remove (opener.idle);
    dialog->Detach (opener);
    return !timedOut;
}

// A failure comes back as text, so a test comparing the value shows the reason in its message.
std::string PageValue (short panelId, const std::string& script)
{
    std::string value, error;
    if (!host::RunPageScript (panelId, script, nullptr, 10.0, value, error))
        return "(script failed: " + error + ")";
    return value;
}

} // namespace guihost
