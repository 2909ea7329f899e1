// Test interface: the host refuses the add-on's reads of chosen parts of the project, as a
// damaged project might, so that sessions can show what a page hears then.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction RefuseReadsStep (SessionStep& step);

// Nothing refused any more (an add-on loaded later is bound to the host's own table).
void ClearReadRefusals ();

} // namespace host
