// A JSON text the test writes itself, parsed; a text that is not JSON fails the test.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

inline rapidjson::Document Parse (const std::string& json)
{
    rapidjson::Document doc;
    doc.Parse (json.c_str (), json.size ());
    EXPECT_FALSE (doc.HasParseError ()) << json;
    return doc;
}
