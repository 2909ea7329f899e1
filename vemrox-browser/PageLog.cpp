/*
 * Routes each page log line to one replaceable sink, or to standard error while that sink is
 * empty.
 */
#include "PageLog.hpp"

#include <cstdio>

namespace vemrox {

namespace {

PageLogSink& CurrentSink ()
{
    // Built on first use, so early callers find it ready.
    static PageLogSink sink;
    return sink;
}

} // namespace

void PageLog (const std::string& line)
{
    const PageLogSink& sink = CurrentSink ();
    if (sink) {
        sink (line);
        return;
    }
    std::fprintf (stderr, "page: %s\n", line.c_str ());
}

PageLogSink SetPageLogSink (PageLogSink sink)
{
    PageLogSink previous = std::move (CurrentSink ());
    CurrentSink () = std::move (sink);
    return previous;
}

} // namespace vemrox
