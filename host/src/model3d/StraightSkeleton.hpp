// The interior straight skeleton of one plan region (CGAL), as faces over shared nodes.
#pragma once

#include "model3d/PlanPolygon.hpp"

#include <vector>

namespace host::model3d {

struct SkeletonNode {
    API_Coord point;
    double    time;         // distance from the outline at which the wavefront reaches it
    bool      contour;      // a vertex of the region's outline (time 0)
};

// The face swept by one outline edge: contour 0 is the outer one, then the holes in order;
// edge i runs from vertex i to vertex i + 1. The loop runs counter-clockwise and starts
// with the edge's two ends.
struct SkeletonFace {
    size_t              contour = 0;
    size_t              edge = 0;
    std::vector<size_t> loop;
};

struct Skeleton {
    std::vector<SkeletonNode> nodes;
    std::vector<SkeletonFace> faces;
};

// False when no skeleton can be built for the region. Nodes closer than kSamePoint are
// one node; a face left with fewer than three nodes is dropped.
bool BuildSkeleton (const PlanRegion& region, Skeleton& skeleton);

} // namespace host::model3d
