// Circular arcs given by their two ends and the angle they turn through.
#pragma once

#include "APIdefs_Base.h"

namespace Geometry {

// The centre of the arc from begC to endC turning through angle (radians, positive
// counter-clockwise). False for a zero angle or coincident ends.
bool ArcGetOrigo (const API_Coord* begC, const API_Coord* endC, double angle, API_Coord* origo);

} // namespace Geometry
