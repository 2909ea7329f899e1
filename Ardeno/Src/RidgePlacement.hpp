// Ridge objects along the ridge-type edges of roof planes: one object per edge however
// many planes share it, with the codes of its two ends.
#pragma once

#include "ACAPinc.h"
#include "RoofPlanes.hpp"

// Codes of a ridge object's ends ("stat1" the lower end, "stat2" the higher end).
enum RidgeEndCode : short {
    PlainRidgeEnd   = 0,   // ordinary end, or a horizontal ridge's end that is neither free nor a hip end
    FreeRidgeEnd    = 1,   // horizontal ridge: no other ridge or hip meets it
    FreeLowerEnd    = 2,   // hip or free upper edge: nothing of ridge type meets its lower end
    RegularHipEnd   = 3    // horizontal ridge: two hips meet it square to each other and evenly to the ridge
};

struct RidgeEnds {
    short lower = PlainRidgeEnd;
    short higher = PlainRidgeEnd;
};

// Edge e of plane p as a ridge object sees it: the lower end (the edge's first vertex
// when both are level) and the higher one.
void RidgeEndPoints (const myRoof_T& plane, unsigned long e, API_Coord3D& lower, API_Coord3D& higher);

// Codes of both ends of edge e of plane p from the ridge-type edges of all planes that
// meet them. Edge codes other than 12, 31 and 41 give plain ends. The scan reads every
// plane, or only those near the end while a PlaneVertexScope is open over `planes`.
RidgeEnds RidgeEndCodes (const GS::Array<myRoof_T>& planes, unsigned long p, unsigned long e);

// Places the ridge object of edge e of plane p when the edge is of ridge type (12, 31,
// 41) and holds none yet: the ridge part at the lower end, along the edge, its level
// above `levelBase`, settings from dlgres, on initial_actStory. Links it to the roof
// both ways, records it in edgeObjects of every plane holding the edge and runs its
// parameter script. Failures are reported and leave the edge without an object.
// Open a PlaneVertexScope over `planes` when placing along many planes.
void RoofPlaceRidge (GS::Array<myRoof_T>& planes, unsigned long p, unsigned long e, double levelBase);
