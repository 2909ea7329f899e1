#include "model3d/SkeletonInput.hpp"

#include "model3d/Tolerances.hpp"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/intersections.h>

#include <cmath>
#include <vector>

namespace host::model3d {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using Segment = Kernel::Segment_2;

// An edge: its contour and its start vertex.
struct EdgeId {
    size_t contour;
    size_t vertex;
};
using EdgeBox = CGAL::Box_intersection_d::Box_with_info_d<double, 2, EdgeId>;

std::string Where (size_t contour, size_t vertex)
{
    return "contour " + std::to_string (contour + 1) + " at vertex " + std::to_string (vertex + 1);
}

// The first pair of edges that touch or cross, other than neighbours meeting at their
// common vertex; empty when there is none.
std::string FirstContact (const std::vector<std::vector<Point>>& contours)
{
    std::vector<EdgeBox> boxes;
    for (size_t k = 0; k < contours.size (); ++k) {
        const std::vector<Point>& c = contours[k];
        for (size_t i = 0; i < c.size (); ++i)
            boxes.emplace_back (c[i].bbox () + c[(i + 1) % c.size ()].bbox (), EdgeId {k, i});
    }
    std::string fault;
    const auto test = [&] (const EdgeBox& a, const EdgeBox& b) {
        if (!fault.empty ())
            return;
        EdgeId e = a.info ();
        EdgeId f = b.info ();
        if (f.contour < e.contour || (f.contour == e.contour && f.vertex < e.vertex))
            std::swap (e, f);
        const std::vector<Point>& c = contours[e.contour];
        const size_t n = c.size ();
        if (e.contour == f.contour && (f.vertex + 1) % n == e.vertex)
            std::swap (e, f);
        if (e.contour == f.contour && (e.vertex + 1) % n == f.vertex) {
            // Neighbours share their common vertex and must not fold back onto each other.
            const Point& p = c[e.vertex];
            const Point& q = c[f.vertex];
            const Point& r = c[(f.vertex + 1) % n];
            if (CGAL::orientation (p, q, r) == CGAL::COLLINEAR && !CGAL::collinear_are_ordered_along_line (p, q, r))
                fault = Where (e.contour, f.vertex) + " folds back onto itself";
            return;
        }
        const Segment s (c[e.vertex], c[(e.vertex + 1) % n]);
        const std::vector<Point>& d = contours[f.contour];
        const Segment t (d[f.vertex], d[(f.vertex + 1) % d.size ()]);
        if (fault.empty () && CGAL::do_intersect (s, t)) {
            if (e.contour == f.contour)
                fault = "contour " + std::to_string (e.contour + 1) + " touches or crosses itself between vertex " +
                        std::to_string (e.vertex + 1) + " and vertex " + std::to_string (f.vertex + 1);
            else
                fault = "contour " + std::to_string (e.contour + 1) + " touches or crosses contour " + std::to_string (f.contour + 1) +
                        " (vertices " + std::to_string (e.vertex + 1) + " and " + std::to_string (f.vertex + 1) + ")";
        }
    };
    CGAL::box_self_intersection_d (boxes.begin (), boxes.end (), test);
    return fault;
}

} // namespace

std::string SkeletonInputFault (const PlanRegion& region)
{
    std::vector<const Contour2*> given {&region.outer};
    for (const Contour2& hole : region.holes)
        given.push_back (&hole);

    size_t total = 0;
    std::vector<std::vector<Point>> contours;
    for (size_t k = 0; k < given.size (); ++k) {
        const Contour2& contour = *given[k];
        if (contour.size () < 3)
            return "contour " + std::to_string (k + 1) + " has fewer than three vertices";
        total += contour.size ();
        std::vector<Point> points;
        for (size_t i = 0; i < contour.size (); ++i) {
            const API_Coord& p = contour[i];
            if (!std::isfinite (p.x) || !std::isfinite (p.y) || std::fabs (p.x) > kMaxCoordinate || std::fabs (p.y) > kMaxCoordinate)
                return Where (k, i) + " lies beyond " + std::to_string (static_cast<long long> (kMaxCoordinate)) + " m or is no number";
            const API_Coord& q = contour[(i + 1) % contour.size ()];
            if (std::hypot (q.x - p.x, q.y - p.y) < kSamePoint)
                return Where (k, i) + " has an edge of no length";
            points.emplace_back (p.x, p.y);
        }
        contours.push_back (std::move (points));
    }
    if (total > kMaxSkeletonVertices)
        return "it has " + std::to_string (total) + " vertices, more than the " + std::to_string (kMaxSkeletonVertices) +
               " a multi-plane roof can take";

    std::string fault = FirstContact (contours);
    if (!fault.empty ())
        return fault;

    // Simple and apart from each other: orientation and nesting follow from one vertex each.
    const Kernel kernel;
    for (size_t k = 0; k < contours.size (); ++k) {
        const CGAL::Orientation turn = CGAL::orientation_2 (contours[k].begin (), contours[k].end (), kernel);
        if (turn != (k == 0 ? CGAL::COUNTERCLOCKWISE : CGAL::CLOCKWISE))
            return "contour " + std::to_string (k + 1) + (k == 0 ? " does not run counter-clockwise" : " does not run clockwise");
    }
    for (size_t k = 1; k < contours.size (); ++k) {
        const Point& probe = contours[k].front ();
        if (CGAL::bounded_side_2 (contours[0].begin (), contours[0].end (), probe, kernel) != CGAL::ON_BOUNDED_SIDE)
            return "contour " + std::to_string (k + 1) + " lies outside contour 1";
        for (size_t h = 1; h < contours.size (); ++h) {
            if (h == k)
                continue;
            const CGAL::Bbox_2 box = CGAL::bbox_2 (contours[h].begin (), contours[h].end ());
            if (probe.x () < box.xmin () || probe.x () > box.xmax () || probe.y () < box.ymin () || probe.y () > box.ymax ())
                continue;
            if (CGAL::bounded_side_2 (contours[h].begin (), contours[h].end (), probe, kernel) != CGAL::ON_UNBOUNDED_SIDE)
                return "contour " + std::to_string (k + 1) + " lies inside contour " + std::to_string (h + 1);
        }
    }
    return std::string ();
}

} // namespace host::model3d
