#include "PlacementGroups.hpp"

#include "PlaneVertexIndex.hpp"
#include "generic/Grouping.hpp"

namespace {

void AddOnce (const API_Guid& guid, GS::Array<API_Guid>& list, GS::Array<API_Guid>& taken)
{
    if (guid == APINULLGuid || taken.Contains (guid))
        return;
    taken.Push (guid);
    list.Push (guid);
}

// The plane's tile object and the ridge objects of its edges (the step from a closing
// vertex carries none).
void AddPlaneObjects (const myRoof_T& plane, GS::Array<API_Guid>& list, GS::Array<API_Guid>& taken)
{
    AddOnce (plane.tileGuid, list, taken);
    const GS::USize n = plane.vertices.GetSize ();
    const GS::USize edges = n > 0 ? n - 1 : 0;
    for (GS::USize i = 0; i < edges && i < plane.edgeObjects.GetSize (); ++i)
        AddOnce (plane.edgeObjects[i], list, taken);
}

} // namespace

GS::Array<GS::Array<API_Guid>> PlacementGroupLists (GS::Array<myRoof_T>& planes)
{
    GS::Array<GS::Array<API_Guid>> lists;
    GS::Array<API_Guid> taken;
    for (GS::USize j = 0; j < planes.GetSize (); ++j) {
        if (planes[j].selected != 0)
            continue;
        GS::Array<API_Guid> list;
        AddPlaneObjects (planes[j], list, taken);
        planes[j].selected = 1;
        for (GS::USize k = j + 1; k < planes.GetSize (); ++k) {
            if (planes[k].selected != 0 || planes[k].roofGuid != planes[j].roofGuid)
                continue;
            AddPlaneObjects (planes[k], list, taken);
            planes[k].selected = 1;
        }
        lists.Push (list);
    }
    return lists;
}

long RoofPlaceAll (RoofTilingCallbackData* callback)
{
    if (roofs.IsEmpty ())
        return 0;
    // The callback may add planes: the count is read again each time. The planes'
    // vertices stay as they are: the ridge placement's scans read only nearby planes.
    const PlaneVertexScope nearby (roofs);
    for (GS::USize i = 0; i < roofs.GetSize (); ++i) {
        if (roofs[i].selected == 1 && roofs[i].tileGuid == APINULLGuid && callback != nullptr &&
            callback->placeOne != nullptr)
            callback->placeOne (callback->userData, roofs, i);
        roofs[i].selected = 0;
    }
    for (const GS::Array<API_Guid>& list : PlacementGroupLists (roofs)) {
        // An empty list would group the host's selection.
        if (!list.IsEmpty ())
            vemrox::Grouping::GroupingTool (list, APITool_Group);
    }
    return static_cast<long> (roofs.GetSize ());
}
