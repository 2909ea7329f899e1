#include "PlaneVertexIndex.hpp"

#include "PlanBoxes.hpp"
#include "Tolerances.hpp"

struct PlaneVertexScope::Index {
    const GS::Array<myRoof_T>* planes;
    size_t                     indexed;
    PlanBoxIndex               boxes;
    Index*                     outer;      // the scope open before this one
};

namespace {

// Twice the vertex tolerance: a vertex that EquPoint takes for the point always lies
// inside its plane's box, rounding included.
constexpr double Reach = 2.0 * RoofTol::Point3D;

PlaneVertexScope::Index* openScope = nullptr;

std::vector<PlanBox> VertexBoxes (const GS::Array<myRoof_T>& planes)
{
    std::vector<PlanBox> boxes;
    boxes.reserve (planes.GetSize ());
    for (const myRoof_T& plane : planes) {
        PlanBox box;
        for (const API_Coord3D& v : plane.vertices)
            box.Add (v.x, v.y);
        box.Grow (Reach);
        boxes.push_back (box);
    }
    return boxes;
}

} // namespace

PlaneVertexScope::PlaneVertexScope (const GS::Array<myRoof_T>& planes)
    : index (new Index {&planes, planes.GetSize (), PlanBoxIndex (VertexBoxes (planes)), nullptr})
{
    index->outer = openScope;
    openScope = index.get ();
}

PlaneVertexScope::~PlaneVertexScope ()
{
    if (openScope == index.get ())
        openScope = index->outer;
}

void PlanesNearPoint (const GS::Array<myRoof_T>& planes, const API_Coord3D& point, std::vector<size_t>* ids)
{
    ids->clear ();
    const size_t count = planes.GetSize ();
    // A list that shrank is not the one indexed any more.
    if (openScope == nullptr || openScope->planes != &planes || count < openScope->indexed) {
        for (size_t i = 0; i < count; ++i)
            ids->push_back (i);
        return;
    }
    PlanBox query;
    query.Add (point.x, point.y);
    openScope->boxes.Meeting (query, ids);
    for (size_t i = openScope->indexed; i < count; ++i)
        ids->push_back (i);
}
