// Session steps that stand in for the pages of the add-on until they run in real dialogs.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction PageRequestStep (SessionStep& step);

} // namespace host
