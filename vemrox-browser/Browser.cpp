#include "Browser.hpp"

#include <cstring>

namespace vemrox {

namespace {

struct GuidLess {
    bool operator() (const GS::Guid& a, const GS::Guid& b) const
    {
        return std::memcmp (a.bytes, b.bytes, sizeof (a.bytes)) < 0;
    }
};

// Instances live until the add-on is unloaded.
std::map<GS::Guid, std::unique_ptr<Browser>, GuidLess>& Instances ()
{
    static std::map<GS::Guid, std::unique_ptr<Browser>, GuidLess> instances;
    return instances;
}

} // namespace

BrowserOptions::BrowserOptions (BrowserDialogType dialogType, short dlgResourceId, const GS::Guid& dlgGuid,
                                const GS::UniString& bridgeName, bool browserDebug)
    : dialogType (dialogType), dlgResourceId (dlgResourceId), dlgIconId (0), dlgGuid (dlgGuid),
      bridgeName (bridgeName), browserDebug (browserDebug)
{
}

Int32 DialogRefId (const GS::Guid& dlgGuid)
{
    UInt32 sum = 0;
    for (int word = 0; word < 4; ++word) {
        const UInt8* b = dlgGuid.bytes + 4 * word;
        sum += UInt32 (b[0]) | UInt32 (b[1]) << 8 | UInt32 (b[2]) << 16 | UInt32 (b[3]) << 24;
    }
    return Int32 (sum);
}

void Browser::CreateInstance (const BrowserOptions& options)
{
    auto& instances = Instances ();
    if (instances.find (options.GetDlgGuid ()) == instances.end ())
        instances.emplace (options.GetDlgGuid (), std::make_unique<Browser> (options));
}

Browser* Browser::GetInstance (const GS::Guid& dlgGuid)
{
    auto& instances = Instances ();
    auto it = instances.find (dlgGuid);
    return it == instances.end () ? nullptr : it->second.get ();
}

bool Browser::HasInstance (const GS::Guid& dlgGuid)
{
    const Browser* instance = GetInstance (dlgGuid);
    return instance != nullptr && instance->shown;
}

GSErrCode Browser::Show (const GS::UniString& pageUrl)
{
    url = pageUrl;
    shown = true;
    return NoError;
}

void Browser::Hide ()
{
    shown = false;
}

void Browser::Close ()
{
    shown = false;
}

void Browser::ClearCacheOnInit ()
{
}

void Browser::ClearCacheOnInit (const GS::UniString&)
{
}

} // namespace vemrox
