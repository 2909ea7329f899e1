#include "ArcGeometry.hpp"

#include <cmath>

namespace Geometry {

bool ArcGetOrigo (const API_Coord* begC, const API_Coord* endC, double angle, API_Coord* origo)
{
    if (begC == nullptr || endC == nullptr || origo == nullptr || !std::isfinite (angle))
        return false;
    const double dx = endC->x - begC->x;
    const double dy = endC->y - begC->y;
    const double chord = std::hypot (dx, dy);
    const double half = std::fmod (angle, 2.0 * 3.14159265358979323846) / 2.0;
    if (chord == 0.0 || std::sin (half) == 0.0)
        return false;
    // The centre lies on the chord's perpendicular bisector, left of the chord for a
    // counter-clockwise arc, at distance (chord / 2) / tan (angle / 2).
    const double distance = (chord / 2.0) / std::tan (half);
    origo->x = (begC->x + endC->x) / 2.0 - dy / chord * distance;
    origo->y = (begC->y + endC->y) / 2.0 + dx / chord * distance;
    return true;
}

} // namespace Geometry
