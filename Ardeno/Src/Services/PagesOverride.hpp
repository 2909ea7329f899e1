// The address the pages are loaded from instead of the bundle's folder: the build
// setting ARDENO_PAGES_URL, or the environment variable of the same name.
#pragma once

#include <string>

namespace vemrox {

// The override in effect: the environment's when set, else the build's; empty: none.
std::string PagesOverride ();

// An override must be an https address with a host, or http to 127.0.0.1, [::1] or
// localhost, with an optional port and path, and no user part, query, fragment, blank
// or control character. True with the host (without brackets), else false with the reason
// (a text of the resources).
bool CheckPagesOverride (const std::string& url, std::string& host, std::string& reason);

} // namespace vemrox
