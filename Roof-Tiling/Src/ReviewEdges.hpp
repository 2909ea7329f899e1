// The edges a review object carries: every real edge of a joint group's planes once,
// with its review code, and the walk over a plane's real edges that placing and
// confirming share.
#pragma once

#include <functional>
#include <vector>

#include "ACAPinc.h"
#include "RoofPlanes.hpp"

struct ReviewEdge {
    API_Coord3D from = {0.0, 0.0, 0.0};
    API_Coord3D to = {0.0, 0.0, 0.0};
    short       code = 0;   // review code
};

// Calls `visit` with (i, vertex i, vertex i + 1) for every edge i of the plane, leaving
// out the step from a contour's closing vertex to the next contour's first (the edge
// that starts where the contour's first vertex comes round again, within 1e-5).
void ForEachRealEdge (const myRoof_T& plane, const std::function<void (GS::USize, const API_Coord3D&, const API_Coord3D&)>& visit);

// The edges of the planes of joint group `group`, in plane, then vertex order: each once
// (an edge equal to one already taken, in either direction, each end within 0.01 per
// axis, is left out: the first keeps its code), with `ToDummyStatus` of its edge code.
// Planes with fewer than two vertices give none. May throw std::bad_alloc.
std::vector<ReviewEdge> CollectReviewEdges (const GS::Array<myRoof_T>& planes, unsigned long group);
// The same from the planes of the group, as `PlanesByReviewGroup` lists them.
std::vector<ReviewEdge> CollectReviewEdges (const GS::Array<myRoof_T>& planes, const std::vector<GS::UIndex>& groupPlanes);

// The planes of each joint group 1 to `groups`, in order (entry 0 and planes beyond the
// groups stay out): one pass, so that collecting every group's edges looks at each plane
// once. May throw std::bad_alloc.
std::vector<std::vector<GS::UIndex>> PlanesByReviewGroup (const GS::Array<myRoof_T>& planes, unsigned long groups);

// The same edge, in either direction: each end within 0.01 per axis.
bool SameEdge (const API_Coord3D& a0, const API_Coord3D& a1, const API_Coord3D& b0, const API_Coord3D& b1);
