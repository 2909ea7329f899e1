/*
 * Places a web view in a dialog's GTK window and forwards the page calls to it.
 * BrowserWindowController ties one view to the window from construction to destruction.
 * BrowserWrapper keeps the current controller in a heap cell that is null while no page is open,
 * so the forwarding methods test it first. Loading an address replaces the controller instead of
 * reusing it.
 */
#include "BrowserWrapper.hpp"

#include <dlfcn.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "BrowserWindowController.hpp"
#include "WebContext.hpp"

namespace vemrox {

namespace {

// The address of the two-argument LoadUrl.
constexpr const char* DefaultAddress = "about:blank";

// A script's answer that comes after the add-on was unloaded would call into code that is
// gone: the add-on's code then stays in memory (an extra reference that is never dropped).
void KeepCodeLoaded ()
{
    // dladdr finds the library file that holds this very function. RTLD_NOLOAD then takes only the
    // copy already loaded, and RTLD_NODELETE keeps it mapped; the handle is not needed again.
    Dl_info info;
    if (dladdr (reinterpret_cast<void*> (&KeepCodeLoaded), &info) != 0 && info.dli_fname != nullptr)
        dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

BrowserWindowController::BrowserWindowController (void* window, const std::string& dlgGuid)
    : webView (WebViewController::Create (dlgGuid))
{
    GtkWidget* view = GTK_WIDGET (webView->GetView ());
    // A null window, or one that is no GtkBin, leaves the container null, and the view then gets
    // no parent.
    GtkWidget* container = (window != nullptr && GTK_IS_BIN (window)) ? gtk_bin_get_child (GTK_BIN (window)) : nullptr;
    if (container != nullptr && GTK_IS_CONTAINER (container)) {
        // The container holds one child: the page.
        if (GTK_IS_BIN (container)) {
            // A GtkBin refuses a second child, so the new view would not appear if the old one
            // stayed.
            GtkWidget* previous = gtk_bin_get_child (GTK_BIN (container));
            if (previous != nullptr)
                gtk_container_remove (GTK_CONTAINER (container), previous);
        }
        gtk_container_add (GTK_CONTAINER (container), view);
    }
    // GTK widgets start hidden; the focus lets the page take keys without a click.
    gtk_widget_show (view);
    gtk_widget_grab_focus (view);
}

BrowserWindowController::~BrowserWindowController ()
{
    // Read before Retire, after which the controller is not touched here again.
    WebKitWebView* view = webView->GetView ();
    webView->Retire ();
    GtkWidget* parent = gtk_widget_get_parent (GTK_WIDGET (view));
    // Removal drops the container's reference; the one released last keeps the view valid until it
    // is out of the window.
    if (parent != nullptr)
        gtk_container_remove (GTK_CONTAINER (parent), GTK_WIDGET (view));
    g_object_unref (view);
}

BrowserWrapper::BrowserWrapper ()
    : cell (new BrowserWindowController* (nullptr))
{
}

BrowserWrapper::~BrowserWrapper ()
{
    // Close reads and writes the cell, so the cell can be freed only afterwards.
    Close ();
    delete cell;
}

void BrowserWrapper::LoadUrl (void* window, const GS::UniString& dlgGuid)
{
    LoadUrl (window, dlgGuid, GS::UniString (DefaultAddress));
}

void BrowserWrapper::LoadUrl (void* window, const GS::UniString& dlgGuid, const GS::UniString& url)
{
    LoadUrl (window, dlgGuid, url, GS::UniString (), GS::UniString ());
}

void BrowserWrapper::LoadUrl (void* window, const GS::UniString& dlgGuid, const GS::UniString& url,
                              const GS::UniString& header, const GS::UniString& postData)
{
    // The old view leaves the window before the new one looks for its place there.
    Close ();
    *cell = new BrowserWindowController (window, dlgGuid.ToUTF8 ());
    WebViewController& webView = (*cell)->GetWebView ();
    // Set before the load starts, so an early failure is heard too. The lambda reads loadFailed
    // when it runs, so a handler set after LoadUrl still counts.
    webView.SetLoadFailedHandler ([this] (const std::string& reason) {
        if (loadFailed)
            loadFailed (reason);
    });
    webView.LoadUrl (url.ToUTF8 (), header.ToUTF8 (), postData.ToUTF8 ());
}

void BrowserWrapper::Close ()
{
    // The cell is emptied before the delete, so a call that comes back in meanwhile finds no page,
    // and a nested Close deletes nothing.
    BrowserWindowController* controller = *cell;
    *cell = nullptr;
    delete controller;
}

void BrowserWrapper::Reload () const
{
    if (*cell != nullptr)
        (*cell)->GetWebView ().Reload ();
}

void BrowserWrapper::ExecuteCadMessage (const CadRequest& request) const
{
    if (*cell != nullptr)
        (*cell)->GetWebView ().ExecuteCadMessage (request);
}

bool BrowserWrapper::ActiveElementIsInput () const
{
    return *cell != nullptr && (*cell)->GetWebView ().ActiveElementIsInput ();
}

bool BrowserWrapper::IsConnected () const
{
    return *cell != nullptr;
}

void BrowserWrapper::SetLoadFailedHandler (LoadFailedHandler handler)
{
    loadFailed = std::move (handler);
}

int BrowserWrapper::LiveViewCount ()
{
    return WebViewController::LiveViewCount ();
}

void BrowserWrapper::Unload ()
{
    // The wait comes before the web context is released, so scripts get their chance to finish
    // first.
    if (!WebViewController::AwaitScripts (WebViewController::EvaluationLimitMs))
        KeepCodeLoaded ();
    WebContext::Release ();
}

bool BrowserWrapper::AllowCertificateForHost (const std::string& pemFile, const std::string& host, std::string& error)
{
    return WebContext::AllowCertificateForHost (pemFile, host, error);
}

} // namespace vemrox
