// The host's clock: calendar time in seconds, its broken-down records and the precise
// tick counter of the clock manager.
#pragma once

#include <functional>

#include <cstdint>

typedef int64_t GSTime;   // seconds since 1970-01-01 00:00:00 UTC

struct GSTimeRecord {
    uint16_t year;
    uint16_t month;         // 1 ... 12
    uint16_t dayOfWeek;     // 1 = Sunday ... 7 = Saturday
    uint16_t day;           // 1 ... 31
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t millisecond;
};

struct GSDateRecord {
    uint16_t year;
    uint16_t month;
    uint16_t day;
};

// Modes of the conversions between GSTime and its records.
constexpr int32_t TI_LOCAL_TIME = 0;   // the time zone of the process (TZ)
constexpr int32_t TI_UTC_TIME   = 1;

// The current time.
GSTime TIGetTime ();
// Breaks time down in the given mode; the millisecond is 0. Error (-1) for another mode,
// a null record or a time the C library cannot break down.
int32_t TIGetTimeRecord (GSTime time, GSTimeRecord* record, int32_t mode);
// The time of a record read in the given mode (fields out of range carry over, as with
// mktime); -1 for a null record or another mode.
GSTime TIGetGSTime (const GSTimeRecord* record, int32_t mode = TI_LOCAL_TIME);

namespace GS {

// Precise time: a tick counter and its rate.
class ClockManager {
public:
    uint64_t GetPreciseTime () const;        // ticks since an arbitrary start
    uint64_t GetPreciseTimeFreq () const;    // ticks per second, never 0
    // Sleeps for `seconds` of real time (not the fixed test clock), waking early once
    // `isCanceled` answers true (it is asked every few milliseconds); false when woken so.
    bool Wait (double seconds, const std::function<bool ()>& isCanceled = {}) const;
};

extern ClockManager clockManager;

} // namespace GS
