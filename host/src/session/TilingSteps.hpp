// Session steps around a tiling: what a person does to its objects with the host's tools
// (move, turn or mirror an object, delete elements, switch the story, suspend groups), and
// the test interfaces that make the host refuse an object's parameter changes or an
// element's changes.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction MoveObjectStep (SessionStep& step);
SessionAction DeleteElementsStep (SessionStep& step);
SessionAction SwitchStoryStep (SessionStep& step);
SessionAction SuspendGroupsStep (SessionStep& step);
SessionAction RefuseChangesStep (SessionStep& step);
SessionAction RefuseElementChangesStep (SessionStep& step);

} // namespace host
