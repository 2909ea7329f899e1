// Session steps and prints of the desktop services: fonts, the default browser and the
// process window.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction PrintFontsStep (SessionStep& step);
SessionAction OpenUrlStep (SessionStep& step);
void PrintBrowser (std::ostream& out);
void PrintProcessWindow (std::ostream& out);

} // namespace host
