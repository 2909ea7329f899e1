// The push channel of a modeless page: requests from the add-on to the open page.
#pragma once

#include <functional>

#include "ACAPinc.h"
#include "CadRequest.hpp"
#include "GSRoot.hpp"
#include "attributes/AttributeIconRequests.hpp"

namespace vemrox {

class BrowserWrapper;

class PipeClient {
public:
    // Per attribute type the page asked for, the icon sizes it wants (possibly none).
    typedef GS::HashTable<API_AttrTypeID, GS::Array<Attribute::AttributeIconProp>> IconsTable;

    PipeClient (const GS::Guid& dlgGuid, const GS::UniString& bridgeName, BrowserWrapper* wrapper, bool browserDebug)
        : dlgGuid (dlgGuid), bridgeName (bridgeName), wrapper (wrapper), browserDebug (browserDebug)
    {
    }

    const GS::Guid& GetDlgGuid () const { return dlgGuid; }
    const GS::UniString& GetBridgeName () const { return bridgeName; }
    bool IsBrowserDebug () const { return browserDebug; }
    // The page watches the type, without icons; a later call replaces the earlier one.
    void SetIconsTable (API_AttrTypeID type);
    // The page watches the type with these icon sizes.
    void SetIconsTable (API_AttrTypeID type, const GS::Array<Attribute::AttributeIconProp>& requests);
    const IconsTable& GetAttrIconsTable () const { return iconsTable; }
    // Runs the request on the page's view at once; nothing without a view holder or
    // while the page has no live view.
    void SendRequest (const CadRequest& request) const;

    // Tests: sees every request sent to a channel, before the view gets it (or not);
    // an empty tap removes it. Returns the tap that was in place.
    typedef std::function<void (const PipeClient& channel, const CadRequest& request)> RequestTap;
    static RequestTap SetRequestTap (RequestTap tap);

private:
    GS::Guid dlgGuid;
    GS::UniString bridgeName;
    BrowserWrapper* wrapper;
    bool browserDebug;
    IconsTable iconsTable;
};

} // namespace vemrox
