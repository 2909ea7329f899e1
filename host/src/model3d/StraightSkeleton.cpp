#include "model3d/StraightSkeleton.hpp"

#include "model3d/Tolerances.hpp"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace host::model3d {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using CgalPolygon = CGAL::Polygon_2<Kernel>;

std::vector<Point> ToPoints (const Contour2& contour)
{
    std::vector<Point> points;
    points.reserve (contour.size ());
    for (const API_Coord& c : contour)
        points.emplace_back (c.x, c.y);
    return points;
}

// Union-find over node indices.
size_t Root (std::vector<size_t>& parent, size_t i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

} // namespace

bool BuildSkeleton (const PlanRegion& region, Skeleton& skeleton)
{
    skeleton = Skeleton ();
    const std::vector<Point> outer = ToPoints (region.outer);
    std::vector<CgalPolygon> holes;
    for (const Contour2& hole : region.holes) {
        const std::vector<Point> points = ToPoints (hole);
        holes.emplace_back (points.begin (), points.end ());
    }
    const auto build = [&] () {
        return CGAL::create_interior_straight_skeleton_2 (outer.begin (), outer.end (), holes.begin (), holes.end (), Kernel ());
    };
    decltype (build ()) ss;
    try {
        ss = build ();
    } catch (const std::exception&) {
        // CGAL reports invalid input (crossing or touching contours) by exception.
        return false;
    }
    if (!ss)
        return false;

    // Outline vertices by their exact position: CGAL keeps the input points as given.
    std::vector<const Contour2*> contours {&region.outer};
    for (const Contour2& hole : region.holes)
        contours.push_back (&hole);
    std::map<std::pair<double, double>, std::pair<size_t, size_t>> outlineVertex;
    for (size_t k = 0; k < contours.size (); ++k) {
        for (size_t i = 0; i < contours[k]->size (); ++i)
            outlineVertex[{(*contours[k])[i].x, (*contours[k])[i].y}] = {k, i};
    }

    std::map<int, size_t> nodeOfVertex;
    for (auto v = ss->vertices_begin (); v != ss->vertices_end (); ++v) {
        nodeOfVertex[v->id ()] = skeleton.nodes.size ();
        const bool contour = v->is_contour ();
        skeleton.nodes.push_back ({{v->point ().x (), v->point ().y ()}, contour ? 0.0 : v->time (), contour});
    }

    // Skeleton nodes that CGAL places apart by rounding only are one node.
    std::vector<size_t> parent (skeleton.nodes.size ());
    for (size_t i = 0; i < parent.size (); ++i)
        parent[i] = i;
    std::vector<size_t> order (skeleton.nodes.size ());
    for (size_t i = 0; i < order.size (); ++i)
        order[i] = i;
    std::sort (order.begin (), order.end (), [&] (size_t a, size_t b) { return skeleton.nodes[a].point.x < skeleton.nodes[b].point.x; });
    for (size_t i = 0; i < order.size (); ++i) {
        const SkeletonNode& a = skeleton.nodes[order[i]];
        for (size_t j = i + 1; j < order.size () && skeleton.nodes[order[j]].point.x - a.point.x < kSamePoint; ++j) {
            const SkeletonNode& b = skeleton.nodes[order[j]];
            if (a.contour || b.contour)
                continue;
            if (std::hypot (a.point.x - b.point.x, a.point.y - b.point.y) < kSamePoint)
                parent[Root (parent, order[j])] = Root (parent, order[i]);
        }
    }

    for (auto f = ss->faces_begin (); f != ss->faces_end (); ++f) {
        const auto border = f->halfedge ();
        const auto from = outlineVertex.find ({border->opposite ()->vertex ()->point ().x (), border->opposite ()->vertex ()->point ().y ()});
        if (from == outlineVertex.end ())
            return false;
        SkeletonFace face;
        face.contour = from->second.first;
        face.edge = from->second.second;
        // The walk starts at the edge's end and comes back to its start: put the start first.
        auto h = border;
        do {
            const size_t node = Root (parent, nodeOfVertex.at (h->vertex ()->id ()));
            if (face.loop.empty () || face.loop.back () != node)
                face.loop.push_back (node);
            h = h->next ();
        } while (h != border);
        while (face.loop.size () > 1 && face.loop.back () == face.loop.front ())
            face.loop.pop_back ();
        if (face.loop.size () < 3)
            continue;
        std::rotate (face.loop.begin (), face.loop.end () - 1, face.loop.end ());
        skeleton.faces.push_back (std::move (face));
    }
    return true;
}

} // namespace host::model3d
