// The page controller of one page instance: makes the dialog that shows the page,
// connects the web view to it, and answers the page's requests.
#pragma once

#include <memory>
#include <string>

#include "BrowserOptions.hpp"
#include "BrowserWrapper.hpp"
#include "GSRoot.hpp"
#include "PageProtocol.hpp"

namespace DG {
class ModalDialog;
}

namespace vemrox {

class BrowserDlgBase;
class PipeClient;

class BrowserController {
public:
    explicit BrowserController (const BrowserOptions& options);
    ~BrowserController ();
    BrowserController (const BrowserController&) = delete;
    BrowserController& operator= (const BrowserController&) = delete;

    // 0 once the page was shown (for a modal page: after its dialog closed), else a host
    // error code; the reason is kept (GetFailure). A modal dialog is freed here, after
    // its loop has returned.
    GSErrCode Show (const GS::UniString& url);
    void Hide ();
    void Close ();
    BrowserDlgBase* ConnectDlg ();
    void Reload ();
    void LoadUrl (const GS::UniString& url);
    GSErrCode DeleteCache ();
    GS::UniString GetGeneratedCacheFolder () const;

    const BrowserOptions& GetOptions () const { return options; }
    const GS::UniString& GetUrl () const { return url; }
    BrowserDlgBase* GetBrowserDialog () const;
    // The page's channel while the push registry holds it, else null.
    PipeClient* GetPipeClient () const;
    const GS::UniString& GetGeneratedBridgeName () const { return generatedBridgeName; }
    // Why the last Show failed; empty when it did not.
    const std::string& GetFailure () const { return failure; }
    // Whether the page is open: its dialog exists (or, headless, it was shown and not
    // closed or hidden since).
    bool IsOpen () const;

    // The request path: the web view hands in a page's request text and gets the reply.
    static std::string HiJackedMac (const char* dlgGuid, const char* requestText);
    static std::string CommandFunc (const GS::Guid& dlgGuid, const std::string& id, const BrowserOptions* options,
                                    const PageProtocol::Request& request, PipeClient* pipeClient);
    static std::string ErrorFunc (const GS::Guid& dlgGuid, const std::string& id, const BrowserOptions* options,
                                  const std::string& errorText);

    // Pages open without a window when ARDENO_PAGES_HEADLESS is "1", or "without-display"
    // and DISPLAY is empty: for test runs that send page requests themselves.
    static bool HeadlessPages ();

private:
    BrowserDlgBase* CreateDialog ();
    void LoadFailed (const std::string& reason);

    BrowserOptions options;
    GS::UniString url;
    GS::UniString generatedBridgeName;
    BrowserWrapper wrapper;
    // The channel made at the connection, owned by the push registry (which may free it
    // first at unload): reached through GetPipeClient.
    PipeClient* pipeClient = nullptr;
    std::string failure;
    // The modal dialog of the last Show; freed once its loop has returned.
    std::unique_ptr<DG::ModalDialog> modalDialog;
    bool headlessOpen = false;
};

} // namespace vemrox
