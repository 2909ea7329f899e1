// Named tolerances and bounds of the 3D model generator (lengths in metres).
#pragma once

#include <cstddef>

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

// Skeleton nodes closer than this are one node, and pivot points closer than this one
// point: a host's roof model has no sub-millimetre features, and planes that meet near one
// point must share that very vertex (edges of rounding length between them make
// neighbouring planes disagree on their corners). Also the distance within which points
// on a level's upper height are one point.
constexpr double kMergeNodes = 1e-3;

// No plan or model coordinate, length or height goes beyond this (m): a building lives
// within a few hundred kilometres of its origin, and the skeleton's exact arithmetic must
// never see a value it cannot convert.
constexpr double kMaxCoordinate = 1e7;

// The most vertices (all contours together) of one plan region given to the straight
// skeleton. The skeleton's time grows faster than linearly with the count, most for
// outlines with many corners on one circle: about 5 s at 1,600 such corners, a minute and
// more at 10,000. Past this the roof gets no model and says why.
constexpr std::size_t kMaxSkeletonVertices = 2000;

// Slopes are taken between 0 and this (radians): steeper planes have no finite height.
constexpr double kMaxSlope = 1.5707963267948966 - 1e-6;

} // namespace host::model3d
