// Placing tile and ridge objects until the tile page supplies settings: the part's
// defaults, on the story the run started on, on the layer the run was given.
#pragma once

#include "ACAPinc.h"
#include "RoofPlanes.hpp"
#include "RoofTiling.hpp"

// What the stand-in placement takes from the run that started it.
struct TilingRunSettings {
    Int32 layer = 0;    // layer of new objects
    short story = 0;    // story of new objects: the active one when the run started
};

extern TilingRunSettings tilingRunSettings;

// Fills `settings` for a run or re-fit started now: the given layer, or the default
// roof's when it is 0, and the active story. False when the host cannot tell them.
bool PrepareTilingRunSettings (Int32 layer, TilingRunSettings& settings);

// The callback record of a run or re-fit: tilingRunSettings and the stand-in placement.
void FillTilingCallback (RoofTilingCallbackData& callback);

// Makes the tile object of plane `index` (parameters from the part's defaults, or from the
// plane's earlier tile object on a re-fit), links and observes it, records it in the
// plane's tileGuid, and places the ridge objects of the plane's edges (RoofPlaceRidge) on
// the run's layer and story. userData is a TilingRunSettings.
void StandInPlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index);

// Debug entry for a host without the tile command: a tiling run on the selection in one
// undo step, as the tile command will run it (refused during a review; object library
// loaded; groups suspended meanwhile). `layer` 0 takes the default roof's layer. False
// when the run was refused or its library could not be loaded.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_StartTilingRun (Int32 layer);
