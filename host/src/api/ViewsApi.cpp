// Zoom, rebuild and the settings of 3D windows, views and rendering. This host draws
// nothing: zoom and rebuild requests are accepted (the zoom box is kept so that it
// reads back), the 3D window, view options and renderer do not exist.
#include "api/HostImpl.hpp"

namespace HostImpl {

namespace {

// The box before the first zoom request, and the one every reset goes back to.
constexpr API_Box InitialZoom = {-10.0, -10.0, 10.0, 10.0};

// The one stored zoom box, returned by reference so that the callers below read and overwrite the
// same object. It is set up on the first call and lives as long as the process.
API_Box& ZoomBox ()
{
    static API_Box box = InitialZoom;
    return box;
}

} // namespace

GSErrCode ACAPI_View_GetZoom (API_Box* zoomBox)
{
    if (zoomBox == nullptr)
        return APIERR_BADPARS;
    *zoomBox = ZoomBox ();
    return NoError;
}

// A refused box leaves the stored one as it was.
GSErrCode ACAPI_View_SetZoom (const API_Box* zoomBox)
{
    if (zoomBox == nullptr)
        return APIERR_BADPARS;
    // Written as a negation so that a NaN coordinate is refused too, since every comparison with
    // NaN is false. An empty box, such as xMin 5 and xMax 5, is refused as well.
    if (!(zoomBox->xMin < zoomBox->xMax && zoomBox->yMin < zoomBox->yMax))
        return APIERR_BADPARS;
    ZoomBox () = *zoomBox;
    return NoError;
}

GSErrCode ACAPI_View_ResetZoom ()
{
    ZoomBox () = InitialZoom;
    return NoError;
}

// A null box is accepted and leaves the stored zoom alone; a given one passes the same checks as
// in ACAPI_View_SetZoom.
GSErrCode ACAPI_View_Zoom (const API_Box* zoomBox)
{
    return zoomBox == nullptr ? NoError : HostImpl::ACAPI_View_SetZoom (zoomBox);
}

// Succeeds without touching the stored box, so ACAPI_View_GetZoom reads the same values
// afterwards.
GSErrCode ACAPI_View_ZoomToSelected ()
{
    return NoError;
}

GSErrCode ACAPI_View_ZoomToElements (const GS::Array<API_Guid>&)
{
    return NoError;
}

GSErrCode ACAPI_View_ShowSelectionIn3D ()
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_ShowAllIn3D ()
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_Rebuild (const bool* resetZoom)
{
    // The stored zoom is the only thing a rebuild can change; a null pointer counts as no reset.
    if (resetZoom != nullptr && *resetZoom)
        ZoomBox () = InitialZoom;
    return NoError;
}

GSErrCode ACAPI_View_Get3DWindowSets (API_3DWindowInfo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_Change3DWindowSets (const API_3DWindowInfo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_Get3DStyle (API_3DStyle*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_Change3DStyle (const API_3DStyle*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_Get3DProjectionSets (API_3DProjectionInfo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_Change3DProjectionSets (const API_3DProjectionInfo*, const bool*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Navigator_GetViewOptions (API_ViewOptions*, short*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Navigator_ChangeViewOptions (const API_ViewOptions*, short*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Navigator_GetStructureDisplay (API_UIStructureDisplay*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Navigator_ChangeStructureDisplay (const API_UIStructureDisplay*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Rendering_GetRenderingSets (API_RenderingSets*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Rendering_ChangeRenderingSets (const API_RenderingSets*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Rendering_PhotoRender (const API_PhotoRenderPars*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
