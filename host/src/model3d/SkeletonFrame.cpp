#include "model3d/SkeletonFrame.hpp"

#include <cmath>
#include <vector>

namespace host::model3d {

namespace {

// A power of two, so that snapping is exact: about 0.95 micrometre.
constexpr double kGridPerMetre = 1048576.0;
// Lengths this close count as equal when the longest edge is chosen: far above what turning
// and rounding change a length by.
constexpr double kSameLength = 1e-5;

double Snap (double v)
{
    return std::nearbyint (v * kGridPerMetre) / kGridPerMetre;
}

double EdgeLength (const Contour2& c, size_t i)
{
    const API_Coord& a = c[i];
    const API_Coord& b = c[(i + 1) % c.size ()];
    return std::hypot (b.x - a.x, b.y - a.y);
}

// -1, 0 or 1 as edge i and the edges after it are shorter than, as long as or longer than
// edge j and the edges after it, edge by edge.
int CompareFrom (const Contour2& c, const std::vector<double>& length, size_t i, size_t j)
{
    for (size_t k = 0; k < c.size (); ++k) {
        const double li = length[(i + k) % c.size ()];
        const double lj = length[(j + k) % c.size ()];
        if (std::fabs (li - lj) > kSameLength)
            return li < lj ? -1 : 1;
    }
    return 0;
}

} // namespace

SkeletonFrame::SkeletonFrame (const Contour2& outer)
{
    if (outer.size () < 2)
        return;
    std::vector<double> length (outer.size ());
    for (size_t i = 0; i < outer.size (); ++i)
        length[i] = EdgeLength (outer, i);
    size_t best = 0;
    for (size_t i = 1; i < outer.size (); ++i) {
        if (CompareFrom (outer, length, i, best) > 0)
            best = i;
    }
    if (!(length[best] > 0.0))
        return;
    const API_Coord& a = outer[best];
    const API_Coord& b = outer[(best + 1) % outer.size ()];
    origin = a;
    cosine = (b.x - a.x) / length[best];
    sine = (b.y - a.y) / length[best];
}

API_Coord SkeletonFrame::ToLocal (const API_Coord& p) const
{
    const double dx = p.x - origin.x, dy = p.y - origin.y;
    return {Snap (dx * cosine + dy * sine), Snap (dy * cosine - dx * sine)};
}

API_Coord SkeletonFrame::ToWorld (const API_Coord& p) const
{
    return {origin.x + p.x * cosine - p.y * sine, origin.y + p.x * sine + p.y * cosine};
}

PlanRegion SkeletonFrame::ToLocal (const PlanRegion& region) const
{
    PlanRegion local;
    local.outer.reserve (region.outer.size ());
    for (const API_Coord& p : region.outer)
        local.outer.push_back (ToLocal (p));
    for (const Contour2& hole : region.holes) {
        Contour2& out = local.holes.emplace_back ();
        out.reserve (hole.size ());
        for (const API_Coord& p : hole)
            out.push_back (ToLocal (p));
    }
    return local;
}

} // namespace host::model3d
