// Time stamps and date texts.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {
namespace TimeUtils {

// Formats for GetDateTimeString and GetDateString.
extern const GS::UniString TimeFormatPrint;   // "%04hu-%02hu-%02hu %02hu:%02hu:%02hu.%03hu"
extern const GS::UniString DateFormatPrint;   // "%04hu-%02hu-%02hu"

GSTime ToTime (const GSTimeRecord& record);

// Now in local time, "2024-03-05_07.08.09.789": the last number is the sub-second part of
// the clock manager's ticks, without leading zeros.
GS::UniString GenerateTimeStamp ();
// Now in UTC, "2024-03-05T06:08:09.789Z".
GS::UniString GenerateTimeStampIso8601 ();

// format filled with year, month, day, hour, minute, second and millisecond.
GS::UniString GetDateTimeString (const GSTimeRecord& t, const GS::UniString& format);
// format filled with year, month and day.
GS::UniString GetDateString (const GSDateRecord& d, const GS::UniString& format);

// The library's build date as "08.10.2026".
GS::UniString GetAddonBuildDate ();
// A compiler date text ("Oct  8 2026") as "08.10.2026"; empty when it cannot be read.
GS::UniString BuildDateText (const char* compilerDate);
// The numbers of a compiler date text: a month name of exactly three letters, day, year.
bool ReadCompilerDate (const char* compilerDate, int& year, int& month, int& day);

} // namespace TimeUtils
} // namespace vemrox
