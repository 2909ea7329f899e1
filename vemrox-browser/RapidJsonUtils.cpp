/*
 * Converts texts and colours to JSON and writes finished values out as strings. Texts are copied
 * with the given allocator, so their source may go once the call returns. Both colour overloads
 * share one template, which keeps the compact and the indented form alike in members and rounding.
 */
#include "RapidJsonUtils.hpp"

#include <cmath>

#include "utils/Rounding.hpp"

namespace vemrox {
namespace RapidJsonUtils {

namespace {

constexpr int ColourDecimals = 5;

template <typename Writer>
void WriteColour (Writer& writer, const API_RGBColor& colour)
{
    writer.StartObject ();
    writer.Key ("r");
    writer.Double (RoundedReal (colour.f_red, ColourDecimals));
    writer.Key ("g");
    writer.Double (RoundedReal (colour.f_green, ColourDecimals));
    writer.Key ("b");
    writer.Double (RoundedReal (colour.f_blue, ColourDecimals));
    writer.EndObject ();
}

} // namespace

rapidjson::Value FieldText (const char* field, size_t size, Allocator& allocator)
{
    size_t length = 0;
    // A full array without a zero byte loses its last character: "abcd" in four bytes gives "abc".
    // Comparing length + 1, not size - 1, keeps a size of 0 from wrapping round to a huge bound.
    while (length + 1 < size && field[length] != '\0')
        ++length;
    return rapidjson::Value (field, static_cast<rapidjson::SizeType> (length), allocator);
}

rapidjson::Value Of (const std::string& value, Allocator& allocator)
{
    return rapidjson::Value (value.data (), static_cast<rapidjson::SizeType> (value.size ()), allocator);
}

rapidjson::Value Of (const GS::UniString& value, Allocator& allocator)
{
    return Of (value.ToUTF8 (), allocator);
}

std::string Stringify (const rapidjson::Value& document)
{
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::CompactWriter writer (buffer);
    document.Accept (writer);
    // The writer escapes a zero byte, so the buffer's length is the whole text.
    return std::string (buffer.GetString (), buffer.GetSize ());
}

void ToJson (json::CompactWriter& writer, const API_RGBColor& colour)
{
    WriteColour (writer, colour);
}

void ToJson (json::IndentWriter& writer, const API_RGBColor& colour)
{
    WriteColour (writer, colour);
}

} // namespace RapidJsonUtils
} // namespace vemrox
