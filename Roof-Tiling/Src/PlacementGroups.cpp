#include "PlacementGroups.hpp"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "PlaneVertexIndex.hpp"
#include "generic/Grouping.hpp"

namespace {

void AddOnce (const API_Guid& guid, GS::Array<API_Guid>& list, std::unordered_set<API_Guid>& taken)
{
    if (guid == APINULLGuid || !taken.insert (guid).second)
        return;
    list.Push (guid);
}

// The plane's tile object and the ridge objects of its edges (the step from a closing
// vertex carries none).
void AddPlaneObjects (const myRoof_T& plane, GS::Array<API_Guid>& list, std::unordered_set<API_Guid>& taken)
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
    // The planes not done yet, by roof, the roofs in the order of their first planes:
    // one pass, however many roofs there are.
    std::vector<std::vector<GS::UIndex>> byRoof;
    std::unordered_map<API_Guid, size_t> roofAt;
    for (GS::UIndex j = 0; j < planes.GetSize (); ++j) {
        if (planes[j].selected != 0)
            continue;
        const auto found = roofAt.emplace (planes[j].roofGuid, byRoof.size ());
        if (found.second)
            byRoof.emplace_back ();
        byRoof[found.first->second].push_back (j);
    }
    GS::Array<GS::Array<API_Guid>> lists;
    std::unordered_set<API_Guid> taken;
    for (const std::vector<GS::UIndex>& roofPlanes : byRoof) {
        GS::Array<API_Guid> list;
        for (GS::UIndex k : roofPlanes) {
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
