/*
 * Fills the event identity at construction, where three steps read the build date, the host's
 * version and the system's version, each into its own field. A source that cannot be read leaves
 * an empty text or a question mark there, so the object is complete either way. The system version
 * is uname's release text cut down to three numbers by a parser that takes its text as an
 * argument.
 */
#include "AnalyticsParams.hpp"

#include <cstdio>
#include <cstdlib>
#include <sys/utsname.h>

#include "ACAPinc.h"
#include "ResourceIds.hpp"
#include "generic/ACUtils.hpp"
#include "generic/Environment.hpp"
#include "utils/TimeUtils.hpp"

namespace vemrox {
namespace analytics {

AnalyticsParams::AnalyticsParams (UInt16 addonId, UInt16 addonVersion) : addonId (addonId), addonVersion (addonVersion)
{
    // The default argument expands __DATE__ while this source file is compiled, so the date is
    // that of its own last compilation, not of the last link.
    InitAddonBuildDate ();
    parent = "ArchiCAD";
    InitACVersion ();
    os = "MacOS";
    InitOsVersion ();
}

void AnalyticsParams::InitAddonBuildDate (const char* compilerDate)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!TimeUtils::ReadCompilerDate (compilerDate, year, month, day)) {
        buildDate = GS::UniString ();
        return;
    }
    char text[32];
    std::snprintf (text, sizeof (text), "%d.%02d.%02d", year, month, day);
    buildDate = GS::UniString (text);
}

void AnalyticsParams::InitACVersion ()
{
    API_ServerApplicationInfo info {};
    const GSErrCode err = Environment::GetServerApplicationInfo (info);
    if (err != NoError) {
        GS::UniString format;
        RSGetIndString (&format, UsageEventStrListId, 2, ACAPI_GetOwnResModule ());
        ACAPI_WriteReport (GS::UniString::Printf (format, ErrToString (err)), false);
        parentVersion = GS::UniString ();
        return;
    }
    parentVersion = GS::UniString::Printf ("%u.%d.%d %T", UInt32 (info.mainVersion), int (info.releaseVersion),
                                           int (info.buildNum), info.platform.ToPrintf ());
}

void AnalyticsParams::InitOsVersion ()
{
    osVersion = GS::UniString::FromUTF8 (getProcessInfoVersion_C ());
}

std::string ProcessInfoVersionOf (const char* release)
{
    if (release == nullptr)
        return "?";
    // Numbers that are not reached stay 0, so "6.1" gives "6.1.0".
    long numbers[3] = {0, 0, 0};
    const char* at = release;
    for (int i = 0; i < 3; ++i) {
        // Checked before strtol, which would also accept leading blanks and a sign. "6.x" stops
        // here at i = 1 and gives "6.0.0".
        if (*at < '0' || *at > '9') {
            if (i == 0)
                return "?";
            break;
        }
        char* end = nullptr;
        numbers[i] = std::strtol (at, &end, 10);
        at = end;
        if (*at != '.')
            break;
        ++at;
    }
    char text[500];
    std::snprintf (text, sizeof (text), "%ld.%ld.%ld", numbers[0], numbers[1], numbers[2]);
    return text;
}

std::string getProcessInfoVersion_C ()
{
    struct utsname name;
    if (uname (&name) != 0)
        return "?";
    return ProcessInfoVersionOf (name.release);
}

} // namespace analytics
} // namespace vemrox
