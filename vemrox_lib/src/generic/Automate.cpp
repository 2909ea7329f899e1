/*
 * Forwards each request to a single host call and hands back that call's result, keeping no state
 * between calls. The Save overloads share one host function and differ in the format-specific
 * structure they pass to it.
 */
#include "generic/Automate.hpp"

namespace vemrox {
namespace Automate {

GSErrCode Zoom (const API_Box* zoomBox)
{
    // A null zoomBox, the default, goes to the host as it is.
    return ACAPI_View_Zoom (zoomBox);
}

GSErrCode ZoomToSelected ()
{
    return ACAPI_View_ZoomToSelected ();
}

GSErrCode ZoomToElements (const GS::Array<API_Guid>& elemGuids)
{
    return ACAPI_View_ZoomToElements (elemGuids);
}

GSErrCode ShowSelectionIn3D ()
{
    return ACAPI_View_ShowSelectionIn3D ();
}

GSErrCode ShowAllIn3D ()
{
    return ACAPI_View_ShowAllIn3D ();
}

GSErrCode Save (const API_FileSavePars& fileSavePars)
{
    // Without a format structure the host has only fileSavePars to go by.
    return ACAPI_ProjectOperation_Save (&fileSavePars, nullptr, nullptr);
}

GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Archive& archivePars)
{
    // The overload is chosen by the type of the second argument alone; nothing here checks that it
    // fits the file type set in fileSavePars.
    return ACAPI_ProjectOperation_Save (&fileSavePars, &archivePars, nullptr);
}

GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_PlanDump& planDumpPars)
{
    return ACAPI_ProjectOperation_Save (&fileSavePars, &planDumpPars, nullptr);
}

GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Object& objectPars)
{
    return ACAPI_ProjectOperation_Save (&fileSavePars, &objectPars, nullptr);
}

GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Picture& picturePars)
{
    return ACAPI_ProjectOperation_Save (&fileSavePars, &picturePars, nullptr);
}

// No relationship data goes with an IFC save.
GSErrCode Save (const API_FileSavePars& fileSavePars, const API_SavePars_Ifc& ifcPars)
{
    return ACAPI_ProjectOperation_Save (&fileSavePars, &ifcPars, nullptr);
}

GSErrCode Rebuild (bool resetZoom)
{
    // The host takes the flag by address; it points at this function's own copy.
    return ACAPI_View_Rebuild (&resetZoom);
}

GSErrCode Redraw ()
{
    return ACAPI_View_Redraw ();
}

GSErrCode PhotoRender (const API_PhotoRenderPars& photoRenderPars)
{
    return ACAPI_Rendering_PhotoRender (&photoRenderPars);
}

} // namespace Automate
} // namespace vemrox
