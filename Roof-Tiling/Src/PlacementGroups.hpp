// Placing the tile objects of a confirmed run and grouping the objects of each roof.
#pragma once

#include "ACAPinc.h"
#include "RoofPlanes.hpp"
#include "RoofTiling.hpp"

// Has `placeOne` make the tile object of every plane of `roofs` read in this run that has
// none yet, then groups the tile and ridge objects of each roof. Every plane's `selected`
// is 1 afterwards. Returns the plane count (0 for an empty list).
long RoofPlaceAll (RoofTilingCallbackData* callback);

// The objects of each roof, one list per roof in the order of the roofs' first planes:
// the planes' tile objects and the ridge objects of their edges, each object once (a
// ridge two roofs share stays with the first). Uses and sets `selected` as a done mark:
// planes marked 1 are left out, and every plane is marked 1 afterwards.
GS::Array<GS::Array<API_Guid>> PlacementGroupLists (GS::Array<myRoof_T>& planes);
