// Centres of circular arcs given by their ends and turning angle.
#include "ArcGeometry.hpp"

#include <cmath>

namespace Geometry {

bool ArcGetOrigo (const API_Coord* begC, const API_Coord* endC, double angle, API_Coord* origo)
{
    if (begC == nullptr || endC == nullptr || origo == nullptr)
        return false;
    const double cx = endC->x - begC->x;
    const double cy = endC->y - begC->y;
    const double length = std::hypot (cx, cy);
    if (!std::isfinite (angle) || angle == 0.0 || !(length > 0.0) || !std::isfinite (length))
        return false;
    // The centre lies on the chord's bisector: to the left of begC -> endC for a turn
    // below half a circle counter-clockwise, to the right beyond it.
    const double distance = 0.5 * length / std::tan (0.5 * angle);
    origo->x = 0.5 * (begC->x + endC->x) - cy / length * distance;
    origo->y = 0.5 * (begC->y + endC->y) + cx / length * distance;
    return true;
}

} // namespace Geometry
