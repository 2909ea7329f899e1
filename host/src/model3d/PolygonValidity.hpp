// Whether a plan polygon is one the roof model can take, as a roof tool checks it before
// it builds anything: every contour has at least three distinct points, no edge of zero
// length (shorter than kSamePoint) and an area; the outline is simple; the holes lie inside
// it, touching neither it nor each other.
#pragma once

#include <string>
#include <vector>

#include "model3d/PlanPolygon.hpp"

namespace host::model3d {

struct PolygonFault {
    size_t      contour = 0;    // 0: the outline, k: hole k (the contour at index k)
    std::string reason;         // says what is wrong, naming points by their index in the contour
};

// True when the contours (the outline first, then its holes, each without a repeat of its
// first point) make a valid polygon; otherwise the first fault found. Points are compared
// exactly (robust predicates), so nearly touching contours are no fault.
bool CheckPlanPolygon (const std::vector<Contour2>& contours, PolygonFault& fault);

} // namespace host::model3d
