// View automation: zoom, 3D views, rebuild and redraw, saving in other formats and
// photo rendering. Each returns the host's error code unchanged.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Automate {

GSErrCode Zoom (const API_Box* zoomBox = nullptr);
GSErrCode ZoomToSelected ();
GSErrCode ZoomToElements (const GS::Array<API_Guid>& elemGuids);
GSErrCode ShowSelectionIn3D ();
GSErrCode ShowAllIn3D ();

GSErrCode Save (const API_FileSavePars& fileSavePars);
GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Archive& archivePars);
GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_PlanDump& planDumpPars);
GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Object& objectPars);
GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Picture& picturePars);
GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Ifc& ifcPars);

GSErrCode Rebuild (bool resetZoom);
// Redraws the current view.
GSErrCode Redraw ();
GSErrCode PhotoRender (const API_PhotoRenderPars& photoRenderPars);

} // namespace Automate
} // namespace vemrox
