// The add-on's entry points and its menu commands.
#include "Ardeno.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "AnalyticsService.hpp"
#include "Browser.hpp"
#include "BrowserObservers.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "RoofPlanes.hpp"
#include "RoofTiling.hpp"
#include "Sections.hpp"
#include "Services/Accessories.hpp"
#include "Services/CutLoss.hpp"
#include "Services/ElementEvents.hpp"
#include "Services/OpenPages.hpp"
#include "generic/Grouping.hpp"
#include "generic/Interface.hpp"
#include "generic/Notification.hpp"
#include "generic/Selection.hpp"
#include "libpart/LibraryPart.hpp"
#include "platform/DefaultBrowser.hpp"
#include "utils/HttpsRequest.hpp"
#include "utils/Updater.hpp"
#include "utils/Utf8Text.hpp"

bool firstCall = true;
Int64 globalIndex = 0;
double limitAngle = 0.0;
bool initTileWebDialog = true;
bool initAccWebDialog = true;

namespace {

bool ArdenoUpdateChecked = false;

constexpr const char* ObjectLibraryFile = "Ardeno.lib";
constexpr const char* UpdateHostVariable = "ARDENO_UPDATE_HOST";
constexpr const char* UpdatePathAndQuery = "/vemrox_update/vemrox_update.php?id=ardeno";

// Items of the string lists that the shell shows.
constexpr short ReviewPendingItem = 39;        // list 130
constexpr short LibraryLoadFailedItem = 9;     // list 133
constexpr short NoSingleTileObjectItem = 10;   // list 133
constexpr short SuspendGroupsFailedItem = 18;  // list 133
constexpr short UpdateTitleItem = 1;           // list 134
constexpr short UpdateTextItem = 2;
constexpr short UpdateDownloadItem = 3;
constexpr short UpdateLaterItem = 4;

constexpr double DegreesPerRadian = 57.29577951308232;
// The smallest level angle of a multi-plane roof starts above any real slope.
constexpr double NoLevelAngle = 2.0;

struct MenuCommand {
    short menuResID;
    short promptResID;
    GSFlags flags;
};

// In the order the host shows them.
const MenuCommand menuCommands[] = {
    {PlaceTilesMenuId, PlaceTilesPromptId, MenuFlag_Default},
    {EditTilesMenuId, EditTilesPromptId, MenuFlag_Default},
    {PlaceAccessoriesMenuId, PlaceAccessoriesPromptId, MenuFlag_Default},
    {DeleteAccessoriesMenuId, DeleteAccessoriesPromptId, MenuFlag_Default},
    {CutLossMenuId, CutLossPromptId, MenuFlag_SeparatorBefore},
};

void SendUsageEvent (const char* eventName)
{
    AnalyticsService::GetInstance ()->AnalyticsSender ().SendToServer (vemrox::FromUTF8 (eventName), false, false, false, false);
}

// Place or delete accessories on the one selected tile object, with groups suspended.
void AccessoryCommand (short pageType, const char* eventName)
{
    if (!ProperSelection ())
        return;
    SendUsageEvent (eventName);

    bool wasSuspended = false;
    vemrox::Grouping::IsSuspended (wasSuspended);
    if (!wasSuspended && vemrox::Grouping::Suspend (true) != NoError) {
        GiveMessage (strres (ErrorsStrListId, SuspendGroupsFailedItem), true);
        return;
    }
    if (!ProperSelection ())
        GiveMessage (strres (ErrorsStrListId, NoSingleTileObjectItem), true);
    else if (GetAccessoriesParams ())
        vemrox::DoOpenBrowser (pageType);
    if (!wasSuspended)
        vemrox::Grouping::Suspend (false);
}

} // namespace

API_AddonType CheckEnvironment (API_EnvirParams* envir)
{
    RSGetIndString (&envir->addOnInfo.name, AddOnInfoStrListId, 1, ACAPI_GetOwnResModule ());
    RSGetIndString (&envir->addOnInfo.description, AddOnInfoStrListId, 2, ACAPI_GetOwnResModule ());
    vemrox::Browser::ClearCacheOnInit (vemrox::GetCachePath ());
    return APIAddon_Preload;
}

GSErrCode RegisterInterface ()
{
    for (const MenuCommand& command : menuCommands) {
        GSErrCode err = vemrox::Interface::RegisterMenu (command.menuResID, command.promptResID, MenuCode_UserDef, command.flags);
        if (err != NoError)
            return err;
    }
    GSErrCode err = vemrox::LibraryPart::RegisterBuiltInLibrary ();
    AnalyticsService::GetInstance ()->AnalyticsSender () =
        vemrox::analytics::AnalyticsSender (AnalyticsProductId, AnalyticsProductVersion);
    return err;
}

GSErrCode Initialize ()
{
    firstCall = true;
    globalIndex = 0;
    SetAddOnInfo (ObjectLibraryFile);
    RoofConstruct ();
    SectionConstruct (&wallSections);
    SectionConstruct (&hatchSections);

    for (short menuResID : {PlaceTilesMenuId, EditTilesMenuId, PlaceAccessoriesMenuId, DeleteAccessoriesMenuId, CutLossMenuId}) {
        GSErrCode err = vemrox::Interface::InstallMenuHandler (menuResID, CommandHandler);
        if (err != NoError)
            return err;
    }
    initAccWebDialog = initTileWebDialog = true;

    // Observing is wanted but not vital: the commands work without it.
    vemrox::Notification::CatchElementChange (ElementEventHandler);
    for (API_ElemTypeID typeID : {API_RoofID, API_ObjectID, API_SkylightID}) {
        API_ToolBoxItem item {};
        item.type = API_ElemType (typeID, APIVarId_Generic);
        vemrox::Notification::CatchNewElement (&item, ElementEventHandler);
    }
    return vemrox::Notification::CatchSelectionChange (SelectionChangeHandler);
}

