// Accessories of a placed tile object.
#pragma once

#include "ACAPinc.h"
#include "SettingsRecords.hpp"
#include "Services/AccessoryRecord.hpp"

// The tile object the accessory commands work on, found by ProperSelection.
extern API_Guid selectedUnId;
// Keep (1) or drop (0) mark of each accessory during a removal.
extern int kiegElems[MaxAccessories];

// True when exactly one selected element is a tile object (it is remembered).
bool ProperSelection ();

// Reads the remembered tile object's accessories; false, after a message, when it holds 20.
bool GetAccessoriesParams ();

// Fills the accessory page's data from the accessories read; always true.
bool CollectAccessDialogParams (BrowserAccessoryParams& p);

// A run by one point of that many pieces, counted in tiles of the tile object read last,
// stays within the model's bound (also false for a length that is no number).
bool RunStaysWithinTheModel (int64_t pieces, int64_t byTiles);

// Adds the accessory the page describes at clicked points: false when it was added,
// true when it was refused, the input was cancelled or the change failed (reported).
bool PlaceAccessory (BrowserAccessoryParams& p);

// Removes the accessories of the page's delete list; indexes that name no accessory of
// the object are ignored. 0; a failure is reported and changes nothing.
int DeleteAccessory (BrowserAccessoryParams& p);
