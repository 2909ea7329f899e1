// Web pages shown in host dialogs, known by the GUID of their dialog.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {

class Browser {
public:
    // Clearing the pages' cache at start-up does nothing on this platform.
    static void ClearCacheOnInit ();
    static void ClearCacheOnInit (const GS::UniString& cachePath);
};

} // namespace vemrox
