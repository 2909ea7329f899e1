// Node sharing of the polygon checker: the planes of one roof meet in nodes, but
// a roof model may give neighbouring planes nodes a fraction of a millimetre
// apart (a straight skeleton with nearly simultaneous events), and a plane may
// run out to such a node and straight back (a needle of no width). Before the
// edges are related, nearby vertices become one node and needles are cut off,
// so that a stretch shared by two planes is one edge of each, never an edge
// shared by three.
#pragma once

#include "PolygonChecker.hpp"

// Vertices of all polygons closer than RoofTol::SharedNode (taken transitively)
// become one node, at the mean of the lowest of them (pointclusters::ClusterNodes), so
// the nodes depend neither on the order of the polygons nor on the way the plan is
// turned. The
// closing record of every contour is set to its contour's first position again.
// False when the set has no polygon.
bool ShareNodes (Tiling& tiling);

// A node above or below a level edge (an eave or a ridge: its ends at one height) within
// RoofTol::SharedNode of it, away from its ends, lies on it: it moves to its foot on the
// nearest such edge, in every polygon. Left where it is, the edge would go into it and
// bend, as an eave rising to the ridge of a finger under 2 cm wide beside it. A node at
// the edge's own height (the corner of a jog beside an eave) is left to go into it.
// False when the set has no polygon.
bool MoveNodesOntoLevelEdges (Tiling& tiling);

// A node lying on an edge of another polygon (within RoofTol::SharedNode of it, away
// from its ends) goes into that edge, so that two planes sharing a stretch both have
// every node along it. The pieces of a split hip or valley are split again likewise (a few
// rounds at most). The corner of an eave facing a level edge at the bottom of a plane
// across a slot (every plane with a level edge at that corner rises on the other side)
// stays out: the two eaves are no stretch shared. False when the set has no polygon or
// memory runs out.
bool SplitEdgesAtNodes (Tiling& tiling);

// Cuts needles off every contour: a vertex at which the contour turns straight
// back (the next vertex lies on the edge just run, or the previous one on the
// edge to come) is removed, and so is a vertex that repeats its successor. The two
// ends of a blunt tip (IsBluntFold) become one node in every polygon, so that the
// strip behind it folds up sharp and goes while the planes on both sides meet.
// Repeated until nothing changes or a contour has fewer than three vertices left.
// False when the set has no polygon.
bool RemoveFolds (Tiling& tiling);

// True when the contour turns straight back at q, coming from p and going on to r.
bool IsFold (const RV_Vector3D& p, const RV_Vector3D& q, const RV_Vector3D& r);

// True when the contour p, q, r, s turns back over a short tip q-r: the edge r-s
// runs back along p-q (opposite and on it, as the edge relations see lines), so
// that the two enclose a strip too narrow for the relations to tell apart, and the
// tip crosses the strip: neither of its ends lies more than the join's reach further
// out along it than the other.
bool IsBluntFold (const RV_Vector3D& p, const RV_Vector3D& q, const RV_Vector3D& r, const RV_Vector3D& s);

// The plane of polygon i from its outer contour as a whole (Newell's normal):
// for a polygon whose triples are too short to span a plane, or that is not
// planar within the checker's strict bound, where one triple's plane may be far off.
// False (plane unchanged) when the contour encloses no area.
bool ContourPlane (const Tiling& tiling, unsigned long i, RV_Plane* plane);
