// The product's handler of the pages' commands: every command that is not one of the
// page library's own. The product defines it.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "GSRoot.hpp"

namespace vemrox {

class BrowserCommands {
public:
    // Runs the command object a page sent from the dialog `dlgGuid`. Returns the status
    // (ResponseStatus: 1 success, 0 failed), the answer in `response` and, where the
    // command says why it failed, `errorText`.
    static int MessageToAddon (const GS::Guid& dlgGuid, const rapidjson::Document& command,
                               std::string& response, std::string& errorText);
};

} // namespace vemrox
