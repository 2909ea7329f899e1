// The developer step that asks the add-on for one kind of the attribute catalogue, as a
// page asks for it, and writes the answer and its icons.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction AttributeCatalogueStep (SessionStep& step);

} // namespace host
