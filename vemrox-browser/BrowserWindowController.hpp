// The web view of a dialog's window: made for the window, it fills the window's content
// container; when it goes, the view leaves the window and is let go.
#pragma once

#include <string>

#include "WebViewController.hpp"

namespace vemrox {

class BrowserWindowController {
public:
    // `window` is the dialog's native window (a GtkWindow holding its content container)
    // or null (the view then stands in no window).
    BrowserWindowController (void* window, const std::string& dlgGuid);
    // The view is retired: it answers nothing more, and a request of its page that still
    // runs keeps it only until the request returns.
    ~BrowserWindowController ();
    BrowserWindowController (const BrowserWindowController&) = delete;
    BrowserWindowController& operator= (const BrowserWindowController&) = delete;

    WebViewController& GetWebView () const { return *webView; }

private:
    WebViewController* webView;
};

} // namespace vemrox
