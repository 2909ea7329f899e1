// View, user input and the process window.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_View_Redraw ()
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_GetPoint (API_GetPointType*, RubberLineInfoProc, Get3DComponentProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserInput_DrawRubberLine (const API_RubberLineType*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProcessWindow_InitProcessWindow (const GS::UniString*, Int32*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProcessWindow_CloseProcessWindow ()
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProcessWindow_SetNextProcessPhase (const GS::UniString*, Int32*, bool*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProcessWindow_SetProcessValue (Int32*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProcessWindow_IncProcessValue (Int32*)
{
    return APIERR_NOTSUPPORTED;
}

bool ACAPI_ProcessWindow_IsProcessCanceled ()
{
    return false;
}

GSErrCode ACAPI_ProcessWindow_SetProcessOnOffSwitch (bool*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
