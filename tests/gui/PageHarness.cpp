/*
 * Puts test pages into real web views and records what they send. PageFile writes a page with
 * PageScript in its head; the page posts JSON to the "brxCall" handler, and FakeController, set as
 * the BrxCaller's controller, reads, stores and answers it. PageDialog::Run keeps a modal dialog
 * going until the test's condition holds or time runs out, and Spin does the same where no modal
 * loop runs. The page files share one temporary folder, removed by a global test environment.
 * FakeController and LogCapture each restore the hook they replaced, so nested ones must end in
 * reverse order.
 */
#include "PageHarness.hpp"

#include "GuiHost.hpp"
#include "PageJson.hpp"
#include "PageProtocol.hpp"
#include "panels/PanelWindows.hpp"
#include "resources/ResourceStore.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <fstream>

namespace pagetest {

// Stands in the head, before the body, so a script in the body can call report at once. Callbacks
// left out are sent as empty strings, not dropped from the message.
const char* const PageScript = R"js(
function send(command, onSuccess, onFailure) {
    window.webkit.messageHandlers.brxCall.postMessage(JSON.stringify(
        { request: command, onSuccess: onSuccess || "", onFailure: onFailure || "" }));
}
function report(what, text) {
    send({ command: "seen", what: what, text: text });
}
)js";

namespace {

// A static inside a function exists from its first use, whatever the order of static
// initialisation. An empty string means that no page file has been asked for yet.
std::string& Folder ()
{
    static std::string folder;
    return folder;
}

// The folder of the page files, made with the first (a death test's run of the binary
// makes none, and would not remove it).
const std::string& PageFolder ()
{
    if (Folder ().empty ()) {
        GError* failure = nullptr;
        char* made = g_dir_make_tmp ("page-view-XXXXXX", &failure);
        // A plain expectation, because an ASSERT can only return from a void function. The
        // fallback path below is not empty, so a failed creation is reported once and not tried
        // again.
        EXPECT_NE (made, nullptr) << (failure != nullptr ? failure->message : "");
        g_clear_error (&failure);
        Folder () = made != nullptr ? made : "/nonexistent";
        g_free (made);
    }
    return Folder ();
}

// The add-on's texts (buttons, reasons) for the whole run; the page files go at its end.
class PageEnvironment : public testing::Environment {
public:
    void SetUp () override
    {
        std::string error;
        ASSERT_TRUE (host::Resources ().LoadFolder (ARDENO_RESOURCES_DIR, error)) << error;
    }
    void TearDown () override
    {
        if (Folder ().empty ())
            return;
        // The files are removed one by one first, since g_rmdir takes only an empty folder.
        // PageFile writes straight into it, so there are no subfolders to enter.
        GDir* dir = g_dir_open (Folder ().c_str (), 0, nullptr);
        if (dir != nullptr) {
            while (const char* name = g_dir_read_name (dir))
                g_remove ((Folder () + "/" + name).c_str ());
            g_dir_close (dir);
        }
        g_rmdir (Folder ().c_str ());
    }
};

// Initialising this variable registers the environment before main starts the tests. GoogleTest
// owns the object from then on, so it must not be deleted here.
const testing::Environment* const environment = testing::AddGlobalTestEnvironment (new PageEnvironment);

} // namespace

std::string PageFile (const std::string& name, const std::string& body)
{
    // A name used twice overwrites the earlier page. The file is closed before its address is
    // returned, so the view never loads a half-written page; if no address can be made, the result
    // is empty.
    const std::string path = PageFolder () + "/" + name;
    std::ofstream out (path, std::ios::binary);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><script>" << PageScript << "</script></head>\n"
        << "<body>" << body << "</body></html>\n";
    out.close ();
    char* uri = g_filename_to_uri (path.c_str (), nullptr, nullptr);
    const std::string url = uri != nullptr ? uri : "";
    g_free (uri);
    return url;
}

FakeController::FakeController ()
{
    // The callback holds this object's address, so the object must stay where it is until its
    // destructor puts the previous controller back.
    previous = vemrox::BrxCaller::SetController ([this] (const std::string& dlgGuid, const std::string& text) {
        Request request;
        request.dlgGuid = dlgGuid;
        request.text = text;
        vemrox::PageProtocol::Request read;
        std::string errorReply;
        // A text that cannot be read as a request is still recorded, with an empty command and a
        // null object. A readable one always gets an object, even if its param is not JSON.
        if (vemrox::PageProtocol::ReadRequest (text, read, errorReply)) {
            request.kind = read.kind;
            request.id = read.id;
            request.param = read.param;
            request.object = std::make_shared<rapidjson::Document> ();
            if (vemrox::PageProtocol::ReadCommand (read.param, *request.object) && request.object->IsObject () &&
                request.object->HasMember ("command") && (*request.object)["command"].IsString ())
                request.command = (*request.object)["command"].GetString ();
        }
        // Stored before it is answered, so a test's answer function already finds the request in
        // the list.
        requests.push_back (request);
        // Comes before the test's own answer function, which therefore never has to deal with page
        // reports.
        if (request.command == "seen")
            return vemrox::PageProtocol::CommandReply (request.id, vemrox::ResponseStatus::Success, "", "");
        if (answer)
            return answer (request);
        return vemrox::PageProtocol::CommandReply (request.id, vemrox::ResponseStatus::Success, "", "");
    });
}

