// Project information, view options, preferences and add-on data kept in the project.
// Each returns the host's error code unchanged.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Project {

GSErrCode GetAutoText (GS::Array<API_AutoText>& autoTexts, API_AutotextDbTypeID dbType = APIAutoText_All);

namespace ProjectInfo {
GSErrCode Get (API_ProjectInfo& projectInfo);
GSErrCode GetPlaceSet (API_PlaceInfo& placeInfo);
} // namespace ProjectInfo

namespace ViewOptions {
GSErrCode Get (API_ViewOptions& viewOptions);
GSErrCode Get (API_ViewOptions& viewOptions, short& viewType);
GSErrCode Set (const API_ViewOptions& viewOptions);
GSErrCode Set (const API_ViewOptions& viewOptions, short& viewType);
} // namespace ViewOptions

namespace Preferences {
// prefs is the record of the kind that prefsType names.
GSErrCode Get (void* prefs, API_PrefsTypeID prefsType);
GSErrCode GetWorkingUnitPreferences (API_WorkingUnitPrefs& prefs);
} // namespace Preferences

namespace ModulData {
GSErrCode Register ();
GSErrCode InstallMergeHandler (APIModulDataMergeHandlerProc* mergeHandlerProc);
} // namespace ModulData

} // namespace Project
} // namespace vemrox
