/*
 * Maps a reply status to its name; the switch has no default, so a value outside the enumerators
 * falls through to the last return.
 */
#include "ResponseStatus.hpp"

namespace vemrox {

std::string ToString (ResponseStatus status)
{
    switch (status) {
        case ResponseStatus::Failed: return "Failed";
        case ResponseStatus::Success: return "Success";
        case ResponseStatus::Warning: return "Warning";
        case ResponseStatus::InProgress: return "InProgress";
    }
    return std::string ();
}

} // namespace vemrox
