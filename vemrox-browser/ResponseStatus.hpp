// Status of a page command's reply.
#pragma once

#include <string>

#include "GSRoot.hpp"

namespace vemrox {

enum class ResponseStatus : Int32 {
    Failed = 0,
    Success = 1,
    Warning = 2,
    InProgress = 3
};

// "Failed", "Success", "Warning", "InProgress"; any other value: the empty text.
std::string ToString (ResponseStatus status);

} // namespace vemrox
