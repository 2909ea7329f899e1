// Plan polygons of roofs: contours from memos, cleaning, orientation, containment.
#pragma once

#include "APIdefs_Base.h"
#include "model3d/Tolerances.hpp"

#include <vector>

namespace host::model3d {

// A plan contour in order, without a repeat of its first point at the end.
using Contour2 = std::vector<API_Coord>;

// One connected region: the outer contour counter-clockwise, its holes clockwise.
struct PlanRegion {
    Contour2              outer;
    std::vector<Contour2> holes;
};

// The contours of a memo polygon: coords counted from 1, pends[0] = 0 and pends[k] the
// index of contour k's last coord. Pends past nCoords are cut there.
std::vector<Contour2> ContoursFromMemo (const API_Coord* coords, Int32 nCoords, const Int32* pends, Int32 nSubPolys);

// Twice the signed area: positive for counter-clockwise contours.
double SignedArea2 (const Contour2& contour);

// Drops the closing repeat, points within samePoint of the one before, and vertices on the
// line through their neighbours (straight runs, spikes). Empty when no area remains.
Contour2 CleanPlanContour (const Contour2& contour, double samePoint = kSamePoint);

// Regions of a memo polygon: the first contour is the outer one, the others its holes.
// Contours are cleaned (CleanPlanContour) and oriented; an empty result when the outer
// contour has no area.
std::vector<PlanRegion> RegionsFromMemoContours (const std::vector<Contour2>& contours, double samePoint = kSamePoint);

// Regions of closed loops given by orientation: counter-clockwise loops are outer
// contours, clockwise loops are holes of the smallest outer contour that holds them.
// Loops are taken as they are (not cleaned).
std::vector<PlanRegion> RegionsFromLoops (const std::vector<Contour2>& loops);

// The region grown by d on every side (mitered corners): outer contours move out, holes
// shrink. Nothing checks that the grown contours stay simple.
PlanRegion GrowRegion (const PlanRegion& region, double d);

// 1 inside, 0 on the boundary (within kSamePoint), -1 outside.
int PointInContour (const API_Coord& p, const Contour2& contour);

double DistanceToSegment (const API_Coord& p, const API_Coord& a, const API_Coord& b);

} // namespace host::model3d
