/*
 * Gathers a region's contours into one list, outer first, and runs coordinate, vertex count,
 * polygon and orientation checks over it, returning a phrase for the first that fails.
 * BuildSkeleton calls it twice, on the region as given and on its copy snapped to the grid.
 */
#include "model3d/SkeletonInput.hpp"

#include "model3d/PolygonValidity.hpp"
#include "model3d/Tolerances.hpp"

#include <cmath>
#include <vector>

namespace host::model3d {

namespace {

// Takes indices from 0: Where (0, 3) gives "contour 1 at vertex 4".
std::string Where (size_t contour, size_t vertex)
{
    return "contour " + std::to_string (contour + 1) + " at vertex " + std::to_string (vertex + 1);
}

} // namespace

std::string SkeletonInputFault (const PlanRegion& region)
{
    std::vector<Contour2> contours {region.outer};
    contours.insert (contours.end (), region.holes.begin (), region.holes.end ());

    size_t total = 0;
    for (size_t k = 0; k < contours.size (); ++k) {
        total += contours[k].size ();
        for (size_t i = 0; i < contours[k].size (); ++i) {
            const API_Coord& p = contours[k][i];
            // NaN compares false with everything, so the range tests alone would let it through.
            if (!std::isfinite (p.x) || !std::isfinite (p.y) || std::fabs (p.x) > kMaxCoordinate || std::fabs (p.y) > kMaxCoordinate)
                return Where (k, i) + " lies beyond " + std::to_string (static_cast<long long> (kMaxCoordinate)) + " m or is no number";
        }
    }
    // The limit is on outline and holes together; exactly kMaxSkeletonVertices still passes.
    if (total > kMaxSkeletonVertices)
        return "it has " + std::to_string (total) + " vertices, more than the " + std::to_string (kMaxSkeletonVertices) +
               " a multi-plane roof can take";

    PolygonFault fault;
    if (!CheckPlanPolygon (contours, fault))
        return "contour " + std::to_string (fault.contour + 1) + ": " + fault.reason;

    // Simple and apart from each other: the orientation tells outline from hole.
    for (size_t k = 0; k < contours.size (); ++k) {
        // A hole at k = 1 with positive area is refused as "contour 2 does not run clockwise".
        const bool counterClockwise = SignedArea2 (contours[k]) > 0.0;
        if (counterClockwise != (k == 0))
            return "contour " + std::to_string (k + 1) + (k == 0 ? " does not run counter-clockwise" : " does not run clockwise");
    }
    return std::string ();
}

} // namespace host::model3d
