// The polygon checker's plan index of its edges, for the scans that relate one
// edge to every other.
#include "PlanBoxes.hpp"
#include "PolygonChecker.hpp"

// The two members run in step: box k belongs to edges[k], so a number that the box index gives
// back is used directly as a place in edges.
struct CheckerEdgeIndex {
    std::vector<std::pair<unsigned long, unsigned long>> edges;    // (polygon, record), ascending
    PlanBoxIndex boxes;
};

namespace {

PlanBox Box (const RV_Vector3D& a, const RV_Vector3D& b)
{
    return EdgeBox (a.x, a.y, a.z, b.x, b.y, b.z);
}

} // namespace

// The index is a snapshot of the positions at the time of the call, so vertices moved later are
// not followed until it is built again.
void Tiling::IndexEdges (bool on)
{
    nearEdges.reset ();
    if (!on)
        return;
    std::vector<std::pair<unsigned long, unsigned long>> edges;
    std::vector<PlanBox> boxes;
    for (unsigned long i = 0; i < nPolys; ++i) {
        const TilePoly_T* poly = Poly (i);
        const TileVertex_T* v = Verts (i);
        if (poly == nullptr || v == nullptr)
            continue;
        // Written as j + 1 so that nVerts of 0 does not wrap around; 5 records give edges 0 to 3.
        // contourEnd is not tested, so the step from a closing record to the next contour is
        // listed too.
        for (unsigned long j = 0; j + 1 < poly->nVerts; ++j) {
            edges.emplace_back (i, j);
            boxes.push_back (Box (v[j].pos, v[j + 1].pos));
        }
    }
    nearEdges = std::make_shared<const CheckerEdgeIndex> (
        CheckerEdgeIndex {std::move (edges), PlanBoxIndex (std::move (boxes))});
}

std::vector<std::pair<unsigned long, unsigned long>> Tiling::EdgesNear (const RV_Vector3D& a,
                                                                     const RV_Vector3D& b) const
{
    std::vector<std::pair<unsigned long, unsigned long>> near;
    // Without an index every edge is a candidate, whatever a and b are, so a caller gets more to
    // test but misses none.
    if (nearEdges == nullptr) {
        for (unsigned long i = 0; i < nPolys; ++i) {
            const TilePoly_T* poly = Poly (i);
            if (poly == nullptr || Verts (i) == nullptr)
                continue;
            for (unsigned long j = 0; j + 1 < poly->nVerts; ++j)
                near.emplace_back (i, j);
        }
        return near;
    }
    std::vector<size_t> ids;
    nearEdges->boxes.Meeting (Box (a, b), &ids);
    near.reserve (ids.size ());
    for (size_t id : ids)
        near.push_back (nearEdges->edges[id]);
    return near;
}
