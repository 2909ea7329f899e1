#include "Services/OpenPages.hpp"

#include <exception>

#include "Browser.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "utils/Utf8Text.hpp"

namespace vemrox {

const GS::Guid roofTilingGuid ("3AD6D645-AB6A-49D6-A358-E6614BE790F4");
const GS::Guid accessoriesGuid ("52DC88B1-6BA2-4FA6-A02B-771545FCDC14");
bool debugMode = false;

namespace {

constexpr const char* BridgeName = "ArdenoBridgeName";

short tilePageType = 0;
short accessoryPageType = 0;

} // namespace

GSErrCode DoOpenBrowser (short type)
{
    try {
        const bool tiles = type == TilePage;
        const GS::Guid& dlgGuid = tiles ? roofTilingGuid : accessoriesGuid;
        if (!Browser::HasInstance (dlgGuid))
            Browser::CreateInstance (BrowserOptions (BrowserDialogType::Modal, tiles ? TilePageDialogId : AccessoryPageDialogId,
                                                     dlgGuid, vemrox::FromUTF8 (BridgeName), debugMode));
        // The delete page is every type but the other two.
        const short pageType = tiles || type == PlaceAccessoriesPage ? type : DeleteAccessoriesPage;
        (tiles ? tilePageType : accessoryPageType) = pageType;
        if (Browser* instance = Browser::GetInstance (dlgGuid))
            instance->Show (GS::UniString ());
    } catch (const std::exception& e) {
        GiveMessage ((std::string ("Fatal error: ") + e.what ()).c_str (), true);
        return APIERR_GENERAL;
    } catch (...) {
        GiveMessage ("Unknown Fatal error", true);
        return APIERR_GENERAL;
    }
    return NoError;
}

short OpenedPageType (const GS::Guid& dlgGuid)
{
    if (dlgGuid == roofTilingGuid)
        return tilePageType;
    if (dlgGuid == accessoriesGuid)
        return accessoryPageType;
    return 0;
}

GS::UniString GetCachePath ()
{
    return GS::UniString ();
}

} // namespace vemrox
