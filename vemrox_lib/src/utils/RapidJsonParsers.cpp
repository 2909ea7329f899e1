/*
 * Turns RapidJSON values into C++ and host types, refusing a value of the wrong type or range
 * instead of converting it. Overloads with a name look the member up and hand it to the overload
 * for a bare value; the named date-time reader also takes whole numbers itself. Dates and times
 * pass through a small strict text parser into a scratch record and are copied out once the whole
 * text has been read. A reader that returns false leaves its output as it was, so callers can
 * preset defaults. Failures are silent, except that date text which cannot be parsed is reported.
 */
#include "utils/RapidJsonParsers.hpp"

#include <cstddef>
#include <exception>
#include <limits>

#include "ResourceIds.hpp"
#include "utils/GuidUtils.hpp"
#include "utils/Utf8Text.hpp"

namespace vemrox {
namespace RapidJsonParsers {

namespace {

// Items of the JSON reader texts.
constexpr short TimeRecordParseErrorItem = 1;
constexpr short DateRecordParseErrorItem = 2;

// Null for a missing member, a null name or a value that is no object; the last is tested first
// because RapidJSON's own lookup asserts on it. The result points into obj, so it is good only
// while obj stays unchanged.
const rapidjson::Value* FindMember (const rapidjson::Value& obj, const char* name)
{
    if (name == nullptr || !obj.IsObject ())
        return nullptr;
    const auto it = obj.FindMember (name);
    return it == obj.MemberEnd () ? nullptr : &it->value;
}

// For types narrower than int. With T = short, 70000 is refused; a bare cast would typically have
// turned it into 4464.
template <typename T>
bool ReadSmallInt (const rapidjson::Value& value, T& out)
{
    // Refused rather than cut to the low bits: a wrapped number reads as another valid one.
    if (!value.IsInt ())
        return false;
    const int number = value.GetInt ();
    if (number < std::numeric_limits<T>::min () || number > std::numeric_limits<T>::max ())
        return false;
    out = static_cast<T> (number);
    return true;
}

// Reads a decimal field of 1 to maxDigits digits at pos, within [low, high].
bool ReadField (const char* text, size_t length, size_t& pos, int maxDigits, int low, int high, int& out)
{
    int digits = 0;
    int value = 0;
    // Stopping at maxDigits leaves a surplus digit for the next step to reject: in "20245-01-01"
    // the year reads 2024 and the separator test then meets '5'. The limit also keeps value far
    // from overflow. Leading zeros are optional, so "2024-3-7" reads like "2024-03-07".
    while (pos < length && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0 || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool ReadSeparator (const char* text, size_t length, size_t& pos, char separator)
{
    if (pos >= length || text[pos] != separator)
        return false;
    ++pos;
    return true;
}

// The month must be 1 to 12, as it indexes the table unchecked; ReadDate makes sure of that.
// Century years are leap only when divisible by 400: February has 29 days in 2000 but 28 in 1900.
int DaysInMonth (int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Scratch result of the parser. It may be left half filled when parsing fails, so callers copy
// from it only after success; a date without a time keeps the zeros.
struct DateTimeFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool ReadDate (const char* text, size_t length, size_t& pos, DateTimeFields& f)
{
    // The order of the && chain matters: year and month must be read and in range before
    // DaysInMonth uses them for the day's upper limit. "2023-02-29" fails because that limit is
    // 28, while "2024-02-29" passes.
    return ReadField (text, length, pos, 4, 0, 9999, f.year) && ReadSeparator (text, length, pos, '-') &&
           ReadField (text, length, pos, 2, 1, 12, f.month) && ReadSeparator (text, length, pos, '-') &&
           ReadField (text, length, pos, 2, 1, DaysInMonth (f.year, f.month), f.day);
}

// Hours end at 23 and seconds at 59, so "24:00:00" and a leap second "23:59:60" are refused. All
// three parts are required.
bool ReadTime (const char* text, size_t length, size_t& pos, DateTimeFields& f)
{
    return ReadField (text, length, pos, 2, 0, 23, f.hour) && ReadSeparator (text, length, pos, ':') &&
           ReadField (text, length, pos, 2, 0, 59, f.minute) && ReadSeparator (text, length, pos, ':') &&
           ReadField (text, length, pos, 2, 0, 59, f.second);
}

// The whole text must be read: a date followed by anything else is not a date.
bool ParseDateTime (const char* text, size_t length, bool withTime, DateTimeFields& f)
{
    size_t pos = 0;
    if (!ReadDate (text, length, pos, f))
        return false;
    // Exactly one blank parts date and time; a 'T' in its place is refused.
    if (withTime && !(ReadSeparator (text, length, pos, ' ') && ReadTime (text, length, pos, f)))
        return false;
    // Catches what follows a complete date, such as the time in "2024-03-07 10:00:00" when
    // withTime is false.
    return pos == length;
}

// Appends the detail directly to the localized message, so any blank between them has to come from
// the resource text. The true asks the host for an alert as well as a report line.
void ReportParseError (short item, const GS::UniString& detail)
{
    GS::UniString text;
    RSGetIndString (&text, JsonReaderStrListId, item, ACAPI_GetOwnResModule ());
    text.Append (detail);
    ACAPI_WriteReport (text, true);
}

// The value must already be known to be a string, since GetString asserts otherwise. The detail
// shown is the rejected text itself, or the exception's message if one was thrown.
bool ReadDateTimeText (const rapidjson::Value& value, bool withTime, DateTimeFields& f)
{
    const short item = withTime ? TimeRecordParseErrorItem : DateRecordParseErrorItem;
    try {
        if (ParseDateTime (value.GetString (), value.GetStringLength (), withTime, f))
            return true;
        ReportParseError (item, FromUTF8 (std::string (value.GetString (), value.GetStringLength ())));
    } catch (const std::exception& e) {
        ReportParseError (item, FromUTF8 (e.what ()));
    }
    return false;
}

// The casts lose nothing, because the parser has limited every field to at most 9999. Only these
// six fields of out are written.
void SetDateTime (const DateTimeFields& f, GSTimeRecord& out)
{
    out.year = static_cast<uint16_t> (f.year);
    out.month = static_cast<uint16_t> (f.month);
    out.day = static_cast<uint16_t> (f.day);
    out.hour = static_cast<uint16_t> (f.hour);
    out.minute = static_cast<uint16_t> (f.minute);
    out.second = static_cast<uint16_t> (f.second);
}

} // namespace

bool ReadBoolFromJsonObj (const rapidjson::Value& value, bool& out)
{
    if (!value.IsBool ())
        return false;
    out = value.GetBool ();
    return true;
}

bool ReadShortFromJsonObj (const rapidjson::Value& value, short& out) { return ReadSmallInt (value, out); }

// IsInt looks at how the number was stored: 5 passes, but 5.0 is held as a double and is refused,
// as is anything outside 32 bits.
bool ReadIntFromJsonObj (const rapidjson::Value& value, int& out)
{
    if (!value.IsInt ())
        return false;
    out = value.GetInt ();
    return true;
}

bool ReadUIntFromJsonObj (const rapidjson::Value& value, unsigned int& out)
{
    if (!value.IsUint ())
        return false;
    out = value.GetUint ();
    return true;
}

bool ReadLongFromJsonObj (const rapidjson::Value& value, int64_t& out)
{
    if (!value.IsInt ())
        return false;
    out = value.GetInt ();
    return true;
}

bool ReadUShortFromJsonObj (const rapidjson::Value& value, unsigned short& out)
{
    // The type test must come first, as GetUint asserts on other values. It also turns away
    // negative numbers, so only the upper limit is left to check.
    if (!value.IsUint () || value.GetUint () > std::numeric_limits<unsigned short>::max ())
        return false;
    out = static_cast<unsigned short> (value.GetUint ());
    return true;
}

bool ReadDoubleFromJsonObj (const rapidjson::Value& value, double& out)
{
    if (!value.IsDouble ())
        return false;
    out = value.GetDouble ();
    return true;
}

bool ReadStringFromJsonObj (const rapidjson::Value& value, GS::UniString& out)
{
    if (!value.IsString ())
        return false;
    // No length is passed on, so a text with an embedded zero byte ends there.
    out = FromUTF8 (value.GetString ());
    return true;
}

bool ReadStringFromJsonObj (const rapidjson::Value& value, std::string& out)
{
    if (!value.IsString ())
        return false;
    out = value.GetString ();   // up to the first zero byte
    return true;
}

bool ReadGuidFromJsonObj (const rapidjson::Value& value, API_Guid& out)
{
    if (!value.IsString ())
        return false;
    // ToGuid zeroes its out value on failure; ours must stay as it was.
    API_Guid guid;
    if (GuidUtils::ToGuid (value.GetString (), guid) != NoError)
        return false;
    out = guid;
    return true;
}

bool ReadDateTimeFromJsonObj (const rapidjson::Value& value, GSTimeRecord& out)
{
    DateTimeFields f;
    // Only text is accepted here; a number returns false without a report.
    if (!value.IsString () || !ReadDateTimeText (value, true, f))
        return false;
    SetDateTime (f, out);
    return true;
}

bool ReadDateFromJsonObj (const rapidjson::Value& value, GSDateRecord& out)
{
    DateTimeFields f;
    if (!value.IsString () || !ReadDateTimeText (value, false, f))
        return false;
    out.year = static_cast<uint16_t> (f.year);
    out.month = static_cast<uint16_t> (f.month);
    out.day = static_cast<uint16_t> (f.day);
    return true;
}

bool ReadBoolFromJsonObj (const rapidjson::Value& obj, const char* name, bool& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadBoolFromJsonObj (*member, out);
}

bool ReadShortFromJsonObj (const rapidjson::Value& obj, const char* name, short& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadShortFromJsonObj (*member, out);
}

bool ReadIntFromJsonObj (const rapidjson::Value& obj, const char* name, int& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadIntFromJsonObj (*member, out);
}

bool ReadUIntFromJsonObj (const rapidjson::Value& obj, const char* name, unsigned int& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadUIntFromJsonObj (*member, out);
}

bool ReadLongFromJsonObj (const rapidjson::Value& obj, const char* name, int64_t& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadLongFromJsonObj (*member, out);
}

bool ReadUShortFromJsonObj (const rapidjson::Value& obj, const char* name, unsigned short& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadUShortFromJsonObj (*member, out);
}

bool ReadDoubleFromJsonObj (const rapidjson::Value& obj, const char* name, double& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadDoubleFromJsonObj (*member, out);
}

bool ReadStringFromJsonObj (const rapidjson::Value& obj, const char* name, GS::UniString& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadStringFromJsonObj (*member, out);
}

bool ReadStringFromJsonObj (const rapidjson::Value& obj, const char* name, std::string& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadStringFromJsonObj (*member, out);
}

bool ReadGuidFromJsonObj (const rapidjson::Value& obj, const char* name, API_Guid& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadGuidFromJsonObj (*member, out);
}

bool ReadDateTimeFromJsonObj (const rapidjson::Value& obj, const char* name, GSTimeRecord& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    if (member == nullptr)
        return false;
    // A whole number outside the 32-bit range also fails IsInt; it goes to the text reader, which
    // refuses it silently because it is no string.
    if (!member->IsInt ())
        return ReadDateTimeFromJsonObj (*member, out);
    // Seconds since the epoch, broken down in UTC; no text, so nothing to report.
    GSTimeRecord record {};
    // The host fills a local record, so a failed conversion cannot touch out. For example, 86400
    // gives 1970-01-02 00:00:00.
    if (TIGetTimeRecord (member->GetInt (), &record, TI_UTC_TIME) != 0)
        return false;
    out.year = record.year;
    out.month = record.month;
    out.day = record.day;
    out.hour = record.hour;
    out.minute = record.minute;
    out.second = record.second;
    return true;
}

// Unlike the named date-time reader, this one takes no epoch seconds: the member must be text in
// year-month-day form.
bool ReadDateFromJsonObj (const rapidjson::Value& obj, const char* name, GSDateRecord& out)
{
    const rapidjson::Value* member = FindMember (obj, name);
    return member != nullptr && ReadDateFromJsonObj (*member, out);
}

} // namespace RapidJsonParsers
} // namespace vemrox
