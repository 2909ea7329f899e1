// The push channel of a modeless page: requests from the add-on to the open page.
#pragma once

#include "CadRequest.hpp"
#include "GSRoot.hpp"

namespace vemrox {

class BrowserWrapper;

class PipeClient {
public:
    PipeClient (const GS::Guid& dlgGuid, const GS::UniString& bridgeName, BrowserWrapper* wrapper, bool browserDebug)
        : dlgGuid (dlgGuid), bridgeName (bridgeName), wrapper (wrapper), browserDebug (browserDebug)
    {
    }

    const GS::Guid& GetDlgGuid () const { return dlgGuid; }
    const GS::UniString& GetBridgeName () const { return bridgeName; }
    bool IsBrowserDebug () const { return browserDebug; }
    // Runs the request on the page's view at once; nothing without a view holder.
    void SendRequest (const CadRequest& request) const;

private:
    GS::Guid dlgGuid;
    GS::UniString bridgeName;
    BrowserWrapper* wrapper;
    bool browserDebug;
};

} // namespace vemrox
