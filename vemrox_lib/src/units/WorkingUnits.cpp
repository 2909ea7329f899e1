#include "units/WorkingUnits.hpp"

#include "generic/Project.hpp"
#include "utils/JsonWriters.hpp"

namespace vemrox {

namespace {

// The length units shown in fractions of an inch (their precision is roundInch).
bool isFactorial (Int32 lengthUnit)
{
    return lengthUnit == 4 || lengthUnit == 7;
}

// The angle units shown to an accuracy rather than in decimals.
bool isAccuracy (Int32 angleUnit)
{
    return angleUnit == 1 || angleUnit == 4;
}

} // namespace

WorkingUnits::WorkingUnits (const API_WorkingUnitPrefs& prefs) :
    length (prefs.lengthUnit, isFactorial (prefs.lengthUnit) ? prefs.roundInch : prefs.lenDecimals),
    area (prefs.areaUnit, prefs.areaDecimals),
    volume (prefs.volumeUnit, prefs.volumeDecimals),
    angle (prefs.angleUnit, isAccuracy (prefs.angleUnit) ? prefs.angleAccuracy : prefs.angleDecimals)
{
}

GSErrCode GetWorkingUnits (WorkingUnits& units)
{
    API_WorkingUnitPrefs prefs {};
    const GSErrCode err = Project::Preferences::GetWorkingUnitPreferences (prefs);
    if (err == NoError)
        units = WorkingUnits (prefs);
    return err;
}

std::string ToString (const WorkingUnits& units)
{
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::IndentWriter writer (buffer);
    units.Serialize (writer);
    return std::string (buffer.GetString (), buffer.GetSize ());
}

} // namespace vemrox
