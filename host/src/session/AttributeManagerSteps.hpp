// What a person does in the host's attribute manager and pen settings: attributes and
// folders made, changed, moved and deleted, pens changed, another pen table put in
// effect. Each is one undo step; the attribute event handlers hear of it (see
// api/AttributeEvents.hpp), except of a pen table put in effect.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction NewAttributeStep (SessionStep& step);
SessionAction ChangeAttributeStep (SessionStep& step);
SessionAction DeleteAttributeStep (SessionStep& step);
SessionAction NewAttributeFolderStep (SessionStep& step);
SessionAction MoveAttributeStep (SessionStep& step);
SessionAction DeleteAttributeFolderStep (SessionStep& step);
SessionAction ChangePenStep (SessionStep& step);
SessionAction SetPenTableStep (SessionStep& step);
// Runs the host's main loop for "ms": timers and queued tasks run.
SessionAction WaitStep (SessionStep& step);

} // namespace host
