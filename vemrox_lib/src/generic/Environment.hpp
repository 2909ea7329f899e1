// The toolbox, special folders, 3D window and rendering settings, the structure
// display and the host application's identity. Each returns the host's error code unchanged.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Environment {

GSErrCode GetToolBoxMode (API_ToolBoxItem& toolBoxItem);
GSErrCode SetToolBoxMode (const API_ToolBoxItem& toolBoxItem);
// Switches to the tool of that element type (variation 0).
GSErrCode SetToolBoxMode (API_ElemTypeID typeId);

GSErrCode GetSpecialFolder (API_SpecFolderID specId, IO::Location& location);

GSErrCode Get3DWindowSets (API_3DWindowInfo& windowInfo);
GSErrCode Change3DWindowSets (const API_3DWindowInfo& windowInfo);
GSErrCode Get3DStyle (API_3DStyle& style);
GSErrCode Change3DStyle (const API_3DStyle& style);
GSErrCode Get3DProjectionSets (API_3DProjectionInfo& projectionInfo);
GSErrCode Change3DProjectionSets (const API_3DProjectionInfo& projectionInfo);
GSErrCode GetRenderingSets (API_RenderingSets& renderingSets);
GSErrCode ChangeRenderingSets (const API_RenderingSets& renderingSets);
GSErrCode GetStructureDisplay (API_UIStructureDisplay& structureDisplay);
GSErrCode ChangeStructureDisplay (const API_UIStructureDisplay& structureDisplay);

// The host application's version information.
GSErrCode GetServerApplicationInfo (API_ServerApplicationInfo& info);
GSErrCode GetPreferencesPlatform (UInt16& platformSign);

} // namespace Environment
} // namespace vemrox
