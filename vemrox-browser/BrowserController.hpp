// The page controller of one page instance: makes the dialog that shows the page,
// connects the web view to it, and answers the page's requests.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "BrowserOptions.hpp"
#include "BrowserWrapper.hpp"
#include "GSRoot.hpp"

namespace vemrox {

class BrowserDlgBase;
class PipeClient;

class BrowserController {
public:
    explicit BrowserController (const BrowserOptions& options);
    ~BrowserController ();

    // 0 once the page was shown (for a modal page: after its dialog closed), else a host
    // error code; the reason is kept (GetFailure).
    GSErrCode Show (const GS::UniString& url);
    void Hide ();
    void Close ();
    BrowserDlgBase* ConnectDlg ();
    void Reload ();
    void LoadUrl (const GS::UniString& url);
    GSErrCode DeleteCache ();
    GS::UniString GetGeneratedCacheFolder () const;

    const BrowserOptions& GetOptions () const { return options; }
    BrowserDlgBase* GetBrowserDialog () const;
    PipeClient* GetPipeClient () const { return pipeClient; }
    const GS::UniString& GetGeneratedBridgeName () const { return generatedBridgeName; }
    // Why the last Show failed; empty when it did not.
    const std::string& GetFailure () const { return failure; }

    // The request path: the web view hands in a page's request text and gets the reply.
    static std::string HiJackedMac (const char* dlgGuid, const char* requestText);
    static std::string CommandFunc (const GS::Guid& dlgGuid, const std::string& id, const BrowserOptions* options,
                                    const rapidjson::Document& request, PipeClient* pipeClient);
    static std::string ErrorFunc (const GS::Guid& dlgGuid, const std::string& id, const BrowserOptions* options,
                                  const std::string& errorText);

private:
    BrowserOptions options;
    GS::UniString url;
    GS::UniString generatedBridgeName;
    BrowserWrapper wrapper;
    PipeClient* pipeClient = nullptr;
    std::string failure;
};

} // namespace vemrox
