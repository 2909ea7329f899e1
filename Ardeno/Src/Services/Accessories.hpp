// Accessories of a placed tile object.
#pragma once

#include "SettingsRecords.hpp"

// True when exactly one selected element is a tile object (it is remembered).
bool ProperSelection ();

// Reads the remembered tile object's accessories; false, after a message, when it holds 20.
bool GetAccessoriesParams ();

// Fills the accessory page's data from the accessories read; always true.
bool CollectAccessDialogParams (BrowserAccessoryParams& p);

// Adds the accessory the page describes at clicked points: false when it was added,
// true when the input was cancelled or the change failed.
bool PlaceAccessory (BrowserAccessoryParams& p);

// Removes the accessories of the page's delete list; 0.
int DeleteAccessory (BrowserAccessoryParams& p);
