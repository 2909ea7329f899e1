// Groups, the grouping tools and the host's suspend-groups mode. Each returns the
// host's error code unchanged.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Grouping {

GSErrCode GetGroup (const API_Guid& elemGuid, API_Guid& groupGuid);
GSErrCode GetGroupedElems (const API_Guid& groupGuid, GS::Array<API_Guid>& elemGuids);
// The elements of that type and variation connected to the element.
GSErrCode GetConnectedElements (const API_Guid& guid, API_ElemTypeID typeId, GS::Array<API_Guid>& connected,
                                unsigned int filterBits = APIFilt_None, API_ElemVariationID variationId = APIVarId_Generic,
                                const API_Guid& renovationFilterGuid = APINULLGuid);
// Applies a tool ('GRUP', 'UGRP', 'LOCK', 'OFR0' ...) to the elements.
GSErrCode GroupingTool (const GS::Array<API_Guid>& elemGuids, API_ToolCmdID toolCmd, void* toolData = nullptr);
GSErrCode GetMainGroupGuid (const API_Guid& elemGuid, API_Guid& mainGroupGuid);

// Switches the host's suspend-groups mode on or off.
GSErrCode Suspend (bool suspend);
GSErrCode IsSuspended (bool& isSuspended);

} // namespace Grouping
} // namespace vemrox
