#include "utils/TimeUtils.hpp"

#include <cstdio>
#include <cstring>

namespace vemrox {
namespace TimeUtils {

const GS::UniString TimeFormatPrint ("%04hu-%02hu-%02hu %02hu:%02hu:%02hu.%03hu");
const GS::UniString DateFormatPrint ("%04hu-%02hu-%02hu");

namespace {

GS::UniString TimeStamp (Int32 mode, const char* format)
{
    GSTimeRecord t {};
    TIGetTimeRecord (TIGetTime (), &t, mode);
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

GS::UniString BuildDateText (const char* compilerDate)
{
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char month[4] = {};
    int day = 0;
    int year = 0;
    if (compilerDate == nullptr || std::sscanf (compilerDate, "%3s %d %d", month, &day, &year) != 3 ||
        std::strlen (month) != 3)
        return {};
    const char* at = std::strstr (months, month);
    if (at == nullptr || (at - months) % 3 != 0)
        return {};
    const int monthNumber = int (at - months) / 3 + 1;
    return GS::UniString::Printf ("%02d.%02d.%d", day, monthNumber, year);
}

GS::UniString GetAddonBuildDate ()
{
    return BuildDateText (__DATE__);
}

} // namespace TimeUtils
} // namespace vemrox
