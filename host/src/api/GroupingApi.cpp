// Groups, group suspension and the grouping tools.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Grouping_Tool (const GS::Array<API_Guid>&, API_ToolCmdID, void*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Grouping_ChangeSuspendGroup (bool)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_View_IsSuspendGroupOn (bool*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Grouping_GetGroup (const API_Guid&, API_Guid*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Grouping_GetGroupedElems (const API_Guid&, GS::Array<API_Guid>*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Grouping_GetMainGroupGuid (const API_Guid&, API_Guid*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Grouping_GetConnectedElements (const API_Guid&, const API_ElemType&, GS::Array<API_Guid>*, API_ElemFilterFlags, const API_Guid&)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
