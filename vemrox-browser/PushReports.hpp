// The report-window lines of the pushes to open pages, read from the add-on's texts.
#pragma once

#include <string>

#include "GSRoot.hpp"

namespace vemrox {
namespace PushReports {

// The text of an item of the push texts.
GS::UniString Text (short item);
// One report entry, without an alert.
void Write (const GS::UniString& text);
void Write (short item);
// A failure of a push started outside a host call (the timer, the idle flush): reported
// and swallowed. Call from a catch block: the current exception is reported.
void WriteCurrentException ();

} // namespace PushReports
} // namespace vemrox
