/*
 * Reads the host selection in two ways: free functions in the namespace, and a global class of the
 * same name that remembers the last read. In the class, GetSelectionGuids calls GetSelection
 * first, which refreshes the neigs, the info and the error code, and then filters the neigs by
 * element type.
 */
#include "generic/Selection.hpp"

#include <cstring>
#include <stdexcept>

#include "generic/ACUtils.hpp"
#include "generic/GenericHelpers.hpp"

namespace vemrox {
namespace Selection {

GSErrCode DeselectAll ()
{
    return ACAPI_Selection_DeselectAll ();
}

GSErrCode Select (const GS::Array<API_Neig>& neigs, bool add)
{
    return ACAPI_Selection_Select (neigs, add);
}

GSErrCode GetEditable (GS::Array<API_Neig>& neigs, API_SelTypeID* kind)
{
    API_SelectionInfo info;
    std::memset (static_cast<void*> (&info), 0, sizeof info);
    const GSErrCode err = ACAPI_Selection_Get (&info, &neigs, true, true, 0);
    // The host allocates the marquee coordinates, so they are freed here, also after a failed
    // read.
    if (info.marquee_coords != nullptr)
        BMKillHandle (reinterpret_cast<GSHandle*> (&info.marquee_coords));
    if (kind != nullptr)
        *kind = info.typeID;
    return err;
}

} // namespace Selection
} // namespace vemrox

namespace {

void ClearInfo (API_SelectionInfo& info)
{
    std::memset (static_cast<void*> (&info), 0, sizeof (info));
}

} // namespace

Selection::Selection ()
{
    // The info has no initial value of its own, so without this GetSelectionInfo would return
    // garbage before the first read.
    ClearInfo (selectionInfo);
}

Selection::Selection (API_ElemTypeID typeId) :
    filter ({typeId})
{
    ClearInfo (selectionInfo);
}

Selection::Selection (const GS::Array<API_ElemTypeID>& typeIds) :
    filter (typeIds)
{
    ClearInfo (selectionInfo);
}

// The caller's list is copied, not taken.
Selection::Selection (GS::Array<API_ElemTypeID>&& typeIds) :
    filter (static_cast<const GS::Array<API_ElemTypeID>&> (typeIds))
{
    ClearInfo (selectionInfo);
}

Selection::~Selection () = default;

GSErrCode Selection::GetSelection ()
{
    neigs.Clear ();
    ClearInfo (selectionInfo);
    err = ACAPI_Selection_Get (&selectionInfo, &neigs, true, true, 0);
    // Freed after each read, so the object owns no handle and the destructor has nothing to
    // release. The marquee coordinates are therefore not available through GetSelectionInfo.
    BMKillHandle (reinterpret_cast<GSHandle*> (&selectionInfo.marquee_coords));

    // Whatever a failed read left behind is not the selection.
    if (err != NoError)
        neigs.Clear ();
    // err is already stored, so GetError still gives APIERR_NOSEL after the exception is caught.
    // Other failures are returned, not thrown.
    if (err == APIERR_NOSEL)
        throw std::logic_error (vemrox::ErrToString (err));
    return err;
}

GS::Array<API_Guid> Selection::GetSelectionGuids (bool ungroup)
{
    // The code is not looked at: an empty selection leaves by exception, and any other failure
    // leaves neigs empty, so the loop adds nothing.
    GetSelection ();

    GS::Array<API_Guid> guids;
    for (const API_Neig& neig : neigs) {
        if (filter.IsEmpty ()) {
            guids.Push (neig.guid);
            continue;
        }
        API_ElemTypeID typeId = API_ZombieElemID;
        // One element of unknown type drops the whole list, not just that element, and returns
        // before any ungrouping.
        if (vemrox::NeigToElemID (neig.neigID, typeId) != NoError)
            return {};
        if (filter.Contains (typeId))
            guids.Push (neig.guid);
    }

    if (ungroup)
        ACAPI_Grouping_Tool (guids, APITool_Ungroup, nullptr);
    return guids;
}
