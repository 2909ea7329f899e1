// The page library's own commands, answered before the product's: the attribute
// catalogue, fonts and units any page may ask for (docs/page-commands.md).
#pragma once

#include <set>
#include <string>

#include <rapidjson/document.h>

#include "GSRoot.hpp"

namespace vemrox {

class PipeClient;

class BrowserCommandsInternal {
public:
    // The built-in command names; compared exactly, case and all.
    static const std::set<GS::UniString> ReservedCommandNames;

    // Error texts handed to the page.
    static constexpr const char* InvalidCommand = "Invalid command";
    static constexpr const char* AttributesNotObject = "Invalid command: \"attributes\" must be an object";
    static constexpr const char* UnknownCommand = "Unknown command";
    static constexpr const char* FatalError = "Fatal error";
    static constexpr const char* UnknownFatalError = "Unknown Fatal error";

    // An object whose text "command" is a built-in name.
    static bool IsInternalCommand (const rapidjson::Value& command);

    // Runs a built-in command: status 1 with the answer in response, or status 0 with the
    // reason in errorText (empty when the host could not be read). An exception out of a
    // command is caught and reported with an alert. pipeClient: the push channel of a page
    // kept open beside the drawing, null for modal pages.
    static int MessageToAddon (const rapidjson::Value& command, std::string& response, std::string& errorText,
                               PipeClient* pipeClient);
};

} // namespace vemrox
