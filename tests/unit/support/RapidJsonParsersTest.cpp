// JSON readers: accepted kinds and ranges, out values kept on false, and the reports of
// the GUID and date readers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ParsedJson.hpp"
#include "TestHost.hpp"
#include "report/ReportWindow.hpp"
#include "utils/GuidUtils.hpp"
#include "utils/RapidJsonParsers.hpp"
#include "utils/Utf8Text.hpp"

namespace {

namespace P = vemrox::RapidJsonParsers;

// Checks the JSON readers, which come in a member form (object and name) and a value form (the
// value itself). A test parses or builds a small document, presets the out value with a sentinel,
// calls the reader and checks three things: the result, the out value and the report window. A
// refused value must leave the sentinel alone. Reports are shared by the whole host, so they are
// reset around every test, and within loops that count them.
class JsonReaders : public ::testing::Test {
protected:
    void SetUp () override { testhost::ResetHost (); }
    void TearDown () override { testhost::ResetHost (); }
};

// The two aliases have different parameter lists, so one overloaded reader name passed for both
// parameters of CheckNumbers picks the right form each time.
template <typename T>
using MemberReader = bool (*) (const rapidjson::Value&, const char*, T&);
template <typename T>
using ValueReader = bool (*) (const rapidjson::Value&, T&);

// literal is pasted into the JSON text as it stands, so "3.0" and "3" reach the reader as
// different kinds of number. Where ok is false, expected is not used.
template <typename T>
struct NumberCase {
    const char* literal;
    bool        ok;
    T           expected;
};

// Reads {"v": literal} in both forms; on false the sentinel must survive.
template <typename T>
void CheckNumbers (const char* reader, MemberReader<T> member, ValueReader<T> value, T sentinel,
                   std::initializer_list<NumberCase<T>> cases)
{
    for (const NumberCase<T>& c : cases) {
        const rapidjson::Document doc = Parse (std::string ("{\"v\":") + c.literal + "}");
        // A sentinel must differ from the expected value for a write to show; a refused read must
        // give it back unchanged.
        T out = sentinel;
        EXPECT_EQ (member (doc, "v", out), c.ok) << reader << " " << c.literal;
        EXPECT_EQ (out, c.ok ? c.expected : sentinel) << reader << " " << c.literal;
        T direct = sentinel;
        EXPECT_EQ (value (doc["v"], direct), c.ok) << reader << " value form " << c.literal;
        EXPECT_EQ (direct, c.ok ? c.expected : sentinel) << reader << " value form " << c.literal;
    }
    // Checked once after all cases, since these readers refuse without a report.
    EXPECT_TRUE (host::Reports ().Entries ().empty ()) << reader;
}

TEST_F (JsonReaders, NumbersAndBoolsOnlyOfTheirKindAndWithinTheOutTypesRange)
{
    // The type is named because the sentinel 7 is an int. 70000 would wrap to 4464 and 40000 to
    // -25536 if cut to 16 bits, so refusing them shows the range is checked before narrowing.
    CheckNumbers<short> ("Short", &P::ReadShortFromJsonObj, &P::ReadShortFromJsonObj, 7,
                         {{"-32768", true, -32768}, {"32767", true, 32767}, {"32768", false, 0},
                          {"-32769", false, 0}, {"70000", false, 0}, {"40000", false, 0},
                          {"3.0", false, 0}, {"true", false, 0}, {"null", false, 0}});
    // 40000 is refused as a short but accepted here, so the limit follows the out type and not the
    // signed range.
    CheckNumbers<unsigned short> ("UShort", &P::ReadUShortFromJsonObj, &P::ReadUShortFromJsonObj, 7,
                                  {{"65535", true, 65535}, {"40000", true, 40000}, {"65536", false, 0},
                                   {"-1", false, 0}, {"1.0", false, 0}});
    // 2147483648 is one above the largest int. 1.0 is refused although it is whole, as it is
    // stored as a double.
    CheckNumbers<int> ("Int", &P::ReadIntFromJsonObj, &P::ReadIntFromJsonObj, 7,
                       {{"-2147483648", true, INT32_MIN}, {"2147483647", true, INT32_MAX},
                        {"2147483648", false, 0}, {"1.0", false, 0}, {"\"1\"", false, 0}});
    // 4294967295 is above the int range and still accepted, while -1 must not wrap round to it.
    CheckNumbers<unsigned int> ("UInt", &P::ReadUIntFromJsonObj, &P::ReadUIntFromJsonObj, 7,
                                {{"4294967295", true, 4294967295u}, {"0", true, 0}, {"-1", false, 0},
                                 {"4294967296", false, 0}, {"2.0", false, 0}});
    // Only 32-bit values, though the out type is wider.
    CheckNumbers<int64_t> ("Long", &P::ReadLongFromJsonObj, &P::ReadLongFromJsonObj, 7,
                           {{"-2147483648", true, INT32_MIN}, {"2147483647", true, INT32_MAX},
                            {"2147483648", false, 0}, {"-2147483649", false, 0}});
    // Only numbers stored as doubles: written with a fraction or an exponent.
    CheckNumbers<double> ("Double", &P::ReadDoubleFromJsonObj, &P::ReadDoubleFromJsonObj, 7.5,
                          {{"2", false, 0}, {"2.5", true, 2.5}, {"2.0", true, 2.0}, {"1e3", true, 1000.0},
                           {"\"2.5\"", false, 0}});
    // The sentinel is true, so reading false shows a write. For 0 and "false" the out value must
    // still be true; the false in their third column is not looked at. Numbers and strings are not
    // converted to bool.
    CheckNumbers<bool> ("Bool", &P::ReadBoolFromJsonObj, &P::ReadBoolFromJsonObj, true,
                        {{"false", true, false}, {"true", true, true}, {"0", false, false},
                         {"\"false\"", false, false}});
}

TEST_F (JsonReaders, FirstMemberOfTheNameCounts)
{
    // JSON text may repeat a name; rapidjson keeps both members, and the reader takes the first,
    // here 1 and not 2.
    const rapidjson::Document doc = Parse (R"({"v":1,"v":2})");
    int out = 0;
    EXPECT_TRUE (P::ReadIntFromJsonObj (doc, "v", out));
    EXPECT_EQ (out, 1);
}

// Every member reader on values that are not objects, on a missing member and on a
// member of a kind no reader of it takes.
TEST_F (JsonReaders, AnyReaderRefusesNonObjectsAndMissingMembers)
{
    // The name v appears inside an array, as a plain string, not at all, and as an empty array or
    // object. The first two show that a reader must check for an object before it looks for a
    // member.
    const char* documents[] = {R"([{"v":1}])", R"("v")", R"({"w":1})", "{}", "null", R"({"v":[]})",
                               R"({"v":{}})"};
    for (const char* json : documents) {
        const rapidjson::Document doc = Parse (json);
        // Declared inside the loop, so every document starts with untouched values and a write
        // cannot hide behind an earlier one.
        bool b = true;
        short s = 7;
        int i = 7;
        unsigned int u = 7;
        int64_t l = 7;
        unsigned short us = 7;
        double d = 7.5;
        GS::UniString uni ("kept");
        std::string str ("kept");
        API_Guid guid = vemrox::GuidUtils::ToGuid ("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        // Eight different numbers, so that a write to one field, or two swapped fields, would
        // show. The initializer order is year, month, dayOfWeek, day and then the time.
        GSTimeRecord time {1, 2, 3, 4, 5, 6, 7, 8};
        GSDateRecord date {1, 2, 3};
        EXPECT_FALSE (P::ReadBoolFromJsonObj (doc, "v", b)) << json;
        EXPECT_FALSE (P::ReadShortFromJsonObj (doc, "v", s)) << json;
        EXPECT_FALSE (P::ReadIntFromJsonObj (doc, "v", i)) << json;
        EXPECT_FALSE (P::ReadUIntFromJsonObj (doc, "v", u)) << json;
        EXPECT_FALSE (P::ReadLongFromJsonObj (doc, "v", l)) << json;
        EXPECT_FALSE (P::ReadUShortFromJsonObj (doc, "v", us)) << json;
        EXPECT_FALSE (P::ReadDoubleFromJsonObj (doc, "v", d)) << json;
        EXPECT_FALSE (P::ReadStringFromJsonObj (doc, "v", uni)) << json;
        EXPECT_FALSE (P::ReadStringFromJsonObj (doc, "v", str)) << json;
        EXPECT_FALSE (P::ReadGuidFromJsonObj (doc, "v", guid)) << json;
        EXPECT_FALSE (P::ReadDateTimeFromJsonObj (doc, "v", time)) << json;
        EXPECT_FALSE (P::ReadDateFromJsonObj (doc, "v", date)) << json;
        EXPECT_TRUE (b && s == 7 && i == 7 && u == 7 && l == 7 && us == 7 && d == 7.5) << json;
        EXPECT_EQ (vemrox::ToUTF8 (uni), "kept") << json;
        EXPECT_EQ (str, "kept") << json;
        EXPECT_EQ (APIGuidToString (guid).ToUTF8 (), "6F9619FF-8B86-D011-B42D-00C04FC964FF") << json;
        EXPECT_TRUE (time.year == 1 && time.month == 2 && time.dayOfWeek == 3 && time.day == 4 &&
                     time.hour == 5 && time.minute == 6 && time.second == 7 && time.millisecond == 8)
            << json;
        EXPECT_TRUE (date.year == 1 && date.month == 2 && date.day == 3) << json;
        // A missing member or a value of the wrong kind is refused silently, even by the GUID and
        // date readers; they report only a string they cannot read.
        EXPECT_TRUE (host::Reports ().Entries ().empty ()) << json;
    }
    // A null name finds nothing.
    int i = 7;
    EXPECT_FALSE (P::ReadIntFromJsonObj (Parse (R"({"v":1})"), nullptr, i));
    EXPECT_EQ (i, 7);
}

TEST_F (JsonReaders, StringsAsUtf8AndUpToTheFirstZero)
{
    const rapidjson::Document doc = Parse (R"({"zero":"a\u0000b","roof":"屋根 é","n":1})");
    std::string bytes ("kept");
    EXPECT_TRUE (P::ReadStringFromJsonObj (doc, "zero", bytes));
    EXPECT_EQ (bytes, "a");
    EXPECT_TRUE (P::ReadStringFromJsonObj (doc, "roof", bytes));
    EXPECT_EQ (bytes, "屋根 é");
    GS::UniString text ("kept");
    EXPECT_TRUE (P::ReadStringFromJsonObj (doc["roof"], text));
    EXPECT_EQ (vemrox::ToUTF8 (text), "屋根 é");
    EXPECT_TRUE (P::ReadStringFromJsonObj (doc, "zero", text));
    EXPECT_EQ (vemrox::ToUTF8 (text), "a");
    bytes = "kept";
    EXPECT_FALSE (P::ReadStringFromJsonObj (doc, "n", bytes));
    EXPECT_EQ (bytes, "kept");
}

TEST_F (JsonReaders, GuidThroughToGuidAndItsReport)
{
    // The good GUID has braces and small letters, and comes back without braces and in capitals,
    // so both spellings are accepted on input.
    const rapidjson::Document doc = Parse (R"({"g":"{6f9619ff-8b86-d011-b42d-00c04fc964ff}","bad":"not a guid"})");
    // Not all zero on purpose: a zeroed out value could otherwise not be told from an untouched
    // one.
    const API_Guid sentinel = vemrox::GuidUtils::ToGuid ("00000000-0000-0000-0000-000000000001");
    API_Guid guid = sentinel;
    EXPECT_TRUE (P::ReadGuidFromJsonObj (doc, "g", guid));
    EXPECT_EQ (APIGuidToString (guid).ToUTF8 (), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_TRUE (host::Reports ().Entries ().empty ());

    // ToGuid zeroes its own out value; the reader's stays as it was.
    guid = sentinel;
    EXPECT_FALSE (P::ReadGuidFromJsonObj (doc, "bad", guid));
    EXPECT_EQ (APIGuidToString (guid).ToUTF8 (), "00000000-0000-0000-0000-000000000001");
    ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, "Error: GS::GUIDInvalidString : ???");
    EXPECT_TRUE (host::Reports ().Entries ()[0].alert);
}

// One row for both date-times and dates; for dates the time fields stay 0 and are not compared. In
// the seconds test, text holds a JSON number instead of a string.
struct TimeCase {
    const char* text;
    bool        ok;
    uint16_t    year, month, day, hour, minute, second;
};

// Builds a row that must fail. Its zeros are placeholders, since a refused text is compared with
// the sentinel.
TimeCase Refused (const char* text) { return {text, false, 0, 0, 0, 0, 0, 0}; }

// Puts the record into a vector, so that all eight fields are compared in one check and a failure
// prints them.
std::vector<uint16_t> Fields (const GSTimeRecord& t)
{
    return {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.millisecond};
}

// dayOfWeek 3 and millisecond 8 are the fields that matter most here: the readers leave them as
// they are even on success.
const GSTimeRecord timeSentinel {1, 2, 3, 4, 5, 6, 7, 8};

TEST_F (JsonReaders, DateTimeTextsWholeAndInRange)
{
    // Single digits pass ("2023-5-6 7:8:9"), but three digits, extra blanks, a T between date and
    // time, and trailing characters do not. Days are checked against the month and year: 29
    // February passes in 2024 and fails in 2023.
    const TimeCase cases[] = {
        {"2023-05-06 07:08:09", true, 2023, 5, 6, 7, 8, 9},
        {"2024-02-29 23:59:59", true, 2024, 2, 29, 23, 59, 59},
        {"2023-5-6 7:8:9", true, 2023, 5, 6, 7, 8, 9},
        Refused ("2023-05-06"),
        Refused ("2023-05-06 07:08:09x"),
        Refused (" 2023-05-06 07:08:09"),
        Refused ("2023-05-06  07:08:09"),
        Refused ("2023-05-06T07:08:09"),
        Refused ("2023-13-06 07:08:09"),
        Refused ("2023-02-29 07:08:09"),
        Refused ("2023-05-00 07:08:09"),
        Refused ("2023-05-06 24:00:00"),
        Refused ("2023-05-06 07:60:09"),
        Refused ("2023-05-06 07:08:60"),
        Refused ("2023-05-06 07:08:009"),
        Refused ("-2023-05-06 07:08:09"),
        Refused (""),
    };
    for (const TimeCase& c : cases) {
        // Cleared for each case, because the number of reports is counted per case below.
        host::Reports ().Clear ();
        rapidjson::Document doc (rapidjson::kObjectType);
        // Builds the member from the text directly instead of parsing JSON, so the text needs no
        // quoting. Passing the allocator makes the value hold its own copy.
        doc.AddMember ("t", rapidjson::Value (c.text, doc.GetAllocator ()), doc.GetAllocator ());
        GSTimeRecord member = timeSentinel;
        GSTimeRecord direct = timeSentinel;
        EXPECT_EQ (P::ReadDateTimeFromJsonObj (doc, "t", member), c.ok) << c.text;
        EXPECT_EQ (P::ReadDateTimeFromJsonObj (doc["t"], direct), c.ok) << c.text;
        // On success six fields come from the text, while the 3 and the 8 are the sentinel's
        // dayOfWeek and millisecond. For the first case this is 2023, 5, 3, 6, 7, 8, 9, 8.
        const std::vector<uint16_t> expected =
            c.ok ? std::vector<uint16_t> {c.year, c.month, 3, c.day, c.hour, c.minute, c.second, 8}
                 : Fields (timeSentinel);
        EXPECT_EQ (Fields (member), expected) << c.text;
        EXPECT_EQ (Fields (direct), expected) << c.text;
        if (c.ok) {
            EXPECT_TRUE (host::Reports ().Entries ().empty ()) << c.text;
        } else {
            // Two reports, one from the member form and one from the value form, both with the
            // refused text at the end.
            ASSERT_EQ (host::Reports ().Entries ().size (), 2u) << c.text;
            for (const host::Report& report : host::Reports ().Entries ()) {
                EXPECT_EQ (report.text, std::string ("Error in parsing 'GSTimeRecord': ") + c.text);
                EXPECT_TRUE (report.alert);
            }
        }
    }
}

TEST_F (JsonReaders, DateTimeFromSecondsInUtcInTheMemberFormOnly)
{
    // Seconds count from the start of 1970: 86400 is one whole day, so 2 January, and -1 is the
    // last second of 1969. 2147483647 is the last accepted number; one more no longer fits 32
    // bits, and 86400.0 is a double.
    const TimeCase cases[] = {
        {"86400", true, 1970, 1, 2, 0, 0, 0},
        {"0", true, 1970, 1, 1, 0, 0, 0},
        {"-1", true, 1969, 12, 31, 23, 59, 59},
        {"2147483647", true, 2038, 1, 19, 3, 14, 7},
        Refused ("2147483648"),
        Refused ("86400.0"),
    };
    for (const TimeCase& c : cases) {
        const rapidjson::Document doc = Parse (std::string ("{\"t\":") + c.text + "}");
        GSTimeRecord member = timeSentinel;
        EXPECT_EQ (P::ReadDateTimeFromJsonObj (doc, "t", member), c.ok) << c.text;
        const std::vector<uint16_t> expected =
            c.ok ? std::vector<uint16_t> {c.year, c.month, 3, c.day, c.hour, c.minute, c.second, 8}
                 : Fields (timeSentinel);
        EXPECT_EQ (Fields (member), expected) << c.text;
        GSTimeRecord direct = timeSentinel;
        // The value form takes text alone, so it refuses even the numbers the member form has just
        // accepted.
        EXPECT_FALSE (P::ReadDateTimeFromJsonObj (doc["t"], direct)) << c.text;
        EXPECT_EQ (Fields (direct), Fields (timeSentinel)) << c.text;
    }
    // The loop does not clear the reports, so this covers all cases: a refused number is silent,
    // whereas a refused text is reported.
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (JsonReaders, DatesFromWholeTextsOnly)
{
    // 2000 is divisible by 400 and so a leap year, 1900 is not. A text with a time after the date
    // is refused rather than cut, and 31 April fails on the length of the month.
    const TimeCase cases[] = {
        {"2023-05-06", true, 2023, 5, 6, 0, 0, 0},
        {"2000-02-29", true, 2000, 2, 29, 0, 0, 0},
        Refused ("1900-02-29"),
        Refused ("2023-05-06 07:08:09"),
        Refused ("2023-05-06x"),
        Refused ("2023-05"),
        Refused ("2023-04-31"),
    };
    for (const TimeCase& c : cases) {
        host::Reports ().Clear ();
        rapidjson::Document doc (rapidjson::kObjectType);
        doc.AddMember ("d", rapidjson::Value (c.text, doc.GetAllocator ()), doc.GetAllocator ());
        GSDateRecord date {1, 2, 3};
        EXPECT_EQ (P::ReadDateFromJsonObj (doc, "d", date), c.ok) << c.text;
        const std::vector<uint16_t> expected = c.ok ? std::vector<uint16_t> {c.year, c.month, c.day}
                                                    : std::vector<uint16_t> {1, 2, 3};
        EXPECT_EQ ((std::vector<uint16_t> {date.year, date.month, date.day}), expected) << c.text;
        // One report per refused text, since only the member form is called here.
        ASSERT_EQ (host::Reports ().Entries ().size (), c.ok ? 0u : 1u) << c.text;
        if (!c.ok) {
            EXPECT_EQ (host::Reports ().Entries ()[0].text, std::string ("Error in parsing 'GSDateRecord': ") + c.text);
        }
    }
    // Seconds are for date-times only.
    GSDateRecord date {1, 2, 3};
    // 86400 would be a valid date-time as a number, but the date reader leaves the record alone.
    EXPECT_FALSE (P::ReadDateFromJsonObj (Parse (R"({"d":86400})"), "d", date));
    EXPECT_EQ (date.year, 1);
}

} // namespace
