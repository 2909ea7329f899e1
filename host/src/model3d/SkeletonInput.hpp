// What the straight skeleton can take: a plan region checked before it is handed over.
//
// The skeleton's builder assumes a simple outline with simple holes strictly inside it and
// apart from each other, and checks none of it in an optimised build: a region that breaks
// the rules may crash it, run without end or grow without bound. So every region is
// checked here first, with exact predicates, and refused with the reason.
#pragma once

#include "model3d/PlanPolygon.hpp"

#include <string>

namespace host::model3d {

// Empty when the skeleton can take the region; otherwise why not, as a short phrase
// ("contour 1 crosses itself at vertex 4"). Contours are counted from 1, the outer one
// first; vertices from 1. Checks: finite coordinates within kMaxCoordinate, at most
// kMaxSkeletonVertices vertices, at least three vertices per contour, no edge shorter than
// kSamePoint, the outer contour counter-clockwise and the holes clockwise, no contour
// touching or crossing itself or another one, every hole inside the outer contour and
// outside every other hole.
std::string SkeletonInputFault (const PlanRegion& region);

} // namespace host::model3d
