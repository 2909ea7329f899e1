// Developer steps that show a page beside the drawing in the add-on's developer palette
// and close it again (the product itself opens no palette page).
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction ShowPalettePageStep (SessionStep& step);
SessionAction ClosePalettePageStep (SessionStep& step);

} // namespace host
