// The selection.
#include "api/HostImpl.hpp"

#include <cstring>

#include "api/ElementRecords.hpp"

namespace HostImpl {

// The neig list is emptied first, so that a failed read never leaves an earlier
// selection in it. The marquee coordinates handle of a successful read belongs to
// the caller (one unused entry: this host knows no marquee).
GSErrCode ACAPI_Selection_Get (API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs, bool onlyEditable, bool, Int32)
{
    if (selNeigs != nullptr)
        selNeigs->Clear ();
    if (selectionInfo == nullptr)
        return APIERR_BADPARS;
    std::memset (selectionInfo, 0, sizeof (API_SelectionInfo));
    std::vector<API_Neig> listed;
    Int32 editable = 0;
    for (const API_Guid& guid : host::Project ().Selection ()) {
        const host::ProjectElement* e = host::Project ().Find (guid);
        if (e == nullptr)
            continue;
        bool canEdit = host::Project ().IsEditable (*e);
        if (canEdit)
            ++editable;
        if (onlyEditable && !canEdit)
            continue;
        API_Neig neig (guid);
        neig.neigID = host::NeigOfType (e->type);
        listed.push_back (neig);
    }
    selectionInfo->sel_nElem = static_cast<Int32> (host::Project ().Selection ().size ());
    selectionInfo->sel_nElemEdit = editable;
    if (listed.empty ()) {
        selectionInfo->typeID = API_SelEmpty;
        return APIERR_NOSEL;
    }
    selectionInfo->typeID = API_SelElems;
    selectionInfo->marquee_coords = reinterpret_cast<API_Coord**> (BMAllocateHandle (sizeof (API_Coord), ALLOCATE_CLEAR, 0));
    selectionInfo->marquee_nCoords = 0;
    if (selNeigs != nullptr)
        for (const API_Neig& neig : listed)
            selNeigs->Push (neig);
    return NoError;
}

// Elements of a group come and go with their whole group unless groups are suspended.
GSErrCode ACAPI_Selection_Select (const GS::Array<API_Neig>& selNeigs, bool add)
{
    std::vector<API_Guid> guids;
    for (const API_Neig& neig : selNeigs)
        if (host::Project ().Find (neig.guid) != nullptr)
            guids.push_back (neig.guid);
    guids = host::Project ().WithWholeGroups (guids);
    if (add)
        host::Project ().AddToSelection (guids);
    else
        host::Project ().RemoveFromSelection (guids);
    return NoError;
}

GSErrCode ACAPI_Selection_DeselectAll ()
{
    host::Project ().SetSelection ({});
    return NoError;
}

} // namespace HostImpl
