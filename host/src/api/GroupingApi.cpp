// Groups, group suspension and the grouping tools.
#include "api/HostImpl.hpp"

#include "api/ElementRecords.hpp"

namespace HostImpl {

// A tool with an empty list works on the selection, as the user's tool does.
GSErrCode ACAPI_Grouping_Tool (const GS::Array<API_Guid>& elemGuids, API_ToolCmdID toolCmd, void*)
{
    // The ids are copied into a list of their own, so a tool that changes the selection while it
    // runs does not disturb the list it works through.
    std::vector<API_Guid> guids = elemGuids.IsEmpty () ? host::Project ().Selection () : elemGuids.Std ();
    host::ProjectDb& db = host::Project ();
    switch (toolCmd) {
        case APITool_Group:        return host::ToApiError (db.GroupElements (guids));
        case APITool_Ungroup:      return host::ToApiError (db.Ungroup (guids));
        case APITool_Lock:         return host::ToApiError (db.SetLocked (guids, true));
        case APITool_Unlock:       return host::ToApiError (db.SetLocked (guids, false));
        case APITool_BringToFront: return host::ToApiError (db.ChangeDrawOrder (guids, host::DrawOrder::BringToFront));
        case APITool_BringForward: return host::ToApiError (db.ChangeDrawOrder (guids, host::DrawOrder::BringForward));
        case APITool_SendToBack:   return host::ToApiError (db.ChangeDrawOrder (guids, host::DrawOrder::SendToBack));
        case APITool_SendBackward: return host::ToApiError (db.ChangeDrawOrder (guids, host::DrawOrder::SendBackward));
        // A tool command without a case above is refused here, before the project is asked to
        // change anything.
        default:                   return APIERR_BADPARS;
    }
}

// Group suspension is a view setting, not a change of the project.
GSErrCode ACAPI_Grouping_ChangeSuspendGroup (bool suspend)
{
    host::Project ().SuspendGroups (suspend);
    return NoError;
}

// Reads the same view setting that ACAPI_Grouping_ChangeSuspendGroup sets.
GSErrCode ACAPI_View_IsSuspendGroupOn (bool* isSuspended)
{
    if (isSuspended == nullptr)
        return APIERR_BADPARS;
    *isSuspended = host::Project ().GroupsSuspended ();
    return NoError;
}

// Accepts the id of an element or of a group. A known id that belongs to no group is not an error:
// the answer is then APINULLGuid with NoError.
GSErrCode ACAPI_Grouping_GetGroup (const API_Guid& elemGuid, API_Guid* groupGuid)
{
    if (groupGuid == nullptr)
        return APIERR_BADPARS;
    // Both lookups must fail before the id counts as unknown. Without this check an unknown id
    // would look the same as an ungrouped element, since GroupOf gives null for an element without
    // a group.
    if (host::Project ().Find (elemGuid) == nullptr && host::Project ().FindGroup (elemGuid) == nullptr)
        return APIERR_BADID;
    const host::Group* group = host::Project ().GroupOf (elemGuid);
    *groupGuid = group == nullptr ? APINULLGuid : group->guid;
    return NoError;
}

// The output list is cleared before the group is looked up, so an unknown group leaves it empty
// and not with old content.
GSErrCode ACAPI_Grouping_GetGroupedElems (const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids)
{
    if (elemGuids == nullptr)
        return APIERR_BADPARS;
    elemGuids->Clear ();
    if (host::Project ().FindGroup (groupGuid) == nullptr)
        return APIERR_BADID;
    for (const API_Guid& g : host::Project ().ElementsOfGroup (groupGuid))
        elemGuids->Push (g);
    return NoError;
}

// Takes element and group ids under the same rule as ACAPI_Grouping_GetGroup, and leaves the
// output untouched when the id is unknown.
GSErrCode ACAPI_Grouping_GetMainGroupGuid (const API_Guid& elemGuid, API_Guid* mainGroupGuid)
{
    if (mainGroupGuid == nullptr)
        return APIERR_BADPARS;
    if (host::Project ().Find (elemGuid) == nullptr && host::Project ().FindGroup (elemGuid) == nullptr)
        return APIERR_BADID;
    *mainGroupGuid = host::Project ().MainGroupOf (elemGuid);
    return NoError;
}

// Connected elements: a roof's skylights and owned objects, a skylight's roof.
GSErrCode ACAPI_Grouping_GetConnectedElements (const API_Guid& guid, const API_ElemType& connectedElemType, GS::Array<API_Guid>* connectedElements, API_ElemFilterFlags filterBits, const API_Guid&)
{
    if (connectedElements == nullptr)
        return APIERR_BADPARS;
    connectedElements->Clear ();
    const host::ProjectElement* e = host::Project ().Find (guid);
    if (e == nullptr)
        return APIERR_BADID;
    // The search runs from owner to owned elements. A skylight stores its roof in its own record,
    // so the opposite direction is added by hand below.
    std::vector<API_Guid> connected = host::Project ().OwnedBy (guid);
    if (e->type == API_SkylightID)
        connected.push_back (e->skylight.owner);
    for (const API_Guid& g : connected) {
        const host::ProjectElement* c = host::Project ().Find (g);
        // Ids without an element behind them are skipped. API_ZombieElemID as the wanted type
        // stands for every type, so the type comparison applies only to other values.
        if (c == nullptr || (connectedElemType.typeID != API_ZombieElemID && c->type != connectedElemType.typeID))
            continue;
        // The caller's filter bits are applied last, to elements that already have the wanted
        // type.
        if (HostImpl::ACAPI_Element_Filter (g, filterBits, APIVarId_Generic, APINULLGuid))
            connectedElements->Push (g);
    }
    return NoError;
}

} // namespace HostImpl
