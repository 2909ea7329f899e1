// Time stamps under a fixed clock and time zone, date texts and the build date.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "gsroot/ClockControl.hpp"
#include "utils/TimeUtils.hpp"

namespace {

// Sets TZ while it lives.
class TimeZone {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may no
    // longer be valid once the variable changes. The C library takes up the new zone with tzset.
    explicit TimeZone (const char* zone)
    {
        const char* old = std::getenv ("TZ");
        hadOld = old != nullptr;
        if (hadOld)
            oldZone = old;
        setenv ("TZ", zone, 1);
        tzset ();
    }
    // A variable that was not set before is removed again rather than set to an empty text, which
    // would be a different state.
    ~TimeZone ()
    {
        if (hadOld)
            setenv ("TZ", oldZone.c_str (), 1);
        else
            unsetenv ("TZ");
        tzset ();
    }
private:
    bool hadOld = false;
    std::string oldZone;
};

// The braces clear the record first, so fields without a parameter, such as dayOfWeek, are zero.
GSTimeRecord Record (int year, int month, int day, int hour, int minute, int second, int millisecond = 0)
{
    GSTimeRecord r {};
    r.year = UInt16 (year); r.month = UInt16 (month); r.day = UInt16 (day);
    r.hour = UInt16 (hour); r.minute = UInt16 (minute); r.second = UInt16 (second);
    r.millisecond = UInt16 (millisecond);
    return r;
}

} // namespace

TEST (TimeStamps, LocalAndUniversalUnderAFixedClock)
{
    // POSIX zone texts count the hours to add to reach UTC, so "CET-1" is one hour ahead of it:
    // 07:08:09 local is 06:08:09 UTC. The zone must be set before ToTime reads the local record.
    TimeZone zone ("CET-1");
    const GSTimeRecord local = Record (2024, 3, 5, 7, 8, 9);
    // The milliseconds come from the tick count: 123456789 ticks at 1000 a second leave 789.
    host::FixedClock clock (vemrox::TimeUtils::ToTime (local), 123456789, 1000);
    EXPECT_EQ (vemrox::TimeUtils::GenerateTimeStamp ().ToUTF8 (), "2024-03-05_07.08.09.789");
    EXPECT_EQ (vemrox::TimeUtils::GenerateTimeStampIso8601 ().ToUTF8 (), "2024-03-05T06:08:09.789Z");

    // 1000000007 ticks leave 7, and the stamp writes it without leading zeros.
    host::FixClock (vemrox::TimeUtils::ToTime (local), 1000000007, 1000);
    EXPECT_EQ (vemrox::TimeUtils::GenerateTimeStamp ().ToUTF8 (), "2024-03-05_07.08.09.7");
    host::FixClock (vemrox::TimeUtils::ToTime (local), 5, 0);   // no tick rate counts as one a second
    EXPECT_EQ (vemrox::TimeUtils::GenerateTimeStamp ().ToUTF8 (), "2024-03-05_07.08.09.0");
    EXPECT_EQ (GS::clockManager.GetPreciseTimeFreq (), 1u);
}

TEST (TimeStamps, RecordsInBothModes)
{
    TimeZone zone ("CET-1");
    EXPECT_EQ (TIGetGSTime (nullptr, TI_UTC_TIME), -1);
    const GSTimeRecord utc = Record (2024, 3, 5, 6, 8, 9);
    const GSTime time = TIGetGSTime (&utc, TI_UTC_TIME);
    // 19787 days of 86400 seconds plus 22089 seconds for 06:08:09 make 1709618889.
    EXPECT_EQ (time, 1709618889);
    GSTimeRecord r {};
    ASSERT_EQ (TIGetTimeRecord (time, &r, TI_LOCAL_TIME), NoError);
    EXPECT_EQ (vemrox::TimeUtils::GetDateTimeString (r, vemrox::TimeUtils::TimeFormatPrint).ToUTF8 (),
               "2024-03-05 07:08:09.000");
    // Days count from Sunday as 1.
    EXPECT_EQ (r.dayOfWeek, 3);   // a Tuesday
    EXPECT_NE (TIGetTimeRecord (time, &r, 2), NoError);
    EXPECT_NE (TIGetTimeRecord (time, nullptr, TI_UTC_TIME), NoError);
}

TEST (DateTexts, FormatsFillTheFields)
{
    EXPECT_EQ (vemrox::TimeUtils::GetDateTimeString (Record (2026, 1, 2, 3, 4, 5, 67), vemrox::TimeUtils::TimeFormatPrint)
                   .ToUTF8 (),
               "2026-01-02 03:04:05.067");
    const GSDateRecord d {2026, 10, 8};
    EXPECT_EQ (vemrox::TimeUtils::GetDateString (d, vemrox::TimeUtils::DateFormatPrint).ToUTF8 (), "2026-10-08");
}

TEST (DateTexts, BuildDateFromTheCompilerText)
{
    // The compiler pads a one-digit day with a blank, as in "Oct  8 2026". "anF" lies across
    // "JanFeb", so a plain search in a joined list of month names would wrongly find it. Texts of
    // another layout give an empty result.
    const struct { const char* compiler; const char* text; } cases[] = {
        {"Oct  8 2026", "08.10.2026"}, {"Jan 31 2025", "31.01.2025"}, {"Dec  1 2030", "01.12.2030"},
        {"Foo  1 2030", ""}, {"anF  1 2030", ""}, {"October 8 2026", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (vemrox::TimeUtils::BuildDateText (c.compiler).ToUTF8 (), c.text) << c.compiler;
    EXPECT_EQ (vemrox::TimeUtils::GetAddonBuildDate (), vemrox::TimeUtils::BuildDateText (__DATE__));
}