GSErrCode FreeData ()
{
    // Nothing may push to a page while it goes: the timer stops, the handlers go and the
    // channels are freed first. The pages go while the host and the toolkit are still there.
    vemrox::BrowserObservers::Shutdown ();
    vemrox::Browser::CloseAll ();
    vemrox::Browser::FreeAll ();
    RoofDestruct ();
    SectionDestruct (&wallSections);
    SectionDestruct (&hatchSections);
    FreeDummies ();
    return NoError;
}

GSErrCode CommandHandler (const API_MenuParams* menuParams)
{
    DGResetDialogRectangles ();

    if (dummy_veglegesites_folyamatban) {
        ACAPI_WriteReport (vemrox::FromUTF8 (strres (MessagesStrListId, ReviewPendingItem)), true);
        return NoError;
    }

    GSErrCode err = RoofTiling::LoadAddOnLibrary ();
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, LibraryLoadFailedItem), err, true);
        return err;
    }

    if (firstCall) {
        Do_SearchUpdate ();
        firstCall = false;
    }

    // What the command itself changes is not re-fitted.
    RefitBlocker ownChanges;
    const short menuResID = menuParams != nullptr ? menuParams->menuItemRef.menuResID : 0;
    switch (menuResID) {
        case PlaceTilesMenuId:
        case EditTilesMenuId:
            SendUsageEvent (menuResID == PlaceTilesMenuId ? "PlaceTiles" : "EditTiles");
            limitAngle = getRoofAngles ();
            vemrox::DoOpenBrowser (vemrox::TilePage);
            break;
        case PlaceAccessoriesMenuId:
            AccessoryCommand (vemrox::PlaceAccessoriesPage, "PlaceAccessories");
            break;
        case DeleteAccessoriesMenuId:
            AccessoryCommand (vemrox::DeleteAccessoriesPage, "DeleteAccessories");
            break;
        case CutLossMenuId:
            SendUsageEvent ("SetCutLoss");
            CutLoss ();
            break;
        default:
            break;
    }
    return NoError;
}

namespace {

// Slope of a roof record in degrees. A multi-plane roof without levels keeps the
// starting value of 2 rad (114.59... degrees), above any real slope.
double RoofSlopeDegrees (const API_RoofType& roof)
{
    if (roof.roofClass == API_PolyRoofID) {
        double smallest = NoLevelAngle;
        const Int32 levels = std::max<Int32> (0, std::min<Int32> (roof.u.polyRoof.levelNum, API_MaxRoofLevels));
        for (Int32 i = 0; i < levels; ++i)
            smallest = std::min (smallest, roof.u.polyRoof.levelData[i].levelAngle);
        return smallest * DegreesPerRadian;
    }
    return roof.u.planeRoof.angle * DegreesPerRadian;
}

} // namespace

// A tiling run is selected as roofs plus the walls and fills they meet, in any
// order: the last selected roof decides, not the last selected element.
double getRoofAngles ()
{
    GS::Array<API_Neig> selNeigs;
    const GSErrCode err = vemrox::Selection::GetEditable (selNeigs);
    // An unreadable selection gives no angle rather than the error code as one.
    if (err != NoError && err != APIERR_NOSEL)
        return -1.0;
    if (selNeigs.IsEmpty ())
        return -1.0;

    GS::Array<API_Guid> roofGuids;
    ACAPI_Element_GetElemList (API_ElemType (API_RoofID, APIVarId_Generic), &roofGuids, APIFilt_In3D, APINULLGuid);
    for (GS::UIndex i = selNeigs.GetSize (); i-- > 0;) {
        const API_Guid& guid = selNeigs[i].guid;
        if (!roofGuids.Contains (guid) || !ACAPI_Element_Filter (guid, APIFilt_IsEditable, APIVarId_Generic, APINULLGuid))
            continue;
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof (element));
        element.header.guid = guid;
        if (ACAPI_Element_Get (&element, 0) != NoError)
            continue;
        return RoofSlopeDegrees (element.roof);
    }
    return -1.0;
}

GSErrCode Do_SearchUpdate ()
{
    if (!ArdenoUpdateChecked) {
        // Only the host part may be overridden; an invalid override asks nobody.
        std::string host;
        std::pair<bool, std::string> update (false, std::string ());
        if (vemrox::ServiceHost (UpdateHostVariable, ARDENO_UPDATE_HOST, host)) {
            vemrox::Updater& updater = vemrox::Updater::instance ();
            updater.Setup ("https://" + host + UpdatePathAndQuery, "...", InstalledMajor, InstalledMinor, InstalledPatch);
            update = updater.CheckUpdate ();
        }
        // Without an address there is nothing the prompt could open.
        if (update.first && !update.second.empty ()) {
            short answer = DGAlert (DG_INFORMATION, vemrox::FromUTF8 (strres (UpdateStrListId, UpdateTitleItem)),
                                    vemrox::FromUTF8 (strres (UpdateStrListId, UpdateTextItem)), GS::UniString (),
                                    vemrox::FromUTF8 (strres (UpdateStrListId, UpdateDownloadItem)),
                                    vemrox::FromUTF8 (strres (UpdateStrListId, UpdateLaterItem)), GS::UniString ());
            if (answer == 1)
                vemrox::OpenBrowser (vemrox::FromUTF8 (update.second));
        }
        ArdenoUpdateChecked = true;
    }
    ACAPI_KeepInMemory (true);
    return NoError;
}

void ResetUpdateCheckForTest ()
{
    ArdenoUpdateChecked = false;
}
