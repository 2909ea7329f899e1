// The planes of a run, each in its roofs' own plan frame (PlanFrame) while their edges are
// related. Planes that may meet (their plan boxes, grown by the comparisons' reach, touch,
// taken transitively) form a group, related in the frame of the group's roof with the most
// selected planes: that is the frame in which that roof was read, so a roof alone is
// related just as it was read. Groups of different frames are placed apart from each other,
// so that turning one group cannot bring it onto another.
#pragma once

#include <vector>

#include "PlanFrame.hpp"

class PlanesInFrames {
public:
    // Turns every plane of `roofs` into the frame of its group.
    PlanesInFrames ();
    // Turns them back: vertices the analysis did not move come back bit for bit.
    ~PlanesInFrames ();
    // Plane `part`, added to `roofs` meanwhile as a part of plane `whole`, turns back with it.
    void Follow (size_t part, size_t whole);
    // A plan direction of plane `p` in the frame its vertices are in.
    API_Coord Direction (size_t p, API_Coord d) const;
    PlanesInFrames (const PlanesInFrames&) = delete;
    PlanesInFrames& operator= (const PlanesInFrames&) = delete;

private:
    std::vector<PlanFrame> frames;
    std::vector<size_t>    frameOf;     // per plane
};
