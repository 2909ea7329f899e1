// The page library's own commands, answered before the product's. None yet.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace vemrox {

class PipeClient;

class BrowserCommandsInternal {
public:
    static bool IsInternalCommand (const rapidjson::Document&) { return false; }
    // Status 0: no command of the library's own is known.
    static int MessageToAddon (const rapidjson::Document&, std::string&, std::string&, PipeClient*) { return 0; }
};

} // namespace vemrox
