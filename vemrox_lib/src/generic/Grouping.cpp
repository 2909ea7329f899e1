/*
 * Looks up groups and connected elements and applies grouping tools, each through one host call
 * with results written into the caller's variables. GetGroup leads from an element to its group,
 * and GetGroupedElems from that group to its members.
 */
#include "generic/Grouping.hpp"

namespace vemrox {
namespace Grouping {

GSErrCode GetGroup (const API_Guid& elemGuid, API_Guid& groupGuid)
{
    return ACAPI_Grouping_GetGroup (elemGuid, &groupGuid);
}

GSErrCode GetGroupedElems (const API_Guid& groupGuid, GS::Array<API_Guid>& elemGuids)
{
    return ACAPI_Grouping_GetGroupedElems (groupGuid, &elemGuids);
}

GSErrCode GetConnectedElements (const API_Guid& guid, API_ElemTypeID typeId, GS::Array<API_Guid>& connected,
                                unsigned int filterBits, API_ElemVariationID variationId,
                                const API_Guid& renovationFilterGuid)
{
    // The host takes type and variation as one value, so the two arguments are joined here.
    const API_ElemType type (typeId, variationId);
    return ACAPI_Grouping_GetConnectedElements (guid, type, &connected, filterBits, renovationFilterGuid);
}

GSErrCode GroupingTool (const GS::Array<API_Guid>& elemGuids, API_ToolCmdID toolCmd, void* toolData)
{
    // toolData is passed on unchecked; what it must point to depends on toolCmd.
    return ACAPI_Grouping_Tool (elemGuids, toolCmd, toolData);
}

GSErrCode GetMainGroupGuid (const API_Guid& elemGuid, API_Guid& mainGroupGuid)
{
    return ACAPI_Grouping_GetMainGroupGuid (elemGuid, &mainGroupGuid);
}

GSErrCode Suspend (bool suspend)
{
    // The mode belongs to the host and outlasts this call, so a caller suspending it temporarily
    // reads IsSuspended first and restores that value.
    return ACAPI_Grouping_ChangeSuspendGroup (suspend);
}

GSErrCode IsSuspended (bool& isSuspended)
{
    return ACAPI_View_IsSuspendGroupOn (&isSuspended);
}

} // namespace Grouping
} // namespace vemrox
