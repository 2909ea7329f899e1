// The interior straight skeleton of one plan region (CGAL), as faces over shared nodes.
#pragma once

#include "model3d/PlanPolygon.hpp"

#include <string>
#include <vector>

namespace host::model3d {

struct SkeletonNode {
    API_Coord point;
    double    time;         // distance from the outline at which the wavefront reaches it
    bool      contour;      // a vertex of the region's outline (time 0)
};

// The face swept by one outline edge: contour 0 is the outer one, then the holes in order;
// edge i runs from vertex i to vertex i + 1. The loop runs counter-clockwise; the face's
// main part (withEdge) starts with the edge's two ends. Where merged nodes pinch a face,
// the part cut off is a face of its own without the edge.
struct SkeletonFace {
    size_t              contour = 0;
    size_t              edge = 0;
    bool                withEdge = true;
    std::vector<size_t> loop;
};

struct Skeleton {
    std::vector<SkeletonNode> nodes;
    std::vector<SkeletonFace> faces;
};

// False when no skeleton can be built for the region, with the reason when asked for: a
// region the skeleton cannot take (see SkeletonInput.hpp) or a failure of the skeleton's
// builder. Inner nodes closer than kMergeNodes are one node, placed where it fits the
// planes of all their faces best; an inner node that close to an outline vertex becomes
// that vertex. Faces are rebuilt over the merged nodes, and a face left with fewer than
// three nodes is dropped; a face left running out along an edge and straight back to a node
// on it loses that needle, and the face across the edge takes the node. So neighbouring
// faces share their corners exactly, with no node of one inside an edge of the other.
// The skeleton is built in the region's own frame (SkeletonFrame.hpp), so a turned region
// gives the turned skeleton.
bool BuildSkeleton (const PlanRegion& region, Skeleton& skeleton, std::string* reason = nullptr);

} // namespace host::model3d
