// Numbers and texts in the host's JSON inputs: numbers read exactly, whatever their
// spelling, integers keeping their kinds; texts in UTF-8 only; what cannot be held is
// refused with its line and column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "files/InputFile.hpp"

namespace {

// How a number is expected to be stored. Int is for values within 32 signed bits; the 64-bit kinds
// are for those beyond that, and Double for whatever has a fraction or exponent or fits no
// integer.
enum class Kind { Int, Uint64, Int64, Double };

TEST (JsonNumbers, AreReadExactlyAndKeepTheirKinds)
{
    // The integers sit at the edges of their ranges: -9223372036854775808 is the last Int64, and
    // one less becomes a double. The tiny values go below the normal range, down to 5e-324, the
    // smallest double above zero.
    const struct {
        const char* text;
        Kind kind;
        double value;
    } cases[] = {
        // A zero with a large exponent once read as an arbitrary number.
        {"0e41", Kind::Double, 0.0},
        {"0.0E39", Kind::Double, 0.0},
        {"-0E100", Kind::Double, -0.0},
        {"0.000000e50", Kind::Double, 0.0},
        {"0.1", Kind::Double, 0.1},
        {"1e300", Kind::Double, 1e300},
        {"1.7976931348623157e308", Kind::Double, 1.7976931348623157e308},
        {"5e-324", Kind::Double, 5e-324},
        {"1e-400", Kind::Double, 0.0},
        {"2.2250738585072011e-308", Kind::Double, 2.2250738585072011e-308},
        {"123456789012345678901234567890", Kind::Double, 1.2345678901234568e29},
        {"0", Kind::Int, 0.0},
        {"-0", Kind::Int, 0.0},
        {"-2147483648", Kind::Int, -2147483648.0},
        {"4294967296", Kind::Uint64, 4294967296.0},
        {"-9223372036854775808", Kind::Int64, -9223372036854775808.0},
        {"18446744073709551615", Kind::Uint64, 18446744073709551615.0},
        {"18446744073709551616", Kind::Double, 18446744073709551616.0},
        {"-9223372036854775809", Kind::Double, -9223372036854775809.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.text);
        rapidjson::Document doc;
        std::string error;
        ASSERT_TRUE (host::ParseJsonText (std::string ("[") + c.text + "]", "n.json", host::JsonSyntax::Strict, doc, error)) << error;
        const rapidjson::Value& v = doc[0];
        EXPECT_EQ (v.IsDouble (), c.kind == Kind::Double);
        EXPECT_EQ (v.IsInt (), c.kind == Kind::Int);
        // Checked in one direction only, because the kinds overlap: 4294967296 is a Uint64 but
        // also fits an Int64.
        if (c.kind == Kind::Uint64) {
            EXPECT_TRUE (v.IsUint64 ());
        }
        if (c.kind == Kind::Int64) {
            EXPECT_TRUE (v.IsInt64 ());
        }
        EXPECT_EQ (v.GetDouble (), c.value);
        // 0.0 and -0.0 compare equal, so the sign needs its own check. -0E100 is a double and
        // keeps its minus, while the integer -0 has none to keep.
        EXPECT_EQ (std::signbit (v.GetDouble ()), std::signbit (c.value));
    }
}

TEST (JsonNumbers, WhatADoubleCannotHoldIsRefused)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[1,\n  1.8e308]", "n.json: line 2, column 3: Number too big to be stored in double."},
        {"[1,\n  -1e309]", "n.json: line 2, column 3: Number too big to be stored in double."},
        {"[0e400]", "n.json: line 1, column 2: Number too big to be stored in double."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.text);
        rapidjson::Document doc;
        std::string error;
        EXPECT_FALSE (host::ParseJsonText (c.text, "n.json", host::JsonSyntax::HandWritten, doc, error));
        EXPECT_EQ (error, c.error);
    }
}

// Every text read is UTF-8: an escaped half of a surrogate pair is refused like invalid
// bytes, whole pairs and other escapes are read.
TEST (JsonTexts, HalvesOfSurrogatePairsAreRefused)
{
    // A lone high half is refused at its escape, column 3. A lone low half is reported once the
    // string has ended: in the first case the closing quote is column 11 and the message says 12.
    // The last case takes the code points directly below and above the surrogate range, which are
    // ordinary characters.
    const struct {
        const char* text;
        const char* error;     // empty: read, as `read`
        const char* read;
    } cases[] = {
        {"[\"a\\udc00b\"]", "n.json: line 1, column 12: The surrogate pair in string is invalid.", ""},
        {"{\"\\udfff\": 1}", "n.json: line 1, column 10: The surrogate pair in string is invalid.", ""},
        {"[\"\\ud800x\"]", "n.json: line 1, column 3: The surrogate pair in string is invalid.", ""},
        {"[\"\\ud83d\\ude00\"]", "", "\xf0\x9f\x98\x80"},
        {"[\"\\ud7ff\\ue000\"]", "", "\xed\x9f\xbf\xee\x80\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.text);
        rapidjson::Document doc;
        std::string error;
        const bool read = host::ParseJsonText (c.text, "n.json", host::JsonSyntax::Strict, doc, error);
        EXPECT_EQ (error, c.error);
        if (read) {
            // Built with the stored length, so the whole text is compared, whatever characters it
            // holds.
            EXPECT_EQ (std::string (doc[0].GetString (), doc[0].GetStringLength ()), c.read);
        }
    }
}

} // namespace
