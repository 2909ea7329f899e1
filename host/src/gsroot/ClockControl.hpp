// Test interface of the host's clock: fixes the current time and the precise tick
// counter, so that time stamps can be checked.
#pragma once

#include "GSRoot.hpp"

namespace host {

// From now on TIGetTime gives `now` and the clock manager `ticks` at `ticksPerSecond`
// (0 counts as 1) until ReleaseClock ().
void FixClock (GSTime now, uint64_t ticks, uint64_t ticksPerSecond);
void ReleaseClock ();

// Fixes the clock while it lives.
class FixedClock {
public:
    FixedClock (GSTime now, uint64_t ticks, uint64_t ticksPerSecond) { FixClock (now, ticks, ticksPerSecond); }
    ~FixedClock () { ReleaseClock (); }
    FixedClock (const FixedClock&) = delete;
    FixedClock& operator= (const FixedClock&) = delete;
};

} // namespace host
