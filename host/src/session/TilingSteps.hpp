// Session steps around a tiling run: starting one (until the tile command does), and what
// a person does to its objects with the host's tools: move, turn or mirror an object,
// delete elements, switch the story.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction StartTilingRunStep (SessionStep& step);
SessionAction MoveObjectStep (SessionStep& step);
SessionAction DeleteElementsStep (SessionStep& step);
SessionAction SwitchStoryStep (SessionStep& step);
SessionAction SuspendGroupsStep (SessionStep& step);
SessionAction RefuseChangesStep (SessionStep& step);

} // namespace host
