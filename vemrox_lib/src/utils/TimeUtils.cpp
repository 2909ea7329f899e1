/*
 * Formats clock readings and date records as text and turns the compiler's date text into numbers.
 * Both stamp functions pass a time zone mode and a format to TimeStamp, which reads the clocks
 * itself, while the GetDate functions print only what the caller hands in. The build date runs
 * from __DATE__ through BuildDateText to ReadCompilerDate, and a text that cannot be read comes
 * out empty.
 */
#include "utils/TimeUtils.hpp"

#include <cstdio>
#include <cstring>

namespace vemrox {
namespace TimeUtils {

const GS::UniString TimeFormatPrint ("%04hu-%02hu-%02hu %02hu:%02hu:%02hu.%03hu");
const GS::UniString DateFormatPrint ("%04hu-%02hu-%02hu");

namespace {

// format must take six int conversions and then one %llu, in this order, because the arguments are
// passed with exactly those types.
GS::UniString TimeStamp (Int32 mode, const char* format)
{
    GSTimeRecord t {};
    TIGetTimeRecord (TIGetTime (), &t, mode);
    // The remainder is the number of ticks since the last full second of that counter: at 1000
    // ticks per second, 5789 gives 789.
    const unsigned long long subSecond = GS::clockManager.GetPreciseTime () % GS::clockManager.GetPreciseTimeFreq ();
    return GS::UniString::Printf (format, int (t.year), int (t.month), int (t.day), int (t.hour), int (t.minute),
                                  int (t.second), subSecond);
}

} // namespace

GSTime ToTime (const GSTimeRecord& record)
{
    return TIGetGSTime (&record);
}

GS::UniString GenerateTimeStamp ()
{
    return TimeStamp (TI_LOCAL_TIME, "%d-%02d-%02d_%02d.%02d.%02d.%llu");
}

GS::UniString GenerateTimeStampIso8601 ()
{
    return TimeStamp (TI_UTC_TIME, "%d-%02d-%02dT%02d:%02d:%02d.%lluZ");
}

GS::UniString GetDateTimeString (const GSTimeRecord& t, const GS::UniString& format)
{
    return GS::UniString::Printf (format, int (t.year), int (t.month), int (t.day), int (t.hour), int (t.minute),
                                  int (t.second), int (t.millisecond));
}

GS::UniString GetDateString (const GSDateRecord& d, const GS::UniString& format)
{
    return GS::UniString::Printf (format, int (d.year), int (d.month), int (d.day));
}

bool ReadCompilerDate (const char* compilerDate, int& year, int& month, int& day)
{
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char name[4] = {};
    int d = 0;
    int y = 0;
    // A space in the format skips any run of blanks, so "Oct  8 2026" parses. The length test
    // refuses "Ma", which the search below would otherwise find at "Mar".
    if (compilerDate == nullptr || std::sscanf (compilerDate, "%3s %d %d", name, &d, &y) != 3 ||
        std::strlen (name) != 3)
        return false;
    const char* at = std::strstr (months, name);
    // Only a hit at a multiple of 3 is a month: "anF" is found at 1 and refused, while "Oct" is
    // found at 27 and gives 27 / 3 + 1 = 10.
    if (at == nullptr || (at - months) % 3 != 0)
        return false;
    // The out values are written only after every test has passed, so a failed read leaves them
    // alone.
    year = y;
    month = int (at - months) / 3 + 1;
    day = d;
    return true;
}

GS::UniString BuildDateText (const char* compilerDate)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadCompilerDate (compilerDate, year, month, day))
        return {};
    return GS::UniString::Printf ("%02d.%02d.%d", day, month, year);
}

GS::UniString GetAddonBuildDate ()
{
    return BuildDateText (__DATE__);
}

} // namespace TimeUtils
} // namespace vemrox
