/*
 * Decides whether an outline and its holes can be taken as one polygon, and writes the reason and
 * the contour at fault for the first failure it comes to. The checks run in an order that matters:
 * each contour alone, then the edges of all contours against each other, then the place of the
 * holes. The edge search needs contours with points and an area, and the hole test needs contours
 * that do not meet, because it judges a whole hole by its first point. Turns and crossings are
 * decided by CGAL's exact predicates, lengths and areas by tolerances.
 */
#include "model3d/PolygonValidity.hpp"

#include "model3d/Tolerances.hpp"

#include <algorithm>
#include <cmath>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>

namespace host::model3d {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using KPoint = Kernel::Point_2;
using KSegment = Kernel::Segment_2;

struct Edge {
    size_t contour;
    size_t from;        // index of its first point; it ends at the next one
    size_t count;       // points of its contour
    // The edge's bounding box, which lets FindMeeting drop most distant pairs without an
    // intersection test.
    double xLow, xHigh, yLow, yHigh;
};

std::string Pt (size_t i)
{
    return "point " + std::to_string (i);
}

std::string EdgeName (const Edge& e)
{
    return "the edge from point " + std::to_string (e.from) + " to " + std::to_string ((e.from + 1) % e.count);
}

KPoint K (const API_Coord& c)
{
    return KPoint (c.x, c.y);
}

// Counting distinct points first also turns away an empty contour, so later code can take n as
// above zero and read a first point.
bool CheckContour (const Contour2& c, std::string& reason)
{
    std::vector<std::pair<double, double>> distinct;
    for (const API_Coord& p : c)
        distinct.emplace_back (p.x, p.y);
    std::sort (distinct.begin (), distinct.end ());
    // std::unique drops only equal neighbours, which is why the points are sorted first. The
    // contour (0,0), (1,0), (0,0), (1,0) shrinks to two points and is refused.
    distinct.erase (std::unique (distinct.begin (), distinct.end ()), distinct.end ());
    if (distinct.size () < 3) {
        reason = "fewer than 3 distinct points";
        return false;
    }
    const size_t n = c.size ();
    for (size_t i = 0; i < n; ++i) {
        const API_Coord& a = c[i];
        // The last edge runs back to point 0. A square that repeats its first point at the end
        // fails here as "point 0 repeats point 4".
        const API_Coord& b = c[(i + 1) % n];
        if (std::hypot (b.x - a.x, b.y - a.y) < kSamePoint) {
            reason = Pt ((i + 1) % n) + " repeats " + Pt (i) + " (an edge of zero length)";
            return false;
        }
    }
    // The sign is dropped, so contours running either way round pass.
    if (std::fabs (SignedArea2 (c)) / 2.0 < kMinArea) {
        reason = "the contour has no area";
        return false;
    }
    return true;
}

// Edges that follow each other meet only at their common point, unless the second turns
// back along the first.
bool FoldsBack (const API_Coord& a, const API_Coord& b, const API_Coord& c)
{
    if (CGAL::orientation (K (a), K (b), K (c)) != CGAL::COLLINEAR)
        return false;
    // For three points on a line, the sign of this product tells on which side of b the point c
    // lies. With a = (0,0) and b = (4,0), c = (1,0) gives 12 and folds back, while c = (6,0) gives
    // -8 and goes straight on.
    return (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y) > 0.0;
}

// The first pair of edges that meet where they must not: edges of one contour other than
// at the point two neighbours share, or edges of two contours anywhere.
bool FindMeeting (const std::vector<Contour2>& contours, const std::vector<Edge>& edges, size_t& first, size_t& second)
{
    std::vector<size_t> order (edges.size ());
    for (size_t i = 0; i < order.size (); ++i)
        order[i] = i;
    // Sorting by the left end lets the inner loop stop at the first edge that starts right of e,
    // as every later one does too.
    std::sort (order.begin (), order.end (), [&] (size_t a, size_t b) { return edges[a].xLow < edges[b].xLow; });
    for (size_t oi = 0; oi < order.size (); ++oi) {
        const Edge& e = edges[order[oi]];
        const Contour2& ec = contours[e.contour];
        const KSegment es (K (ec[e.from]), K (ec[(e.from + 1) % e.count]));
        // The comparison includes equality, so an edge starting exactly where e ends is still
        // tested: for e from x = 0 to 4, one starting at 4 is looked at and one starting at 4.1
        // ends the loop.
        for (size_t oj = oi + 1; oj < order.size () && edges[order[oj]].xLow <= e.xHigh; ++oj) {
            const Edge& f = edges[order[oj]];
            if (f.yLow > e.yHigh || f.yHigh < e.yLow)
                continue;
            const Contour2& fc = contours[f.contour];
            if (e.contour == f.contour) {
                const size_t n = e.count;
                // Neighbours share a point and would count as intersecting, so they are passed
                // over unless the second folds back. The sweep can meet the pair in either order,
                // hence the same test with e and f swapped.
                if ((e.from + 1) % n == f.from && !FoldsBack (ec[e.from], ec[f.from], fc[(f.from + 1) % n]) && n > 3)
                    continue;
                if ((f.from + 1) % n == e.from && !FoldsBack (fc[f.from], ec[e.from], ec[(e.from + 1) % n]) && n > 3)
                    continue;
                if (n == 3)
                    continue;    // a triangle with an area has no meeting edges
            }
            if (CGAL::do_intersect (es, KSegment (K (fc[f.from]), K (fc[(f.from + 1) % f.count])))) {
                // Sweep positions are turned back into edge indices, the smaller first, because
                // the caller takes the second edge to be of the same or a later contour.
                first = std::min (order[oi], order[oj]);
                second = std::max (order[oi], order[oj]);
                return true;
            }
        }
    }
    return false;
}

// A contour ready for point-in-polygon tests.
struct Region {
    std::vector<KPoint> points;
    double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;

