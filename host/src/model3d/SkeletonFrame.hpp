// The frame a plan region's straight skeleton is built in.
//
// The skeleton's builder decides events exactly for the coordinates it is given, so walls
// exactly in line upright are no longer in line once the region is turned and rounded:
// their faces then meet wherever the rounding puts the lines' crossing, and the faces
// around them change. Built in a frame of the region's own, on a grid of about a
// micrometre, a turned region hands the builder the very same coordinates, and its roof
// is the turned roof. Only the skeleton's form comes from the grid: its inner nodes are
// placed back where the planes of the given edges meet.
#pragma once

#include "model3d/PlanPolygon.hpp"

namespace host::model3d {

class SkeletonFrame {
public:
    // The frame of the outer contour's longest edge (of edges as long, the one whose
    // following edges are longest): its start is the origin and it runs along x. An
    // upright edge gives a frame turned by a right angle or not at all, so coordinates
    // keep their exact relations.
    explicit SkeletonFrame (const Contour2& outer);

    // On the grid: points closer together than a micrometre may become one.
    API_Coord ToLocal (const API_Coord& p) const;
    API_Coord ToWorld (const API_Coord& p) const;
    PlanRegion ToLocal (const PlanRegion& region) const;

private:
    API_Coord origin {0.0, 0.0};
    double    cosine = 1.0;
    double    sine = 0.0;
};

} // namespace host::model3d
