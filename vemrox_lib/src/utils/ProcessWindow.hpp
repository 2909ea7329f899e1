// The host's process window, shown while long work runs.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace ProcessWindow {

GSErrCode Init (const GS::UniString& title, Int32 phases, API_ProcessControlTypeID controlType);
GSErrCode Next (const GS::UniString& title, Int32 maxValue, bool* showPercent);
GSErrCode IncrementValue (Int32& value);
GSErrCode SetValue (Int32 value);
GSErrCode Close ();
bool IsCancelled ();
// The switch with which the host shows its process window again, or hides it.
GSErrCode Show ();
GSErrCode Hide ();

} // namespace ProcessWindow
} // namespace vemrox
