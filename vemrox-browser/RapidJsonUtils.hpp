// Building the JSON answers of the pages: members with literal names, written compactly.
//
// Names are referenced, never copied: pass texts that outlive the document (literals).
// A character-array value is referenced too, up to its first zero byte and never past
// its last byte, so leftovers of an earlier, longer text stay out; the array must stay
// unchanged until the document is written. Text objects are copied.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "GSRoot.hpp"

namespace vemrox {
namespace RapidJsonUtils {

typedef rapidjson::Document::AllocatorType Allocator;

// Reals with at most this many decimal places.
constexpr int MaxDecimalPlaces = 10;

template <size_t N>
rapidjson::Value TextRef (const char (&text)[N])
{
    size_t length = 0;
    while (length + 1 < N && text[length] != '\0')
        ++length;
    return rapidjson::Value (rapidjson::StringRef (text, length));
}

inline rapidjson::Value Of (int value, Allocator&) { return rapidjson::Value (value); }
inline rapidjson::Value Of (bool value, Allocator&) { return rapidjson::Value (value); }
// JSON has no text for a real that is not finite; it goes out as null instead of
// cutting the answer short.
inline rapidjson::Value Of (double value, Allocator&)
{
    return std::isfinite (value) ? rapidjson::Value (value) : rapidjson::Value ();
}
inline rapidjson::Value Of (const std::string& value, Allocator& allocator)
{
    return rapidjson::Value (value.data (), static_cast<rapidjson::SizeType> (value.size ()), allocator);
}
inline rapidjson::Value Of (const GS::UniString& value, Allocator& allocator)
{
    return Of (value.ToUTF8 (), allocator);
}
template <size_t N>
rapidjson::Value Of (const char (&value)[N], Allocator&)
{
    return TextRef (value);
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
inline std::string Stringify (const rapidjson::Document& document)
{
    rapidjson::StringBuffer buffer (nullptr, 256);
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    writer.SetMaxDecimalPlaces (MaxDecimalPlaces);
    document.Accept (writer);
    return std::string (buffer.GetString ());
}

} // namespace RapidJsonUtils
} // namespace vemrox
