// Edge classification: every edge of every plane gets an edge code (what the edge
// is: eaves, ridge, hip, valley, verge, opening ...) and a geom code (its bare
// geometry, kept when the review turns codes into review codes and back).
#pragma once

#include "PolygonChecker.hpp"

// Edge codes (the `status` array of a plane).
enum EdgeCode : short {
    EdgeCode_NoEdge         = -1,   // the "edge" that starts at a contour's closing vertex
    EdgeCode_Unclassified   = 111,  // shared by more than two planes, or no rule matched
    EdgeCode_FreeLower      = 11,   // eaves
    EdgeCode_FreeUpper      = 12,   // free top edge
    EdgeCode_FreeFallLine   = 21,   // verge along the fall line
    EdgeCode_FreeOblique    = 22,   // verge running obliquely
    EdgeCode_Ridge          = 31,   // shared, horizontal, convex
    EdgeCode_OneSided       = 32,   // shared, horizontal, both planes fall to the same side
    EdgeCode_Kink           = 33,   // like 32, within 10 degrees of flat
    EdgeCode_Hip            = 41,   // shared, inclined, convex
    EdgeCode_Valley         = 42,   // shared, inclined, concave
    EdgeCode_FlatBend       = 43,   // shared, inclined, within 10 degrees of flat
    EdgeCode_OpeningLower   = 51,
    EdgeCode_OpeningUpper   = 52,
    EdgeCode_OpeningInclined = 53,
    EdgeCode_OpeningSharedLower = 54,
    EdgeCode_OpeningSharedUpper = 55,
    EdgeCode_OpeningSharedInclined = 56,
    EdgeCode_Reviewed       = 13,   // only from a reviewed edge
    EdgeCode_WallLower      = 131,  // 11 against a wall or along a fill
    EdgeCode_WallUpper      = 132,  // 12 against a wall or along a fill
    EdgeCode_WallSideFail   = 141,  // 21 or 22 against a wall or fill, side test failed
    EdgeCode_WallSidePass   = 142,  // 21 or 22 against a wall or fill, side test passed
    EdgeCode_OpeningWallLower = 231,
    EdgeCode_OpeningWallUpper = 232,
    EdgeCode_OpeningWallSideFail = 241,
    EdgeCode_OpeningWallSidePass = 242
};

// Geom codes (the `geomStatus` array of a plane).
enum GeomCode : short {
    Geom_FreeUpper          = 1,
    Geom_FreeLower          = 2,
    Geom_FreeFallLine       = 3,
    Geom_FreeOblique        = 4,
    Geom_SharedHorizConvex  = 10,
    Geom_SharedHorizOneSide = 11,
    Geom_SharedInclConvex   = 12,
    Geom_SharedInclConcave  = 13,
    Geom_SharedInclFlat     = 14,
    Geom_OpeningUpper       = 20,
    Geom_OpeningLower       = 21,
    Geom_OpeningInclined    = 22
};

// The edge's geom code stays as it was.
constexpr short GeomUnchanged = -1;

struct EdgeCodes {
    short status;
    short geom;     // GeomUnchanged: keep the plane's value
};

// Deviation from flat, in degrees, below which a joint counts as a kink (33) or a
// flat bend (43), on convex and concave joints alike.
constexpr double NearFlatJointDeg = 10.0;

// The codes of one flagged edge record. nA is the upward normal of the edge's
// plane; nB that of its neighbour plane, or null when the edge has no valid neighbour.
EdgeCodes ClassifyEdge (const TileVertex_T& edge, const RV_Vector3D& nA, const RV_Vector3D* nB);

// Joins the selected planes (RoofFindJoint), checks and flags them together and
// writes back their vertices, unfolded positions and codes. False when the set
// cannot be classified; planes then keep their vertices and codes.
bool RoofStatusAll ();
