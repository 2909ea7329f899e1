// The "iconSizes" value of a catalogue command, as text: read as the built-in catalogue
// commands read it, so that a developer step and the fuzz target take the same path.
#pragma once

#include <cstddef>

#include "attributes/AttributeIconRequests.hpp"

namespace vemrox {

// Reads the text (`length` bytes; null: the command has no "iconSizes") into requests.
// True when the requests are to be passed on: the value was an array, whose bad elements
// were reported and left out. A missing value, and a text that is not JSON, count as a
// value that is not an array: one report, no requests, false.
bool ReadIconSizesText (const char* text, size_t length, GS::Array<Attribute::AttributeIconProp>& requests);

} // namespace vemrox