FakeController::~FakeController ()
{
    vemrox::BrxCaller::SetController (previous);
}

std::vector<Request> FakeController::Of (const std::string& command) const
{
    std::vector<Request> found;
    for (const Request& request : requests)
        if (request.command == command)
            found.push_back (request);
    return found;
}

std::vector<std::string> FakeController::Seen (const std::string& what) const
{
    std::vector<std::string> texts;
    for (const Request& request : Of ("seen")) {
        // Safe to dereference: a request has the command "seen" only if its object was made and
        // read. The text is copied by its length, so a zero character inside it does not cut it
        // short.
        const rapidjson::Document& object = *request.object;
        if (object.HasMember ("what") && object["what"].IsString () && what == object["what"].GetString () &&
            object.HasMember ("text") && object["text"].IsString ())
            texts.emplace_back (object["text"].GetString (), object["text"].GetStringLength ());
    }
    return texts;
}

LogCapture::LogCapture ()
    : previous (vemrox::SetPageLogSink ([this] (const std::string& line) { lines.push_back (line); }))
{
}

LogCapture::~LogCapture ()
{
    vemrox::SetPageLogSink (previous);
}

bool LogCapture::Has (const std::string& start) const
{
    for (const std::string& line : lines)
        if (line.rfind (start, 0) == 0)
            return true;
    return false;
}

bool Spin (const std::function<bool ()>& done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now () + std::chrono::milliseconds (limitMs);
    // The condition is asked before the clock, so it is tried at least once even with a limit of
    // 0. The iteration does not block; otherwise a page that sends nothing would keep the limit
    // from being checked.
    while (!done ()) {
        if (std::chrono::steady_clock::now () > end)
            return false;
        g_main_context_iteration (nullptr, FALSE);
        g_usleep (1000);
    }
    return true;
}

PageDialog::PageDialog ()
    : dialog (std::make_unique<DG::ModalDialog> (ACAPI_OwnResModule, guihost::PageDialog, ACAPI_OwnResModule))
{
    dialog->Attach (*this);
    wrapper.SetLoadFailedHandler ([this] (const std::string& reason) { failures.push_back (reason); });
}

PageDialog::~PageDialog ()
{
    // The wrapper lets go of its view while the dialog's window still exists. The dialog is null
    // if the test freed it inside its loop, and then there is nothing to detach from.
    wrapper.Close ();
    if (dialog != nullptr)
        dialog->Detach (*this);
}

void PageDialog::PanelOpened (const DG::PanelOpenEvent&)
{
    if (onOpen)
        onOpen ();
}

bool PageDialog::Run (const std::function<void ()>& open, const std::function<bool ()>& done, int limitMs)
{
    // Lives on this function's stack and is handed to both timers, so neither timer may outlast
    // the call.
    struct Loop {
        PageDialog* self;
        std::function<bool ()> done;
        bool timedOut = false;
        short id;
    } loop {this, done, false, dialog->GetId ()};
    onOpen = open;
    // By the id: the test may free the dialog inside its loop.
    const guint poll = g_timeout_add (10, [] (gpointer data) -> gboolean {
        Loop* l = static_cast<Loop*> (data);
        if (l->done ())
            DGPanelAbort (l->id);
        return G_SOURCE_CONTINUE;
    }, &loop);
    const guint watchdog = g_timeout_add (static_cast<guint> (limitMs), [] (gpointer data) -> gboolean {
        Loop* l = static_cast<Loop*> (data);
        l->timedOut = true;
        DGPanelAbort (l->id);
        return G_SOURCE_REMOVE;
    }, &loop);
    // Blocks until one of the timers aborts the dialog. The poll timer keeps asking after its
    // first abort and is removed below; the watchdog ends itself when it fires, and removing it a
    // second time would make GLib complain.
    const bool ran = DGPanelInvoke (loop.id);
    g_source_remove (poll);
    if (!loop.timedOut)
        g_source_remove (watchdog);
    // The function may refer to the caller's locals, so it is not kept beyond this run.
    onOpen = nullptr;
    return ran && !loop.timedOut;
}

void PageDialog::Load (const std::string& url, const std::string& header, const std::string& postData)
{
    wrapper.LoadUrl (dialog->GetNativeWindow (), GS::UniString (GuidText), GS::UniString::FromUTF8 (url),
                     GS::UniString::FromUTF8 (header), GS::UniString::FromUTF8 (postData));
}

vemrox::WebViewController* PageDialog::View () const
{
    if (dialog == nullptr)
        return nullptr;
    GtkWidget* container = GTK_WIDGET (dialog->GetContentContainer ());
    GtkWidget* child = container != nullptr && GTK_IS_BIN (container) ? gtk_bin_get_child (GTK_BIN (container)) : nullptr;
    return child != nullptr && WEBKIT_IS_WEB_VIEW (child) ? vemrox::WebViewController::Of (WEBKIT_WEB_VIEW (child)) : nullptr;
}

} // namespace pagetest
