// Opening the tile and accessory pages in modal host dialogs.
#pragma once

#include "ACAPinc.h"

namespace vemrox {

// Page types of DoOpenBrowser.
constexpr short TilePage = 1;
constexpr short PlaceAccessoriesPage = 2;
constexpr short DeleteAccessoriesPage = 3;

// Shows the page of that type and returns when its dialog has closed.
GSErrCode DoOpenBrowser (short type);

// The add-on keeps no page cache of its own: always empty.
GS::UniString GetCachePath ();

} // namespace vemrox
