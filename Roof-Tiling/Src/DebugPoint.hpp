// Debug marker of the roof analysis: a hotspot left in the project.
#pragma once

#include "RoofGeometry.hpp"

// Creates a hotspot with the given pen at point (plan position x, y; height z)
// from the host's hotspot defaults. The marker stays in the project; a failed
// creation is ignored, since the marker is only a hint for whoever looks at the
// model.
void td_DbgPutPoint (RV_Vector3D point, short pen);
