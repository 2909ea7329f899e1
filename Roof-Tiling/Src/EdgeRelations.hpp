// How two straight 3D edges of roof planes relate: crossing, the same edge
// (either way round), or lying along each other so that ends of the first
// must be inserted into the second. Used by the polygon checker to insert
// missing vertices and by the edge flagging to find shared edges.
#pragma once

#include "RoofGeometry.hpp"

// Relation codes of EdgeRel_T::relation.
enum EdgeRelationCode : unsigned int {
    EdgeRel_None        = 0,
    EdgeRel_Reversed    = 2,    // same edge, run the other way
    EdgeRel_Same        = 3,    // same edge, same direction
    EdgeRel_BothInside  = 4,    // A along B, both ends strictly inside B
    EdgeRel_OneInside   = 5,    // A along B, exactly one end strictly inside B
    EdgeRel_Cross       = 6,    // A and B cross
    EdgeRel_Multiple    = 7     // the edge meets more than two polygons (edge flagging)
};

// Pen of the hotspot left at every crossing of two roof edges.
constexpr short CrossingMarkerPen = 10;

// Relation of a first edge A to a second edge B. Callers clear the whole
// record before each comparison (EdgeRel_T {}); the comparisons write only
// relation, insPointn and the insert points, and only when they find a relation.
struct EdgeRel_T {
    unsigned int  relation = EdgeRel_None;
    short         insPointn = 0;    // ends of A inside B, to be inserted into B
    unsigned long srcPoly = 0;      // polygon of A (set by the caller)
    unsigned long actPoly = 0;      // polygon of B (set by the caller)
    unsigned long actVert = 0;      // index of B in its polygon (set by the caller)
    RV_Vector3D   insPoint1;        // insert points in B's direction of travel
    RV_Vector3D   insPoint2;
};

// p is an end of e or lies on e between its ends (within 0.01 degree as seen from both ends).
bool IsPointOnEdge (const RV_Vector3D& p, const RV_Edge3D& e);

// A and B cross away from their ends; *out (when given) receives the crossing point.
bool EdgesIntersect (const RV_Edge3D& A, const RV_Edge3D& B, RV_Vector3D* out);

// A and B are parallel and share a stretch: writes relation 2, 3, 4 or 5 and returns true.
bool EdgesCoincident (const RV_Edge3D& A, const RV_Edge3D& B, EdgeRel_T* rel);

// Leaves a mark where two edges cross (the host hotspot of td_DbgPutPoint in
// the add-on; a recorder in tests).
using CrossingMarker = void (*) (RV_Vector3D point, short pen);

// The relation of A to B: relation 6 and false when they cross (after marking
// the crossing with pen 10); otherwise whatever EdgesCoincident finds, and true.
// The polygon checker's Tiling::GetEdgeRelation is this with td_DbgPutPoint.
bool RelateEdges (const RV_Edge3D& A, const RV_Edge3D& B, EdgeRel_T* rel, CrossingMarker mark);
