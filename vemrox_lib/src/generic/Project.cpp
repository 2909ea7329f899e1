/*
 * Reads project data, view options and preferences from the host into records the caller supplies,
 * and registers the add-on's module data. References become pointers on the way, and no state is
 * kept here.
 */
#include "generic/Project.hpp"

namespace vemrox {
namespace Project {

GSErrCode GetAutoText (GS::Array<API_AutoText>& autoTexts, API_AutotextDbTypeID dbType)
{
    return ACAPI_AutoText_GetAutoTexts (&autoTexts, dbType);
}

namespace ProjectInfo {

GSErrCode Get (API_ProjectInfo& projectInfo)
{
    return ACAPI_ProjectOperation_Project (&projectInfo);
}

GSErrCode GetPlaceSet (API_PlaceInfo& placeInfo)
{
    return ACAPI_GeoLocation_GetPlaceSets (&placeInfo);
}

} // namespace ProjectInfo

namespace ViewOptions {

GSErrCode Get (API_ViewOptions& viewOptions)
{
    // The null tells the host that the view type is not wanted; the other form asks for it as
    // well.
    return ACAPI_Navigator_GetViewOptions (&viewOptions, nullptr);
}

GSErrCode Get (API_ViewOptions& viewOptions, short& viewType)
{
    return ACAPI_Navigator_GetViewOptions (&viewOptions, &viewType);
}

GSErrCode Set (const API_ViewOptions& viewOptions)
{
    return ACAPI_Navigator_ChangeViewOptions (&viewOptions, nullptr);
}

GSErrCode Set (const API_ViewOptions& viewOptions, short& viewType)
{
    return ACAPI_Navigator_ChangeViewOptions (&viewOptions, &viewType);
}

} // namespace ViewOptions

namespace Preferences {

// prefs is untyped, so the compiler cannot check it. It must point to the record that belongs to
// prefsType, or the host writes past the end of a smaller one.
GSErrCode Get (void* prefs, API_PrefsTypeID prefsType)
{
    return ACAPI_ProjectSetting_GetPreferences (prefs, prefsType);
}

GSErrCode GetWorkingUnitPreferences (API_WorkingUnitPrefs& prefs)
{
    // Record and type id are fixed together here, so the two cannot be mismatched.
    return ACAPI_ProjectSetting_GetPreferences (&prefs, APIPrefs_WorkingUnitsID);
}

} // namespace Preferences

namespace ModulData {

GSErrCode Register ()
{
    return ACAPI_AddOnIntegration_RegisterModulDataHandler ();
}

GSErrCode InstallMergeHandler (APIModulDataMergeHandlerProc* mergeHandlerProc)
{
    return ACAPI_AddOnIntegration_InstallModulDataMergeHandler (mergeHandlerProc);
}

} // namespace ModulData

} // namespace Project
} // namespace vemrox
