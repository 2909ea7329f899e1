// Opening an address in the system's default browser.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {

// Hands the address to the default browser and returns at once; nothing is reported.
void OpenBrowser (const GS::UniString& url);

} // namespace vemrox
