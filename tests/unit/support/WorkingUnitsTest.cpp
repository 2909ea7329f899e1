// The working units a page is given: which precision each unit takes, and the JSON.
#include <gtest/gtest.h>

#include <string>

#include <rapidjson/stringbuffer.h>

#include "TestHost.hpp"
#include "units/WorkingUnits.hpp"
#include "utils/JsonWriters.hpp"

namespace {

// The fixed precisions differ where a choice is made: a length takes 16 or 3 and an angle 3 or 2,
// so the expected JSON shows which field was used.
API_WorkingUnitPrefs Prefs (Int32 length, Int32 area, Int32 volume, Int32 angle)
{
    API_WorkingUnitPrefs prefs {};
    prefs.lengthUnit = length;
    prefs.areaUnit = area;
    prefs.volumeUnit = volume;
    prefs.angleUnit = angle;
    prefs.roundInch = 16;
    prefs.lenDecimals = 3;
    prefs.areaDecimals = 2;
    prefs.volumeDecimals = 1;
    prefs.angleDecimals = 2;
    prefs.angleAccuracy = 3;
    return prefs;
}

// Writer has to be named by the caller, while T follows from the argument. The writer fills the
// buffer, and the text is copied out before the buffer goes away.
template <typename Writer, typename T>
std::string Written (const T& value)
{
    rapidjson::StringBuffer buffer;
    Writer writer (buffer);
    value.Serialize (writer);
    return buffer.GetString ();
}

} // namespace

TEST (WorkingUnits, EachUnitTakesItsPrecision)
{
    // Length units 4 and 7 take roundInch and the tested others take lenDecimals; angle units 1
    // and 4 take angleAccuracy and the tested others angleDecimals. For example, length 5 gives 3
    // where length 4 gives 16. The generic entry is type 0 with precision 2 in every case.
    struct Case {
        const char* what;
        API_WorkingUnitPrefs prefs;
        std::string expected;
    } cases[] = {
        {"fractions of an inch and an angle accuracy", Prefs (4, 1, 2, 1),
         R"({"length":{"type":4,"precision":16},"area":{"type":1,"precision":2},"volume":{"type":2,"precision":1},)"
         R"("angle":{"type":1,"precision":3},"generic":{"type":0,"precision":2}})"},
        {"metres and decimal degrees", Prefs (0, 0, 0, 0),
         R"({"length":{"type":0,"precision":3},"area":{"type":0,"precision":2},"volume":{"type":0,"precision":1},)"
         R"("angle":{"type":0,"precision":2},"generic":{"type":0,"precision":2}})"},
        {"the other fraction and accuracy units", Prefs (7, 0, 0, 4),
         R"({"length":{"type":7,"precision":16},"area":{"type":0,"precision":2},"volume":{"type":0,"precision":1},)"
         R"("angle":{"type":4,"precision":3},"generic":{"type":0,"precision":2}})"},
        {"their neighbours are decimal", Prefs (5, 0, 0, 2),
         R"({"length":{"type":5,"precision":3},"area":{"type":0,"precision":2},"volume":{"type":0,"precision":1},)"
         R"("angle":{"type":2,"precision":2},"generic":{"type":0,"precision":2}})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (Written<vemrox::json::CompactWriter> (vemrox::WorkingUnits (c.prefs)), c.expected) << c.what;
    // A unit that nothing was read into has type -1, which keeps it apart from the valid type 0.
    EXPECT_EQ (Written<vemrox::json::CompactWriter> (vemrox::WorkingUnit ()), R"({"type":-1,"precision":0})");
}

TEST (WorkingUnits, IndentedByFourBlanks)
{
    // The same units as in the first case above, so the two layouts can be compared field by
    // field.
    const std::string expected = "{\n"
                                 "    \"length\": {\n        \"type\": 4,\n        \"precision\": 16\n    },\n"
                                 "    \"area\": {\n        \"type\": 1,\n        \"precision\": 2\n    },\n"
                                 "    \"volume\": {\n        \"type\": 2,\n        \"precision\": 1\n    },\n"
                                 "    \"angle\": {\n        \"type\": 1,\n        \"precision\": 3\n    },\n"
                                 "    \"generic\": {\n        \"type\": 0,\n        \"precision\": 2\n    }\n"
                                 "}";
    // ToString must give the same text as writing with the IndentWriter directly.
    EXPECT_EQ (vemrox::ToString (vemrox::WorkingUnits (Prefs (4, 1, 2, 1))), expected);
    EXPECT_EQ (Written<vemrox::json::IndentWriter> (vemrox::WorkingUnits (Prefs (4, 1, 2, 1))), expected);
}

TEST (WorkingUnits, ReadFromTheProject)
{
    // The host's state is shared between tests, so it is reset before the project is loaded and
    // again at the end.
    testhost::ResetHost ();
    std::string error;
    // roundInch is 8 and angleAccuracy is 2 here, unlike the values in Prefs, so the results below
    // must come from the project.
    ASSERT_TRUE (testhost::LoadProject (R"({"format": "ardeno-project", "version": 1, "units": {"lengthUnit": 7,
        "areaUnit": 1, "volumeUnit": 2, "angleUnit": 4, "roundInch": 8, "angleAccuracy": 2}})", error)) << error;
    vemrox::WorkingUnits units;
    ASSERT_EQ (vemrox::GetWorkingUnits (units), NoError);
    EXPECT_EQ (units.length.type, 7);
    // Length unit 7 takes roundInch, and angle unit 4 below takes angleAccuracy.
    EXPECT_EQ (units.length.precision, 8);
    EXPECT_EQ (units.angle.type, 4);
    EXPECT_EQ (units.angle.precision, 2);
    // The project text gives no decimals for volumes, so this 2 is the value the host uses when
    // they are left out.
    EXPECT_EQ (units.volume.precision, 2);
    testhost::ResetHost ();
}
