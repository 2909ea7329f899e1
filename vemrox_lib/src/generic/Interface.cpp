/*
 * Hands menu, user input, highlight and dialog calls to the host and returns its error code as it
 * came. Nothing is kept between calls, so the records, texts and callbacks belong to the caller.
 * The one place with work of its own is the ShowObjectSettings family, where the forms with a type
 * build a fresh record before the dialog opens and leave the result in that record.
 */
#include "generic/Interface.hpp"

#include <cstdio>
#include <cstring>

#include "generic/GenericHelpers.hpp"
#include "utils/Utf8Text.hpp"

namespace vemrox {
namespace Interface {

GSErrCode RegisterMenu (short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags)
{
    return ACAPI_MenuItem_RegisterMenu (menuStrResID, promptStrResID, menuPosCode, menuFlags);
}

// menuStrResID must be the one given to RegisterMenu, because it is what ties the handler to the
// menu command.
GSErrCode InstallMenuHandler (short menuStrResID, APIMenuCommandProc handlerProc)
{
    return ACAPI_MenuItem_InstallMenuHandler (menuStrResID, handlerProc);
}

GSErrCode GetMenuItemText (const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText)
{
    return ACAPI_MenuItem_GetMenuItemText (menuItemRef, itemText, itemUniText);
}

GSErrCode SetMenuItemText (const API_MenuItemRef* menuItemRef, const char* itemText, const GS::UniString* itemUniText)
{
    return ACAPI_MenuItem_SetMenuItemText (menuItemRef, itemText, itemUniText);
}

GSErrCode AddMenuItemText (const API_MenuItemRef* menuItemRef, const char* itemText, const GS::UniString* itemUniText)
{
    return ACAPI_MenuItem_AddMenuItemText (menuItemRef, itemText, itemUniText);
}

GSErrCode GetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, GS::UniString* itemText)
{
    return ACAPI_MenuItem_GetMenuItemFlags (menuItemRef, itemFlags, itemText);
}

// itemFlags is an input here although it is not const. The host takes the whole word, so to change
// one flag read the word with GetMenuItemFlags, change the bit and pass the result; a word built
// from nothing would drop the other flags.
GSErrCode SetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, const GS::UniString* itemText)
{
    return ACAPI_MenuItem_SetMenuItemFlags (menuItemRef, itemFlags, itemText);
}

// pointInfo works both ways: it carries the prompt in and the clicked point out, so fill it before
// the call and read it only after NoError.
GSErrCode GetPoint (API_GetPointType* pointInfo, RubberLineInfoProc rubberLineInfoProc, Get3DComponentProc get3DComponentProc)
{
    return ACAPI_UserInput_GetPoint (pointInfo, rubberLineInfoProc, get3DComponentProc);
}

GSErrCode GetLine (API_GetLineType* lineInfo, RubberLineInfoProc rubberLineInfoProc)
{
    return ACAPI_UserInput_GetLine (lineInfo, rubberLineInfoProc);
}

GSErrCode GetArc (API_GetArcType* arcInfo, RubberLineInfoProc rubberLineInfoProc)
{
    return ACAPI_UserInput_GetArc (arcInfo, rubberLineInfoProc);
}

GSErrCode GetPoly (API_GetPolyType* polyInfo, const API_RubberPolyCallbacks* callbacks)
{
    return ACAPI_UserInput_GetPoly (polyInfo, callbacks);
}

GSErrCode CancelUserInput ()
{
    return ACAPI_UserInput_CancelUserInput ();
}

GSErrCode CompleteUserInput ()
{
    return ACAPI_UserInput_CompleteUserInput ();
}

GSErrCode DrawRubberLine (const API_RubberLineType* rubberLine)
{
    return ACAPI_UserInput_DrawRubberLine (rubberLine);
}

GSErrCode DrawRubberArc (const API_RubberArcType* rubberArc)
{
    return ACAPI_UserInput_DrawRubberArc (rubberArc);
}

GSErrCode InitNeigFilter (API_NeigFilter neigFilter, API_InitNeigFilterID filterID)
{
    return ACAPI_UserInput_InitNeigFilter (neigFilter, filterID);
}

GSErrCode SetNeigFilter (API_NeigFilter neigFilter, API_NeigID neigID)
{
    return ACAPI_UserInput_SetNeigFilter (neigFilter, neigID);
}

GSErrCode ClearElementHighlight ()
{
    return ACAPI_UserInput_ClearElementHighlight ();
}

GSErrCode SetElementHighlight (const GS::HashTable<API_Guid, API_RGBAColor>& highlightedElems, const bool* wireframe3D,
                               const API_RGBAColor* nonHighlightedColor)
{
    // Both option pointers go on as they are, so a null reaches the host as null and no default is
    // put in here.
    return ACAPI_UserInput_SetElementHighlight (highlightedElems, wireframe3D, nonHighlightedColor);
}

GSErrCode ShowObjectSettings (API_ObjectSettingsPars& objectSettingsPars)
{
    // The record goes to the host just as the caller filled it. Unlike the forms with a type,
    // nothing is cleared, so it must be fully set up before the call.
    return ACAPI_Dialog_ObjectSettings (&objectSettingsPars);
}

GSErrCode ShowObjectSettings (API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID)
{
    // Whatever the caller had in the record is lost here. Without the clearing, leftovers of an
    // earlier use would go into the dialog as settings.
    std::memset (static_cast<void*> (&objectSettingsPars), 0, sizeof (objectSettingsPars));
    // Has to follow the memset, which would otherwise wipe the type again.
    SetTypeId (objectSettingsPars, typeID);
    return ACAPI_Dialog_ObjectSettings (&objectSettingsPars);
}

GSErrCode ShowObjectSettings (API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID, const char* subtypeID)
{
    std::memset (static_cast<void*> (&objectSettingsPars), 0, sizeof (objectSettingsPars));
    SetTypeId (objectSettingsPars, typeID);
    // The size passed is that of the field itself, which holds only while subtypeID is an array
    // inside the record; for a pointer sizeof would give the pointer's size.
    CopyUTF8 (objectSettingsPars.subtypeID, sizeof (objectSettingsPars.subtypeID), subtypeID);
    return ACAPI_Dialog_ObjectSettings (&objectSettingsPars);
}

GSErrCode ShowObjectSettings (API_ElemTypeID typeID, const char* subtypeID)
{
    API_ObjectSettingsPars objectSettingsPars;
    // The local record is not initialised, which is fine because the form called here clears it
    // before anything reads it. The record ends with this function, so only the error code gets
    // out.
    return ShowObjectSettings (objectSettingsPars, typeID, subtypeID);
}

GSErrCode SettingsDialog (const API_ToolBoxItem& toolBoxItem, const API_Guid& elemGuid)
{
    return ACAPI_Dialog_SettingsDialog (&toolBoxItem, &elemGuid);
}

GSErrCode SetUserControlCallback (API_UCCallbackType* ucCallbackInfo)
{
    return ACAPI_Dialog_SetUserControlCallback (ucCallbackInfo);
}

GSErrCode CreateAttributePicker (const API_AttributePickerParams& pickerParams, std::unique_ptr<API_AttributePicker>& picker)
{
    // The picker comes back in the caller's unique_ptr, so the caller owns it and decides how long
    // it lives.
    return ACAPI_Dialog_CreateAttributePicker (pickerParams, picker);
}

} // namespace Interface
} // namespace vemrox
