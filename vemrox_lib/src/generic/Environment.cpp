/*
 * Reads and changes host settings through one host call per function, passing the caller's
 * structures by address. The Get and Change functions come in pairs over the same structure, so a
 * caller can read the current settings, alter a field and send the whole structure back. The one
 * function that builds its own input is the SetToolBoxMode overload taking an element type.
 */
#include "generic/Environment.hpp"

#include <cstring>

#include "generic/GenericHelpers.hpp"

namespace vemrox {
namespace Environment {

GSErrCode GetToolBoxMode (API_ToolBoxItem& toolBoxItem)
{
    return ACAPI_Toolbox_GetToolBoxMode (&toolBoxItem);
}

GSErrCode SetToolBoxMode (const API_ToolBoxItem& toolBoxItem)
{
    return ACAPI_Toolbox_SetToolBoxMode (&toolBoxItem);
}

GSErrCode SetToolBoxMode (API_ElemTypeID typeId)
{
    API_ToolBoxItem item;
    // Zeroing must come before SetTypeId, which writes the type id alone. It gives the variation
    // its value 0 and keeps stack leftovers in the other fields from reaching the host.
    std::memset (static_cast<void*> (&item), 0, sizeof (item));
    SetTypeId (item, typeId);
    return ACAPI_Toolbox_SetToolBoxMode (&item);
}

GSErrCode GetSpecialFolder (API_SpecFolderID specId, IO::Location& location)
{
    // The host wants the folder id by address, so it gets that of the local parameter.
    return ACAPI_ProjectSettings_GetSpecFolder (&specId, &location);
}

GSErrCode Get3DWindowSets (API_3DWindowInfo& windowInfo)
{
    return ACAPI_View_Get3DWindowSets (&windowInfo);
}

GSErrCode Change3DWindowSets (const API_3DWindowInfo& windowInfo)
{
    // The structure is sent whole: a field the caller left unset goes to the host too, so start
    // from Get3DWindowSets.
    return ACAPI_View_Change3DWindowSets (&windowInfo);
}

GSErrCode Get3DStyle (API_3DStyle& style)
{
    return ACAPI_View_Get3DStyle (&style);
}

GSErrCode Change3DStyle (const API_3DStyle& style)
{
    return ACAPI_View_Change3DStyle (&style);
}

GSErrCode Get3DProjectionSets (API_3DProjectionInfo& projectionInfo)
{
    return ACAPI_View_Get3DProjectionSets (&projectionInfo);
}

GSErrCode Change3DProjectionSets (const API_3DProjectionInfo& projectionInfo)
{
    // The host call has a second argument, for which nothing is supplied here.
    return ACAPI_View_Change3DProjectionSets (&projectionInfo, nullptr);
}

GSErrCode GetRenderingSets (API_RenderingSets& renderingSets)
{
    return ACAPI_Rendering_GetRenderingSets (&renderingSets);
}

GSErrCode ChangeRenderingSets (const API_RenderingSets& renderingSets)
{
    return ACAPI_Rendering_ChangeRenderingSets (&renderingSets);
}

GSErrCode GetStructureDisplay (API_UIStructureDisplay& structureDisplay)
{
    return ACAPI_Navigator_GetStructureDisplay (&structureDisplay);
}

GSErrCode ChangeStructureDisplay (const API_UIStructureDisplay& structureDisplay)
{
    return ACAPI_Navigator_ChangeStructureDisplay (&structureDisplay);
}

GSErrCode GetServerApplicationInfo (API_ServerApplicationInfo& info)
{
    // The host fills info; its content is meaningful only when the returned code is NoError.
    return ACAPI_AddOnIdentification_Application (&info);
}

GSErrCode GetPreferencesPlatform (UInt16& platformSign)
{
    return ACAPI_Preferences_Platform (&platformSign);
}

} // namespace Environment
} // namespace vemrox
