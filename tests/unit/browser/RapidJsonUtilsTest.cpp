/*
 * Pins the exact JSON text that RapidJsonUtils gives for colours, reals, character arrays and
 * strings. The tests compare whole serialized texts, so member order, number format and escapes
 * all count.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "RapidJsonUtils.hpp"

namespace {

namespace Json = vemrox::RapidJsonUtils;

template <typename Writer>
std::string ColourJson (const API_RGBColor& colour)
{
    rapidjson::StringBuffer buffer;
    Writer writer (buffer);
    Json::ToJson (writer, colour);
    return buffer.GetString ();
}

TEST (RapidJsonUtils, ColoursRoundedToFiveDecimals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    const double inf = std::numeric_limits<double>::infinity ();
    struct Case {
        const char* what;
        API_RGBColor colour;
        const char* compact;
    };
    // JSON has no form for NaN or infinity, hence null. At five decimals 0.000004 falls to 0.0 and
    // 0.000006 rises to 0.00001, while the half 0.000015 goes to 0.00002, with the sign kept for
    // its negative.
    const Case cases[] = {
        {"plain", {1.0, 0.5, 0.123456}, R"({"r":1.0,"g":0.5,"b":0.12346})"},
        {"not a number", {nan, 0.0, 0.0}, R"({"r":null,"g":0.0,"b":0.0})"},
        {"infinite", {inf, -inf, 0.000004}, R"({"r":null,"g":null,"b":0.0})"},
        {"halves away from zero", {0.000015, -0.000015, 0.000006}, R"({"r":0.00002,"g":-0.00002,"b":0.00001})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (ColourJson<vemrox::json::CompactWriter> (c.colour), c.compact) << c.what;
    EXPECT_EQ (ColourJson<vemrox::json::IndentWriter> ({nan, 0.5, 1.0}),
               "{\n    \"r\": null,\n    \"g\": 0.5,\n    \"b\": 1.0\n}");
}

TEST (RapidJsonUtils, RealsAreCutAtTenDecimals)
{
    rapidjson::Document doc (rapidjson::kObjectType);
    // Tells cutting from rounding: ten decimals cut leave 2.9999999999, where rounding would give
    // 3.0.
    Json::AddMember (doc, "a", 2.99999999999);
    Json::AddMember (doc, "b", -std::numeric_limits<double>::infinity ());
    Json::AddMember (doc, "c", 1e-12);
    EXPECT_EQ (Json::Stringify (doc), R"({"a":2.9999999999,"b":null,"c":0.0})");
}

TEST (RapidJsonUtils, CharacterArraysAreCopied)
{
    rapidjson::Document doc (rapidjson::kObjectType);
    char field[12] = "first";
    // Has no terminating zero. The expected text is empty, so the last element is not taken as
    // text.
    char small[1] = {'x'};
    Json::AddMember (doc, "t", field);
    Json::AddMember (doc, "e", small);
    rapidjson::Value inner (rapidjson::kObjectType);
    Json::AddMember (inner, "t", field, doc.GetAllocator ());
    doc.AddMember ("inner", inner, doc.GetAllocator ());
    // Changes the source after the members were added; a member that merely pointed at field would
    // now show the new text. With its terminator the word fills the 12 bytes exactly.
    std::strcpy (field, "overwritten");
    EXPECT_EQ (Json::Stringify (doc), R"({"t":"first","e":"","inner":{"t":"first"}})");
}

TEST (RapidJsonUtils, TextsGoOutAsUtf8)
{
    rapidjson::Document doc (rapidjson::kObjectType);
    // The literal is split before the d because d is a hex digit and would otherwise be read as
    // part of the \xBC escape.
    Json::AddMember (doc, "name", std::string ("Dach S\xC3\xBC" "d \xE5\xB1\x8B\xE6\xA0\xB9"));
    // A lead byte without its continuation and a byte UTF-8 never uses: both turn into U+FFFD, and
    // the bracket between them survives.
    Json::AddMember (doc, "bad", std::string ("a\xC3(\xFF"));
    // The explicit length keeps the text from ending at its zero byte.
    Json::AddMember (doc, "zero", std::string ("a\0b", 3));
    Json::AddMember (doc, "uni", GS::UniString (u"\u5C4B\u6839"));
    EXPECT_EQ (Json::Stringify (doc), "{\"name\":\"Dach S\xC3\xBC" "d \xE5\xB1\x8B\xE6\xA0\xB9\",\"bad\":\"a\xEF\xBF\xBD(\xEF\xBF\xBD\","
                                      "\"zero\":\"a\\u0000b\",\"uni\":\"\xE5\xB1\x8B\xE6\xA0\xB9\"}");
}

} // namespace
