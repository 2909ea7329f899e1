// Session steps of a person at the keyboard and the mouse: real X events sent through
// XTest to the windows on screen (the drawing, palettes), and what the host took.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction MovePointerStep (SessionStep& step);
SessionAction ClickStep (SessionStep& step);
SessionAction TypeKeysStep (SessionStep& step);
void PrintKeys (std::ostream& out);

} // namespace host
