// The web view of a page dialog: one WebKitGTK view filling the dialog's window, the
// page's script messages handed to the page controller and the replies handed back.
#pragma once

#include <functional>
#include <string>

#include "CadRequest.hpp"
#include "GSRoot.hpp"

namespace vemrox {

class BrowserWindowController;

class BrowserWrapper {
public:
    // Why the page's main frame could not be shown: the address, then the reason.
    typedef std::function<void (const std::string& reason)> LoadFailedHandler;

    BrowserWrapper ();
    ~BrowserWrapper ();
    BrowserWrapper (const BrowserWrapper&) = delete;
    BrowserWrapper& operator= (const BrowserWrapper&) = delete;

    // A new view fills `window` (a dialog's native window) and loads the address; the
    // view shown before goes. The two-argument form loads "about:blank".
    void LoadUrl (void* window, const GS::UniString& dlgGuid);
    void LoadUrl (void* window, const GS::UniString& dlgGuid, const GS::UniString& url);
    void LoadUrl (void* window, const GS::UniString& dlgGuid, const GS::UniString& url,
                  const GS::UniString& header, const GS::UniString& postData);
    // The view goes (retired until a request of its page that is still running returns).
    void Close ();
    void Reload () const;
    void ExecuteCadMessage (const CadRequest& request) const;
    bool ActiveElementIsInput () const;
    bool IsConnected () const;

    // Called once per load when the main frame fails (load-failed, a TLS error, an HTTP
    // status of 400 or above).
    void SetLoadFailedHandler (LoadFailedHandler handler);

    // Web views alive in the process (tests: 0 once every page is closed).
    static int LiveViewCount ();
    // At unload, once every page is closed: waits (2 s at most) for the answers of scripts
    // still running, so that none comes back into an unloaded add-on (when some are left,
    // the add-on's code stays in memory), then drops the web context (the certificates
    // accepted go with it).
    static void Unload ();
    // Accepts the certificate in the PEM file for that host only; false with the reason.
    static bool AllowCertificateForHost (const std::string& pemFile, const std::string& host, std::string& error);

private:
    BrowserWindowController** cell;
    LoadFailedHandler loadFailed;
};

} // namespace vemrox
