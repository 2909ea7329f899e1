// The developer step that prints the project's working units as the add-on hands them
// to a page.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction PrintUnitsStep (SessionStep& step);

} // namespace host
