// Session steps at the add-on's pages: a person waits for a page, clicks, types, chooses
// and ticks in it, takes its picture and closes it; the developer steps pageRequest and
// pageScript; and what "print pages" shows.
#pragma once

#include "session/SessionPlayer.hpp"

namespace host {

SessionAction PageRequestStep (SessionStep& step);
SessionAction PageWaitStep (SessionStep& step);
SessionAction PageClickStep (SessionStep& step);
SessionAction PageTypeStep (SessionStep& step);
SessionAction PageChooseStep (SessionStep& step);
SessionAction PageTickStep (SessionStep& step);
SessionAction PageShotStep (SessionStep& step);
SessionAction PageCloseStep (SessionStep& step);
SessionAction PageScriptStep (SessionStep& step);

void PrintPages (std::ostream& out);

} // namespace host
