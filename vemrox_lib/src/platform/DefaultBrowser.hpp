// Opening an address in the system's default browser.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {

// True for an absolute http: or https: address with a host, made of visible ASCII
// characters only (no blank, control, non-ASCII character or backslash).
bool IsBrowserAddress (const GS::UniString& url);

// Hands a browser address to the default browser and returns at once; any other text
// opens nothing. Nothing is reported.
void OpenBrowser (const GS::UniString& url);

} // namespace vemrox
