// Lines, arcs, polygons, snapping filters and highlights. The session clicks single
// points only; these inputs have nobody to answer them.
#include "api/HostImpl.hpp"

namespace HostImpl {

// The request is not read, so a null pointer gets the same answer as a filled one, and nothing is
// written back into it.
GSErrCode ACAPI_UserInput_GetLine (API_GetLineType*, RubberLineInfoProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_GetArc (API_GetArcType*, RubberLineInfoProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_GetPoly (API_GetPolyType*, const API_RubberPolyCallbacks*)
{
    return APIERR_NOTSUPPORTED;
}

// Cancelling is refused as completing is: no input is ever started here that could be ended.
GSErrCode ACAPI_UserInput_CancelUserInput ()
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_CompleteUserInput ()
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_DrawRubberArc (const API_RubberArcType*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_InitNeigFilter (API_NeigFilter, API_InitNeigFilterID)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_SetNeigFilter (API_NeigFilter, API_NeigID)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_ClearElementHighlight ()
{
    return APIERR_NOTSUPPORTED;
}

// Neither the table of elements nor the optional settings are looked at; no highlight is stored,
// which leaves ACAPI_UserInput_ClearElementHighlight nothing to remove.
GSErrCode ACAPI_UserInput_SetElementHighlight (const GS::HashTable<API_Guid, API_RGBAColor>&, const bool*, const API_RGBAColor*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
