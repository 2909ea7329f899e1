// Menus, the host's settings dialogs and user input: thin wrappers that hand their
// arguments to the host and its error code back.
#pragma once

#include <memory>
#include "ACAPinc.h"

namespace vemrox {
namespace Interface {

// Menus: each command is item 1 of its own menu string resource.
GSErrCode RegisterMenu (short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags);
GSErrCode InstallMenuHandler (short menuStrResID, APIMenuCommandProc handlerProc);
GSErrCode GetMenuItemText (const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText);
GSErrCode SetMenuItemText (const API_MenuItemRef* menuItemRef, const char* itemText, const GS::UniString* itemUniText);
GSErrCode AddMenuItemText (const API_MenuItemRef* menuItemRef, const char* itemText, const GS::UniString* itemUniText);
// The flags word comes back as the host keeps it (API_MenuItemDisabled, API_MenuItemChecked ...).
GSErrCode GetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, GS::UniString* itemText = nullptr);
GSErrCode SetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, const GS::UniString* itemText = nullptr);

// User input; a callback may be null. The clicked points come back in the records.
GSErrCode GetPoint (API_GetPointType* pointInfo, RubberLineInfoProc rubberLineInfoProc = nullptr,
                    Get3DComponentProc get3DComponentProc = nullptr);
GSErrCode GetLine (API_GetLineType* lineInfo, RubberLineInfoProc rubberLineInfoProc = nullptr);
GSErrCode GetArc (API_GetArcType* arcInfo, RubberLineInfoProc rubberLineInfoProc = nullptr);
GSErrCode GetPoly (API_GetPolyType* polyInfo, const API_RubberPolyCallbacks* callbacks);
GSErrCode CancelUserInput ();
GSErrCode CompleteUserInput ();
GSErrCode DrawRubberLine (const API_RubberLineType* rubberLine);
GSErrCode DrawRubberArc (const API_RubberArcType* rubberArc);
GSErrCode InitNeigFilter (API_NeigFilter neigFilter, API_InitNeigFilterID filterID);
GSErrCode SetNeigFilter (API_NeigFilter neigFilter, API_NeigID neigID);
GSErrCode ClearElementHighlight ();
// A null pointer leaves that option to the host.
GSErrCode SetElementHighlight (const GS::HashTable<API_Guid, API_RGBAColor>& highlightedElems,
                               const bool* wireframe3D = nullptr, const API_RGBAColor* nonHighlightedColor = nullptr);

// The host's settings dialogs. The forms with a type start from a cleared record of
// that type (and library part subtype); the caller reads the chosen settings from it.
GSErrCode ShowObjectSettings (API_ObjectSettingsPars& objectSettingsPars);
GSErrCode ShowObjectSettings (API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID);
GSErrCode ShowObjectSettings (API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID, const char* subtypeID);
// Only the host's answer comes back; the chosen settings are dropped.
GSErrCode ShowObjectSettings (API_ElemTypeID typeID, const char* subtypeID);
GSErrCode SettingsDialog (const API_ToolBoxItem& toolBoxItem, const API_Guid& elemGuid);
GSErrCode SetUserControlCallback (API_UCCallbackType* ucCallbackInfo);
GSErrCode CreateAttributePicker (const API_AttributePickerParams& pickerParams, std::unique_ptr<API_AttributePicker>& picker);

} // namespace Interface
} // namespace vemrox
