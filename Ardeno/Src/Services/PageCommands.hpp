// The answers of the pages' data requests, as the page commands write them.
#pragma once

#include <string>

#include "SettingsRecords.hpp"

namespace vemrox {

// The tile page's initial data: the settings it shows first, then the ridge, valley,
// bond, accessory and size settings (sizes in whole millimetres) and the mode.
std::string TileInitAnswer (const BrowserTileParams& p);

// The accessory page's initial data.
std::string AccessoryInitAnswer (const BrowserAccessoryParams& p);

// One entry per accessory of the tile object, for the removal page.
std::string DeleteListAnswer (const BrowserAccessoryParams& p);

} // namespace vemrox
