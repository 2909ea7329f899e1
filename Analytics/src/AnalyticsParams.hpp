// The identity every usage event carries: the add-on, its build, the host and the system.
#pragma once

#include <string>

#include "GSRoot.hpp"

namespace vemrox {
namespace analytics {

class AnalyticsParams {
public:
    AnalyticsParams (UInt16 addonId, UInt16 addonVersion);
    AnalyticsParams (const AnalyticsParams& other) = default;
    AnalyticsParams& operator= (const AnalyticsParams& other) = default;

    UInt16 GetAddonId () const { return addonId; }
    UInt16 GetAddonVersion () const { return addonVersion; }
    const GS::UniString& GetAddonBuildDate () const { return buildDate; }
    const GS::UniString& GetParent () const { return parent; }
    const GS::UniString& GetParentVersion () const { return parentVersion; }
    const GS::UniString& GetOs () const { return os; }
    const GS::UniString& GetOsVersion () const { return osVersion; }

    // "2026.10.08" from a compiler date text ("Oct  8 2026"); "" when it cannot be read.
    void InitAddonBuildDate (const char* compilerDate = __DATE__);
    // "27.0.5000 INT" from the host; "" after a report when the host cannot tell.
    void InitACVersion ();
    void InitOsVersion ();

    // Test support: fixed texts instead of the ones read at construction.
    void SetParentVersion (const GS::UniString& text) { parentVersion = text; }
    void SetOsVersion (const GS::UniString& text) { osVersion = text; }

private:
    UInt16 addonId;
    UInt16 addonVersion;
    GS::UniString buildDate;
    GS::UniString parent;
    GS::UniString parentVersion;
    GS::UniString os;
    GS::UniString osVersion;
};

// "major.minor.patch" of the running system's version (on Linux the kernel release, a
// missing number counting as 0); "?" when the system does not tell.
std::string getProcessInfoVersion_C ();
// The same from a release text such as "6.1.0-18-amd64"; "?" when it starts with no number.
std::string ProcessInfoVersionOf (const char* release);

} // namespace analytics
} // namespace vemrox
