// Building the JSON answers of the pages: members with literal names, written compactly.
//
// Names are referenced, never copied: pass texts that outlive the document (literals).
// Every value is stored in the document: a character array up to its first zero byte
// and never past its last byte (leftovers of an earlier, longer text stay out), text
// objects whole. Numbers and booleans by value; a real that is not finite is written as
// null.
#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

#include "APIdefs_Base.h"
#include "GSRoot.hpp"
#include "utils/JsonWriters.hpp"

namespace vemrox {
namespace RapidJsonUtils {

typedef rapidjson::Document::AllocatorType Allocator;

// Reals with at most this many decimal places.
constexpr int MaxDecimalPlaces = json::MaxDecimalPlaces;

// A copy of the field's text: up to its first zero byte, at most `size` - 1 bytes.
rapidjson::Value FieldText (const char* field, size_t size, Allocator& allocator);

inline rapidjson::Value Of (int value, Allocator&) { return rapidjson::Value (value); }
inline rapidjson::Value Of (bool value, Allocator&) { return rapidjson::Value (value); }
inline rapidjson::Value Of (double value, Allocator&) { return rapidjson::Value (value); }
rapidjson::Value Of (const std::string& value, Allocator& allocator);
rapidjson::Value Of (const GS::UniString& value, Allocator& allocator);
template <size_t N>
rapidjson::Value Of (const char (&value)[N], Allocator& allocator)
{
    return FieldText (value, N, allocator);
}

// Appends the member to the object (duplicates stay, in call order).
template <typename T>
void AddMember (rapidjson::Value& object, const char* name, const T& value, Allocator& allocator)
{
    object.AddMember (rapidjson::StringRef (name), Of (value, allocator), allocator);
}

template <typename T>
void AddMember (rapidjson::Document& document, const char* name, const T& value)
{
    AddMember (static_cast<rapidjson::Value&> (document), name, value, document.GetAllocator ());
}

// The document without blanks or line breaks, members in insertion order.
std::string Stringify (const rapidjson::Value& document);

// The colour as {"r":..,"g":..,"b":..}, each component rounded to 5 decimals.
void ToJson (json::CompactWriter& writer, const API_RGBColor& colour);
void ToJson (json::IndentWriter& writer, const API_RGBColor& colour);

} // namespace RapidJsonUtils
} // namespace vemrox
