// The one destination of the page library's log lines (standard error until pages run
// in a web view that shows them). Tests put their own sink in to read the lines.
#pragma once

#include <functional>
#include <string>

namespace vemrox {

typedef std::function<void (const std::string& line)> PageLogSink;

// Writes one line, without its line break.
void PageLog (const std::string& line);

// Makes `sink` receive the lines from now on; an empty sink restores standard error.
// Returns the sink that was in place.
PageLogSink SetPageLogSink (PageLogSink sink);

} // namespace vemrox
