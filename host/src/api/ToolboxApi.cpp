// The active tool of the toolbox: the arrow (no element type) until an add-on or the
// user picks another.
#include "api/HostImpl.hpp"

#include <cstring>

namespace HostImpl {

namespace {

API_ToolBoxItem& ActiveTool ()
{
    static API_ToolBoxItem tool = [] {
        API_ToolBoxItem item;
        std::memset (static_cast<void*> (&item), 0, sizeof (item));
        return item;
    } ();
    return tool;
}

} // namespace

GSErrCode ACAPI_Toolbox_GetToolBoxMode (API_ToolBoxItem* toolBoxItem)
{
    if (toolBoxItem == nullptr)
        return APIERR_BADPARS;
    *toolBoxItem = ActiveTool ();
    return NoError;
}

GSErrCode ACAPI_Toolbox_SetToolBoxMode (const API_ToolBoxItem* toolBoxItem)
{
    if (toolBoxItem == nullptr)
        return APIERR_BADPARS;
    const API_ElemTypeID type = toolBoxItem->type.typeID;
    if (type < API_ZombieElemID || type > API_LastElemType)
        return APIERR_BADELEMENTTYPE;
    ActiveTool () = *toolBoxItem;
    return NoError;
}

} // namespace HostImpl
