/*
 * Turns polygon coordinates into plan regions and answers geometric questions about them. Memo
 * data goes through ContoursFromMemo to RegionsFromMemoContours, which cleans and orients each
 * contour; loops that already carry their orientation go through RegionsFromLoops instead.
 * GrowRegion relies on that orientation and on neighbouring points being distinct, so it belongs
 * after those steps. PointInContour and DistanceToSegment share one boundary tolerance, and no
 * state is kept between calls.
 */
#include "model3d/PlanPolygon.hpp"

#include "model3d/Tolerances.hpp"

#include <algorithm>
#include <cmath>

namespace host::model3d {

namespace {

double Dist (const API_Coord& a, const API_Coord& b)
{
    return std::hypot (a.x - b.x, a.y - b.y);
}

// Reversing also changes which point comes first, so vertex and edge indices taken before this
// call no longer apply.
void Orient (Contour2& contour, bool counterClockwise)
{
    if ((SignedArea2 (contour) > 0.0) != counterClockwise)
        std::reverse (contour.begin (), contour.end ());
}

} // namespace

std::vector<Contour2> ContoursFromMemo (const API_Coord* coords, Int32 nCoords, const Int32* pends, Int32 nSubPolys)
{
    std::vector<Contour2> contours;
    if (coords == nullptr || pends == nullptr)
        return contours;
    // With pends {0, 4, 8} the first contour takes coords 1 to 4 and the second 5 to 8; coords[0]
    // is never read.
    Int32 begin = 1;
    for (Int32 k = 1; k <= nSubPolys; ++k) {
        const Int32 end = std::min (pends[k], nCoords);
        Contour2 contour;
        for (Int32 i = begin; i <= end; ++i)
            contour.push_back (coords[i]);
        contours.push_back (std::move (contour));
        // An end smaller than an earlier one yields an empty contour and must not move begin back:
        // with pends {0, 4, 2, 6} the third contour still starts at 5.
        begin = std::max (begin, end + 1);
    }
    return contours;
}

double SignedArea2 (const Contour2& contour)
{
    double sum = 0.0;
    const size_t n = contour.size ();
    // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) gives 2, so callers halve it before
    // comparing with kMinArea.
    for (size_t i = 0; i < n; ++i) {
        const API_Coord& a = contour[i];
        const API_Coord& b = contour[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

double DistanceToSegment (const API_Coord& p, const API_Coord& a, const API_Coord& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A repeated point makes an edge of no length, which would divide by zero below.
    if (len2 == 0.0)
        return Dist (p, a);
    // Clamping keeps the foot point on the segment: for p (5,3) and the segment (0,0) to (4,0), t
    // is 20/16, cut to 1, so the distance is measured to b.
    const double t = std::clamp (((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot (p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Contour2 CleanPlanContour (const Contour2& contour, double samePoint)
{
    Contour2 points = contour;
    // Merge near-equal neighbours, then drop one vertex on the line through its neighbours
    // (this takes spikes too); repeat until nothing changes. Every round that goes on has
    // removed a point, so the loop ends.
    bool changed = true;
    while (changed && points.size () >= 3) {
        changed = false;
        Contour2 merged;
        for (const API_Coord& p : points) {
            // The comparison is with the last point kept, so a run of tiny steps still leaves a
            // point once it has moved samePoint away.
            if (merged.empty () || Dist (merged.back (), p) >= samePoint)
                merged.push_back (p);
        }
        while (merged.size () > 1 && Dist (merged.back (), merged.front ()) < samePoint)
            merged.pop_back ();
        changed = merged.size () != points.size ();
        points = std::move (merged);
        // Stops after one removal, because the new neighbours may now need merging and the
        // references into points are stale.
        for (size_t i = 0; i < points.size () && !changed && points.size () >= 3; ++i) {
            const API_Coord& prev = points[(i + points.size () - 1) % points.size ()];
            const API_Coord& next = points[(i + 1) % points.size ()];
            const API_Coord& p = points[i];
            const double base = Dist (prev, next);
            const double cross = (next.x - prev.x) * (p.y - prev.y) - (next.y - prev.y) * (p.x - prev.x);
            // cross / base is the distance of p from the line prev-next; testing base first avoids
            // dividing by almost nothing when a spike returns to its start.
            if (base < samePoint || std::fabs (cross) / base < kCollinear) {
                points.erase (points.begin () + static_cast<std::ptrdiff_t> (i));
                changed = true;
            }
        }
    }
    if (points.size () < 3 || std::fabs (SignedArea2 (points)) / 2.0 < kMinArea)
        return {};
    return points;
}

std::vector<PlanRegion> RegionsFromMemoContours (const std::vector<Contour2>& contours, double samePoint)
{
    std::vector<PlanRegion> regions;
    if (contours.empty ())
        return regions;
    PlanRegion region;
    region.outer = CleanPlanContour (contours.front (), samePoint);
    if (region.outer.empty ())
        return regions;
    Orient (region.outer, true);
    for (size_t k = 1; k < contours.size (); ++k) {
        Contour2 hole = CleanPlanContour (contours[k], samePoint);
        // Skipped holes close the gap, so positions in region.holes need not match those in
        // contours.
        if (hole.empty ())
            continue;
        Orient (hole, false);
        region.holes.push_back (std::move (hole));
    }
    regions.push_back (std::move (region));
    return regions;
}

std::vector<PlanRegion> RegionsFromLoops (const std::vector<Contour2>& loops)
{
    std::vector<PlanRegion> regions;
    std::vector<double> areas;
    // Outer contours are collected first, so a hole may come before its outer contour in loops;
    // areas runs parallel to regions.
    for (const Contour2& loop : loops) {
        const double area = SignedArea2 (loop) / 2.0;
        if (area >= kMinArea) {
            regions.push_back ({loop, {}});
            areas.push_back (area);
        }
    }
    for (const Contour2& loop : loops) {
        if (SignedArea2 (loop) / 2.0 > -kMinArea)
            continue;
        // A hole may touch its outer contour at vertices: test the midpoints of its edges
        // until one is clearly inside or outside.
        size_t best = regions.size ();
        for (size_t r = 0; r < regions.size (); ++r) {
            int side = 0;
            for (size_t i = 0; i < loop.size () && side == 0; ++i) {
                const API_Coord& a = loop[i];
                const API_Coord& b = loop[(i + 1) % loop.size ()];
                side = PointInContour ({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, regions[r].outer);
            }
            if (side > 0 && (best == regions.size () || areas[r] < areas[best]))
                best = r;
        }
        // A hole inside no outer contour is dropped.
        if (best < regions.size ())
            regions[best].holes.push_back (loop);
    }
    return regions;
}

PlanRegion GrowRegion (const PlanRegion& region, double d)
{
    // Every contour has the region on its left: each vertex moves against the mean of its
    // edges' inward normals, scaled so that both edges move by d.
    const auto grow = [d] (const Contour2& contour) {
        Contour2 grown;
        const size_t n = contour.size ();
        for (size_t i = 0; i < n; ++i) {
            const API_Coord& prev = contour[(i + n - 1) % n];
            const API_Coord& v = contour[i];
            const API_Coord& next = contour[(i + 1) % n];
            const double l1 = Dist (prev, v);
            const double l2 = Dist (v, next);
            const API_Coord n1 {-(v.y - prev.y) / l1, (v.x - prev.x) / l1};
            const API_Coord n2 {-(next.y - v.y) / l2, (next.x - v.x) / l2};
            // This is 1 plus the cosine of the turn: at a square's corner (10,0) the normals are
            // (0,1) and (-1,0), scale is 1, and d = 1 gives (11,-1). It nears zero where an edge
            // doubles back, throwing the vertex far out.
            const double scale = 1.0 + n1.x * n2.x + n1.y * n2.y;
            grown.push_back ({v.x - d * (n1.x + n2.x) / scale, v.y - d * (n1.y + n2.y) / scale});
        }
        return grown;
    };
    PlanRegion grown {grow (region.outer), {}};
    for (const Contour2& hole : region.holes)
        grown.holes.push_back (grow (hole));
    return grown;
}

int PointInContour (const API_Coord& p, const Contour2& contour)
{
    const size_t n = contour.size ();
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const API_Coord& a = contour[i];
        const API_Coord& b = contour[(i + 1) % n];
        if (DistanceToSegment (p, a, b) < kSamePoint)
            return 0;
        // The uneven comparison counts a vertex level with p only once where the contour passes
        // through it, and skips horizontal edges, so the division below never meets zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? 1 : -1;
}

} // namespace host::model3d
