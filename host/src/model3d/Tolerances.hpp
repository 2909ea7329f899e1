// Named tolerances of the 3D model generator (lengths in metres).
#pragma once

namespace host::model3d {

// Two points closer than this are the same point: consecutive contour points are merged,
// outline vertices snap onto the contour vertices they hit.
constexpr double kSamePoint = 1e-6;

// A contour whose area (m²) is below this is a sliver and is dropped.
constexpr double kMinArea = 1e-10;

// A plan vertex closer than this to the line through its neighbours is dropped, so that
// straight runs of an outline give one edge and no face of zero width.
constexpr double kCollinear = 1e-6;

// A unit normal whose z is below this is a vertical face's: its z is set to exactly 0.
constexpr double kVerticalNormal = 1e-9;

// Skeleton times (distances from the outline, m) closer than this are one height: a node
// this close to a level's top lies on it.
constexpr double kSameTime = 1e-9;

// Slopes are taken between 0 and this (radians): steeper planes have no finite height.
constexpr double kMaxSlope = 1.5707963267948966 - 1e-6;

} // namespace host::model3d