    explicit Region (const Contour2& contour)
    {
        for (const API_Coord& c : contour)
            points.push_back (K (c));
        // Needs at least one point, since the iterators are dereferenced below; CheckContour has
        // made sure of that.
        auto [xl, xh] = std::minmax_element (contour.begin (), contour.end (), [] (const API_Coord& a, const API_Coord& b) { return a.x < b.x; });
        auto [yl, yh] = std::minmax_element (contour.begin (), contour.end (), [] (const API_Coord& a, const API_Coord& b) { return a.y < b.y; });
        xLow = xl->x, xHigh = xh->x, yLow = yl->y, yHigh = yh->y;
    }

    bool Holds (const API_Coord& p) const
    {
        if (p.x < xLow || p.x > xHigh || p.y < yLow || p.y > yHigh)
            return false;
        // A point on the boundary does not count as inside. CGAL expects a simple polygon here,
        // which FindMeeting has established by now.
        return CGAL::bounded_side_2 (points.begin (), points.end (), K (p), Kernel ()) == CGAL::ON_BOUNDED_SIDE;
    }
};

std::string ContourName (size_t k)
{
    return k == 0 ? "the outline" : "hole " + std::to_string (k - 1);
}

} // namespace

bool CheckPlanPolygon (const std::vector<Contour2>& contours, PolygonFault& fault)
{
    for (size_t k = 0; k < contours.size (); ++k) {
        if (!CheckContour (contours[k], fault.reason)) {
            fault.contour = k;
            return false;
        }
    }
    std::vector<Edge> edges;
    for (size_t k = 0; k < contours.size (); ++k) {
        const Contour2& c = contours[k];
        for (size_t i = 0; i < c.size (); ++i) {
            const API_Coord& a = c[i];
            const API_Coord& b = c[(i + 1) % c.size ()];
            edges.push_back ({k, i, c.size (), std::min (a.x, b.x), std::max (a.x, b.x), std::min (a.y, b.y), std::max (a.y, b.y)});
        }
    }
    size_t first = 0, second = 0;
    if (FindMeeting (contours, edges, first, second)) {
        const Edge& e = edges[first];
        const Edge& f = edges[second];
        if (e.contour == f.contour) {
            fault.contour = e.contour;
            fault.reason = "the contour is not simple: " + EdgeName (e) + " meets " + EdgeName (f);
        } else {
            // Edges are in contour order: the later contour is the one at fault.
            fault.contour = f.contour;
            fault.reason = EdgeName (f) + " meets " + ContourName (e.contour) + " (" + EdgeName (e) + ")";
        }
        return false;
    }
    // No contours meet: each hole lies wholly inside or wholly outside any other contour.
    std::vector<Region> regions;
    for (const Contour2& contour : contours)
        regions.emplace_back (contour);
    for (size_t k = 1; k < contours.size (); ++k) {
        // One point speaks for the whole hole, since a hole that reached across the outline would
        // have been found as a meeting.
        if (!regions[0].Holds (contours[k][0])) {
            fault.contour = k;
            fault.reason = "the hole lies outside the outline";
            return false;
        }
        // The hole reported is the inner one: if contour 2 surrounds contour 1, the fault names
        // contour 1.
        for (size_t j = 1; j < contours.size (); ++j) {
            if (j != k && regions[j].Holds (contours[k][0])) {
                fault.contour = k;
                fault.reason = "the hole lies inside " + ContourName (j);
                return false;
            }
        }
    }
    return true;
}

} // namespace host::model3d
