#include "PlanFrame.hpp"

#include <cmath>

#include "Tolerances.hpp"

namespace {

// An edge counts towards the frame when it rises less than this over its length.
constexpr double HorizontalRise = 0.001;
// Edges shorter than this in plan give no direction worth following.
constexpr double ShortestDirection = 0.1;
// Below this share of the summed lengths the directions cancel (an octagon, say), and the
// longest horizontal edge sets the frame instead.
constexpr double WeakResultant = 0.2;

struct DirectionSum {
    double c = 0.0, s = 0.0, total = 0.0;   // length-weighted (cos 4a, sin 4a), and the lengths
    double longest = 0.0, longestAngle = 0.0;
    API_Coord pivot {0.0, 0.0};
    bool any = false;
};

void Add (DirectionSum& sum, const API_Coord3D& a, const API_Coord3D& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot (dx, dy);
    if (len < ShortestDirection || std::fabs (b.z - a.z) > HorizontalRise * len)
        return;
    if (!sum.any)
        sum.pivot = {a.x, a.y};
    sum.any = true;
    // The direction taken four times over: directions a right angle apart count as one.
    const double ux = dx / len, uy = dy / len;
    const double c2 = ux * ux - uy * uy, s2 = 2.0 * ux * uy;
    sum.c += len * (c2 * c2 - s2 * s2);
    sum.s += len * (2.0 * c2 * s2);
    sum.total += len;
    if (len > sum.longest) {
        sum.longest = len;
        sum.longestAngle = std::atan2 (c2 * s2 * 2.0, c2 * c2 - s2 * s2) / 4.0;
    }
}

} // namespace

PlanFrame PlanFrame::OfEdges (const std::vector<Edge>& edges)
{
    DirectionSum sum;
    for (const Edge& edge : edges)
        Add (sum, edge.first, edge.second);
    if (!sum.any)
        return PlanFrame ();
    double angle = sum.longestAngle;
    if (std::hypot (sum.c, sum.s) >= WeakResultant * sum.total)
        angle = std::atan2 (sum.s, sum.c) / 4.0;
    return Turned (angle, sum.pivot);
}

PlanFrame PlanFrame::Turned (double angle, API_Coord pivot)
{
    if (angle == 0.0)
        return PlanFrame ();
    return Placed (angle, pivot, {0.0, 0.0});
}

PlanFrame PlanFrame::Placed (double angle, API_Coord pivot, API_Coord at)
{
    PlanFrame frame;
    frame.plan = false;
    frame.angle = angle;
    frame.cosA = std::cos (angle);
    frame.sinA = std::sin (angle);
    frame.pivot = {std::floor (pivot.x), std::floor (pivot.y)};
    frame.at = at;
    return frame;
}

API_Coord PlanFrame::Image (const API_Coord3D& p) const
{
    if (plan)
        return {p.x, p.y};
    // Turning by minus the angle brings the dominant direction onto x.
    const double x = p.x - pivot.x, y = p.y - pivot.y;
    return {cosA * x + sinA * y + at.x, -sinA * x + cosA * y + at.y};
}

API_Coord PlanFrame::Direction (API_Coord d) const
{
    if (plan)
        return d;
    return {cosA * d.x + sinA * d.y, -sinA * d.x + cosA * d.y};
}

API_Coord3D PlanFrame::In (const API_Coord3D& p)
{
    if (plan)
        return p;
    const API_Coord image = Image (p);
    const API_Coord3D q {image.x, image.y, p.z};
    taken.emplace (pointclusters::KeyOf (q), p);
    return q;
}

API_Coord3D PlanFrame::Out (const API_Coord3D& q) const
{
    if (plan)
        return q;
    const auto known = taken.find (pointclusters::KeyOf (q));
    if (known != taken.end ())
        return known->second;
    const double x = q.x - at.x, y = q.y - at.y;
    return {cosA * x - sinA * y + pivot.x, sinA * x + cosA * y + pivot.y, q.z};
}
