// Confirming a run whose roofs carry tile and ridge objects from an earlier tiling (a
// re-fit that went to review): the new objects replace the old ones, so that no roof
// ever carries two tilings.
#pragma once

#include "ACAPinc.h"
#include "RoofTiling.hpp"

// Runs RoofPlaceAll for the planes in `roofs`; `planes` gets its count. A roof whose
// earlier tile or ridge objects include a locked one keeps them as they are: its planes
// leave `roofs` first and a report line names the roof. For every other roof of the list
// that had tile or ridge objects linked to it: the old objects are unlinked
// while the new ones are placed (the placement may read settings from a plane's
// `oldTileGuid`), then deleted when every plane of the roof got a tile object; otherwise
// the roof's new objects are deleted and the old ones linked back. Accessories are not
// carried over: when old tile objects held any, a report line names the roof.
// Call it inside the confirming undo step; a non-zero result (an old object that could not
// be deleted) should fail that step, which takes every change back.
GSErrCode ReplaceRoofTilings (RoofTilingCallbackData* callback, long& planes);
