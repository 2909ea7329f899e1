// Telling the add-on's tile and ridge objects apart from other objects, and reading
// their settings back into a DlgRes.
#pragma once

#include <cstdint>

#include "ACAPinc.h"
#include "SettingsRecords.hpp"

enum class SettingsObject { Other, Tile, Ridge };

// What the object element is: a tile or ridge object of the add-on's library, or
// anything else (also an object whose library part cannot be read).
SettingsObject RecogniseObject (const API_Element& element);

// Reads the parameters of a recognised tile or ridge object into `res` and sets its mode
// (1 tile, 2 ridge). "alpha" becomes degrees, "tszaru" the nearest hundredth.
void ReadObjectSettings (const API_Guid& guid, SettingsObject kind, DlgRes& res);

// A number as an integer: truncated toward zero, NaN as 0, values beyond the type's
// range clamped to it.
int64_t TruncatedInteger (double value, int64_t lowest, int64_t highest);
