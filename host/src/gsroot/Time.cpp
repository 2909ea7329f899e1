// The host's clock: current time, its records in local time or UTC, and the clock manager.
#include "GSRoot.hpp"
#include "ClockControl.hpp"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <algorithm>

namespace {

// The lock guards all the other fields; the values mean something only while fixed is true.
struct Clock {
    std::mutex lock;
    bool fixed = false;
    GSTime now = 0;
    uint64_t ticks = 0;
    uint64_t ticksPerSecond = 1;
};

Clock& TheClock ()
{
    // Made on first use, so it is ready even for calls from other files' static initialisers.
    static Clock clock;
    return clock;
}

// Must match the milliseconds that GetPreciseTime counts when the clock is not fixed.
constexpr uint64_t RealTicksPerSecond = 1000;

} // namespace

namespace host {

void FixClock (GSTime now, uint64_t ticks, uint64_t ticksPerSecond)
{
    Clock& clock = TheClock ();
    std::lock_guard<std::mutex> guard (clock.lock);
    clock.fixed = true;
    clock.now = now;
    clock.ticks = ticks;
    // Callers divide ticks by this rate, so it must not be 0.
    clock.ticksPerSecond = ticksPerSecond == 0 ? 1 : ticksPerSecond;
}

void ReleaseClock ()
{
    Clock& clock = TheClock ();
    std::lock_guard<std::mutex> guard (clock.lock);
    clock.fixed = false;
}

} // namespace host

GSTime TIGetTime ()
{
    Clock& clock = TheClock ();
    {
        std::lock_guard<std::mutex> guard (clock.lock);
        if (clock.fixed)
            return clock.now;
    }
    return static_cast<GSTime> (std::time (nullptr));
}

// Fills the record only when everything fits; on an error it stays untouched. Time 0 in UTC gives
// year 70 + 1900 = 1970, month 0 + 1 = 1 and, for a Thursday, dayOfWeek 4 + 1 = 5, as Sunday is 1.
int32_t TIGetTimeRecord (GSTime time, GSTimeRecord* record, int32_t mode)
{
    if (record == nullptr || (mode != TI_LOCAL_TIME && mode != TI_UTC_TIME))
        return GS::Error;
    const std::time_t t = static_cast<std::time_t> (time);
    std::tm parts {};
    // The _r forms write into parts, not into a buffer shared between threads.
    if ((mode == TI_LOCAL_TIME ? localtime_r (&t, &parts) : gmtime_r (&t, &parts)) == nullptr)
        return GS::Error;
    // The record's year has 16 unsigned bits; another year would wrap in the cast.
    if (parts.tm_year + 1900 < 0 || parts.tm_year + 1900 > 0xFFFF)
        return GS::Error;
    record->year = static_cast<uint16_t> (parts.tm_year + 1900);
    record->month = static_cast<uint16_t> (parts.tm_mon + 1);
    record->dayOfWeek = static_cast<uint16_t> (parts.tm_wday + 1);
    record->day = static_cast<uint16_t> (parts.tm_mday);
    record->hour = static_cast<uint16_t> (parts.tm_hour);
    record->minute = static_cast<uint16_t> (parts.tm_min);
    record->second = static_cast<uint16_t> (parts.tm_sec);
    record->millisecond = 0;
    return NoError;
}

// The way back from TIGetTimeRecord; dayOfWeek and millisecond are not read. Fields out of range
// carry over, so 32 January becomes 1 February.
GSTime TIGetGSTime (const GSTimeRecord* record, int32_t mode)
{
    if (record == nullptr || (mode != TI_LOCAL_TIME && mode != TI_UTC_TIME))
        return -1;
    std::tm parts {};
    parts.tm_year = record->year - 1900;
    parts.tm_mon = record->month - 1;
    parts.tm_mday = record->day;
    parts.tm_hour = record->hour;
    parts.tm_min = record->minute;
    parts.tm_sec = record->second;
    // Lets mktime find out whether daylight saving time applies on that date.
    parts.tm_isdst = -1;
    return static_cast<GSTime> (mode == TI_LOCAL_TIME ? std::mktime (&parts) : timegm (&parts));
}

namespace GS {

ClockManager clockManager;

// Only meaningful together with GetPreciseTimeFreq: a difference of 1500 ticks at 1000 per second
// is 1.5 seconds.
uint64_t ClockManager::GetPreciseTime () const
{
    Clock& clock = TheClock ();
    {
        std::lock_guard<std::mutex> guard (clock.lock);
        if (clock.fixed)
            return clock.ticks;
    }
    using namespace std::chrono;
    return static_cast<uint64_t> (duration_cast<milliseconds> (system_clock::now ().time_since_epoch ()).count ());
}

uint64_t ClockManager::GetPreciseTimeFreq () const
{
    Clock& clock = TheClock ();
    std::lock_guard<std::mutex> guard (clock.lock);
    return clock.fixed ? clock.ticksPerSecond : RealTicksPerSecond;
}

// Returns true when the time has passed and false when cancelled. It runs on the steady clock, so
// neither FixClock nor a change of the system time affects it.
bool ClockManager::Wait (double seconds, const std::function<bool ()>& isCanceled) const
{
    using namespace std::chrono;
    // Not a number waits nothing; beyond a billion seconds (or infinity) the tick count would
    // overflow: such a wait lasts until it is cancelled, which a billion seconds is.
    const double bounded = seconds > 0.0 ? std::min (seconds, 1e9) : 0.0;
    const auto end = steady_clock::now () + duration_cast<steady_clock::duration> (duration<double> (bounded));
    for (;;) {
        // Asked before the time is checked, so even a wait of 0 seconds can report a cancel.
        if (isCanceled && isCanceled ())
            return false;
        const auto now = steady_clock::now ();
        if (now >= end)
            return true;
        // Short sleeps keep a cancel from going unnoticed for long: 12 ms are slept as about 5, 5
        // and 2.
        std::this_thread::sleep_for (std::min<steady_clock::duration> (end - now, milliseconds (5)));
    }
}

} // namespace GS
