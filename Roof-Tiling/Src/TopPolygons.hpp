// The top polygons of a roof's model as the reader takes them, and how their vertices
// become the nodes the roof planes share. A model's faces meet in its vertices, but its
// features may be smaller than the edge analysis can tell apart (a jog of a wall by a
// centimetre or two): such vertices are one node, faces smaller than a plane can be are
// a node as a whole, and a face that then runs through one node twice is as many faces
// as the loops it makes, without those that enclose nothing.
#pragma once

#include <vector>

#include "ACAPinc.h"

// One top polygon of a body as the model chains it: its edges in order, a marker
// (contourEnd) after each contour.
struct ModelEdge {
    API_Coord3D a;
    API_Coord3D b;
    bool        contourEnd;
};

struct TopPolygon {
    API_Coord3D            normal;
    std::vector<ModelEdge> edges;
};

// After JoinInRoofFrame the vertices that are one node have one position: a node is
// told by its exact coordinates.
inline bool SameNode (const API_Coord3D& p, const API_Coord3D& q)
{
    return p.x == q.x && p.y == q.y && p.z == q.z;
}

// In the frame of the polygons' own eaves (PlanFrame), so that which vertices join does not
// depend on which way the roof faces: vertices that are one model vertex (within 1 cm per
// axis, taken transitively) all move to the same node, at pointclusters::ClusterNodes, and
// a face whose outer contour is left smaller than a plane (RoofTol::MinPlaneArea) with its
// corners as close as those of one model vertex, or rising and spanning no more than
// RoofTol::SmallFaceSpan, is one node as a whole. Then a contour that runs
// through one node twice is cut there into simple loops; loops that enclose no plane's
// area go. The largest loop of an outer contour stays the polygon's, the others become
// polygons of the same normal; a hole keeps its loops. Edges whose ends are one node go.
// Gives the frame's angle, with which the analysis later relates the roof's planes.
double JoinInRoofFrame (std::vector<TopPolygon>& tops);
