// Tile objects from the tile page's settings: reading selected tile and ridge objects
// back into the settings, the page's initial data, tiling runs and edits.
#pragma once

#include "ACAPinc.h"
#include "RoofPlanes.hpp"
#include "SettingsRecords.hpp"

// Reads the selected tile and ridge objects into `res`; true when at least one was read.
bool getCserep (DlgRes* res);

// Fills the tile page's initial data; false, after a message, when it cannot.
bool CollectTileDialogParams (BrowserTileParams& p);

// Tiles the selected roofs, or edits the selected tile and ridge objects, with the page's
// settings; true only when the object library cannot be loaded.
bool PlaceTiles (BrowserTileParams& p);

// The tiling run's callback: the tile object of plane `index` and the ridges of its edges.
void ArdenoRoofPlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index);
