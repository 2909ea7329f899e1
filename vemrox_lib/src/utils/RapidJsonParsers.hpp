// Typed reads out of parsed JSON: a member of an object by name, or a value itself.
//
// The readers never throw and never assert: every kind is tested before RapidJSON is asked
// for a value. A missing member, a value of another kind or a number outside the out type's
// range gives false and leaves the out value as it was. Only the GUID reader (through
// GuidUtils::ToGuid) and the date readers (for a text they cannot read) write a report.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "ACAPinc.h"
#include "GSRoot.hpp"

namespace vemrox {
namespace RapidJsonParsers {

// Member form: false when obj is not an object, has no member of that name (the first one
// counts) or the member is not of the accepted kind. Value form: the same on the value.

// true or false.
bool ReadBoolFromJsonObj (const rapidjson::Value& obj, const char* name, bool& out);
bool ReadBoolFromJsonObj (const rapidjson::Value& value, bool& out);

// An integer from -32768 to 32767.
bool ReadShortFromJsonObj (const rapidjson::Value& obj, const char* name, short& out);
bool ReadShortFromJsonObj (const rapidjson::Value& value, short& out);

// An integer that fits a signed 32-bit int.
bool ReadIntFromJsonObj (const rapidjson::Value& obj, const char* name, int& out);
bool ReadIntFromJsonObj (const rapidjson::Value& value, int& out);

// An integer that fits an unsigned 32-bit int.
bool ReadUIntFromJsonObj (const rapidjson::Value& obj, const char* name, unsigned int& out);
bool ReadUIntFromJsonObj (const rapidjson::Value& value, unsigned int& out);

// An integer that fits a signed 32-bit int (wider ones are refused), widened.
bool ReadLongFromJsonObj (const rapidjson::Value& obj, const char* name, int64_t& out);
bool ReadLongFromJsonObj (const rapidjson::Value& value, int64_t& out);

// An integer from 0 to 65535.
bool ReadUShortFromJsonObj (const rapidjson::Value& obj, const char* name, unsigned short& out);
bool ReadUShortFromJsonObj (const rapidjson::Value& value, unsigned short& out);

// A number written with a fraction or an exponent: 2.0 is read, 2 is not.
bool ReadDoubleFromJsonObj (const rapidjson::Value& obj, const char* name, double& out);
bool ReadDoubleFromJsonObj (const rapidjson::Value& value, double& out);

// A string, from UTF-8.
bool ReadStringFromJsonObj (const rapidjson::Value& obj, const char* name, GS::UniString& out);
bool ReadStringFromJsonObj (const rapidjson::Value& value, GS::UniString& out);
// A string: its bytes up to the first zero byte.
bool ReadStringFromJsonObj (const rapidjson::Value& obj, const char* name, std::string& out);
bool ReadStringFromJsonObj (const rapidjson::Value& value, std::string& out);

// A GUID text as GuidUtils::ToGuid reads it; a string that is not one is reported there.
bool ReadGuidFromJsonObj (const rapidjson::Value& obj, const char* name, API_Guid& out);
bool ReadGuidFromJsonObj (const rapidjson::Value& value, API_Guid& out);

// The whole text "YYYY-MM-DD hh:mm:ss" with every field in range (a text that is not one
// is reported with an alert); in the member form also a signed 32-bit integer, seconds
// since 1970-01-01 00:00:00 UTC. Sets year, month, day, hour, minute and second; the day
// of the week and the millisecond stay as they were.
bool ReadDateTimeFromJsonObj (const rapidjson::Value& obj, const char* name, GSTimeRecord& out);
bool ReadDateTimeFromJsonObj (const rapidjson::Value& value, GSTimeRecord& out);

// The whole text "YYYY-MM-DD" with every field in range; a text that is not one is
// reported with an alert.
bool ReadDateFromJsonObj (const rapidjson::Value& obj, const char* name, GSDateRecord& out);
bool ReadDateFromJsonObj (const rapidjson::Value& value, GSDateRecord& out);

} // namespace RapidJsonParsers
} // namespace vemrox
