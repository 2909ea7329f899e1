// The add-on's JSON writers and their settings, shared by every part that writes JSON.
//
// Both writers put out a real that is not finite as null (JSON has no text for it, and
// RapidJSON would stop after the member's name) and texts as valid UTF-8 (an ill-formed
// piece becomes U+FFFD).
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "utils/Utf8Repair.hpp"

namespace vemrox {
namespace json {

// Reals with at most this many decimal places; further decimals are cut, not rounded.
constexpr int MaxDecimalPlaces = 10;
// The indenting writer's indent.
constexpr char IndentChar = ' ';
constexpr unsigned IndentCount = 4;
// First capacity of a string buffer, in bytes.
constexpr size_t BufferCapacity = 256;
// Nesting levels a writer's stack has room for at first; it grows.
constexpr size_t WriterLevels = 32;

template <typename Base>
class SafeWriter : public Base {
public:
    explicit SafeWriter (rapidjson::StringBuffer& buffer) : Base (buffer, nullptr, WriterLevels)
    {
        Base::SetMaxDecimalPlaces (MaxDecimalPlaces);
    }

    bool Double (double value) { return std::isfinite (value) ? Base::Double (value) : Base::Null (); }

    bool String (const char* text, rapidjson::SizeType length, bool copy = false)
    {
        if (utf8::IsValid (text, length))
            return Base::String (text, length, copy);
        const std::string repaired = utf8::Repaired (text, length);
        return Base::String (repaired.data (), static_cast<rapidjson::SizeType> (repaired.size ()), true);
    }
    bool String (const std::string& text) { return String (text.data (), static_cast<rapidjson::SizeType> (text.size ())); }

    bool Key (const char* text, rapidjson::SizeType length, bool copy = false)
    {
        if (utf8::IsValid (text, length))
            return Base::Key (text, length, copy);
        const std::string repaired = utf8::Repaired (text, length);
        return Base::Key (repaired.data (), static_cast<rapidjson::SizeType> (repaired.size ()), true);
    }
    bool Key (const char* text) { return Key (text, static_cast<rapidjson::SizeType> (std::char_traits<char>::length (text))); }
};

typedef SafeWriter<rapidjson::Writer<rapidjson::StringBuffer>> CompactBase;

// No blanks or line breaks between tokens.
class CompactWriter : public CompactBase {
public:
    explicit CompactWriter (rapidjson::StringBuffer& buffer) : CompactBase (buffer) {}
};

// One member or element a line, indented by 4 blanks a level.
class IndentWriter : public SafeWriter<rapidjson::PrettyWriter<rapidjson::StringBuffer>> {
public:
    explicit IndentWriter (rapidjson::StringBuffer& buffer) : SafeWriter (buffer)
    {
        SetIndent (IndentChar, IndentCount);
    }
};

} // namespace json
} // namespace vemrox
