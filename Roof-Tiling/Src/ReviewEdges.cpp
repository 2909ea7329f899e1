/*
 * Walks the vertex lists of roof planes as edges and gathers the distinct edges of a joint group
 * for review. A plane's contours follow each other in one list, so the walk itself has to notice
 * where one closes. Collecting builds on that walk, with the planes of a group found either by a
 * scan or from lists sorted beforehand.
 */
#include "ReviewEdges.hpp"

#include <cmath>

#include "ReviewCodes.hpp"
#include "Tolerances.hpp"

namespace {

bool SameVertex (const API_Coord3D& a, const API_Coord3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt (dx * dx + dy * dy + dz * dz) <= RoofTol::Real;
}

} // namespace

void ForEachRealEdge (const myRoof_T& plane, const std::function<void (GS::USize, const API_Coord3D&, const API_Coord3D&)>& visit)
{
    const GS::USize n = plane.vertices.GetSize ();
    if (n < 2)
        return;
    API_Coord3D first = plane.vertices[0];
    // Set for one round after a step, because the new contour's first vertex equals `first` and
    // would otherwise pass for a closing one. For A B C A D E F D, edges 0 to 2 and 4 to 6 are
    // visited and edge 3 (A to D) is skipped.
    bool stepped = false;
    for (GS::USize i = 0; i + 1 < n; ++i) {
        const API_Coord3D& a = plane.vertices[i];
        const API_Coord3D& b = plane.vertices[i + 1];
        // The previous edge closed the contour: this one only leads to the next contour.
        if (i > 0 && !stepped && SameVertex (a, first)) {
            first = b;
            stepped = true;
            continue;
        }
        stepped = false;
        visit (i, a, b);
    }
}

bool SameEdge (const API_Coord3D& a0, const API_Coord3D& a1, const API_Coord3D& b0, const API_Coord3D& b1)
{
    return (EquPoint (a0, b0) && EquPoint (a1, b1)) || (EquPoint (a0, b1) && EquPoint (a1, b0));
}

std::vector<ReviewEdge> CollectReviewEdges (const GS::Array<myRoof_T>& planes, unsigned long group)
{
    std::vector<GS::UIndex> groupPlanes;
    for (GS::UIndex i = 0; i < planes.GetSize (); ++i)
        if (planes[i].dummyGroup == group)
            groupPlanes.push_back (i);
    return CollectReviewEdges (planes, groupPlanes);
}

std::vector<ReviewEdge> CollectReviewEdges (const GS::Array<myRoof_T>& planes, const std::vector<GS::UIndex>& groupPlanes)
{
    std::vector<ReviewEdge> edges;
    edges.reserve (20);
    for (GS::UIndex p : groupPlanes) {
        const myRoof_T& plane = planes[p];
        ForEachRealEdge (plane, [&] (GS::USize i, const API_Coord3D& a, const API_Coord3D& b) {
            for (const ReviewEdge& taken : edges)
                if (SameEdge (a, b, taken.from, taken.to))
                    return;
            // A status list shorter than the edges counts as code 0, which becomes review code 14.
            const short code = i < plane.status.GetSize () ? plane.status[i] : 0;
            edges.push_back ({a, b, ToDummyStatus (code)});
        });
    }
    return edges;
}

std::vector<std::vector<GS::UIndex>> PlanesByReviewGroup (const GS::Array<myRoof_T>& planes, unsigned long groups)
{
    std::vector<std::vector<GS::UIndex>> byGroup (static_cast<size_t> (groups) + 1);
    for (GS::UIndex i = 0; i < planes.GetSize (); ++i) {
        const unsigned long group = static_cast<unsigned long> (planes[i].dummyGroup);
        if (group >= 1 && group <= groups)
            byGroup[group].push_back (i);
    }
    return byGroup;
}
