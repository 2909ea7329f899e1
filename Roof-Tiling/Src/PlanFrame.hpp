// The roof's own plan frame. The edge analysis compares points axis by axis (two vertices
// are one when every axis agrees within a centimetre), and such a test depends on which
// way the axes lie: two skeleton nodes 1.2 cm apart are one node when the house faces
// north and two when it is turned by 45 degrees. Run in a frame turned with the roof's
// eaves, the comparisons give the same answer whichever way the house faces.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "ACAPinc.h"
#include "PointClusters.hpp"

class PlanFrame {
public:
    using Edge = std::pair<API_Coord3D, API_Coord3D>;

    // The frame of the edges' horizontal ones: turned so that their dominant direction,
    // taken modulo a right angle, runs along x. Without a horizontal edge the frame is
    // the plan's own.
    static PlanFrame OfEdges (const std::vector<Edge>& edges);

    // The frame whose x axis is the plan's turned by `angle` (radians), about a pivot
    // near the points it will take, which keeps their frame coordinates small.
    static PlanFrame Turned (double angle, API_Coord pivot);

    // As Turned, with the pivot's image moved to `at`, even when the angle is 0: frames
    // of parts of a plan that lie apart, placed apart from each other in one space.
    static PlanFrame Placed (double angle, API_Coord pivot, API_Coord at);

    // The point's image, without taking it in: to measure where a part will lie.
    API_Coord Image (const API_Coord3D& p) const;

    // A plan direction in the frame: turned, not moved.
    API_Coord Direction (API_Coord d) const;

    // How far the frame's axes are turned from the plan's (radians).
    double Angle () const { return angle; }

    // True when the frame is the plan's own: In and Out then give back what they get.
    bool IsPlan () const { return plan; }

    // A point of the plan in the frame. Each point taken in is remembered, so that Out
    // gives back that very point for its image, bit for bit.
    API_Coord3D In (const API_Coord3D& p);
    // A point of the frame in the plan: the point taken in, when it is the image of one.
    API_Coord3D Out (const API_Coord3D& q) const;

private:
    bool plan = true;
    double angle = 0.0;
    double cosA = 1.0, sinA = 0.0;
    API_Coord pivot {0.0, 0.0};
    API_Coord at {0.0, 0.0};
    std::unordered_map<pointclusters::ExactKey, API_Coord3D, pointclusters::ExactKeyHash> taken;
};
