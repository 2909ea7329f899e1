// Input files: only regular files are read, and JSON is refused past the nesting limit or
// with invalid UTF-8, the message giving the line and column.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "files/InputFile.hpp"

namespace {

// The depth includes the surrounding object, so one bracket fewer is written: Nested (256) is the
// object and 255 arrays.
std::string Nested (unsigned depth)
{
    // The innermost array stands on line 2, so the column counts from there.
    return "{\"a\":\n" + std::string (depth - 1, '[') + std::string (depth - 1, ']') + "}";
}

TEST (InputFile, NestingUpToTheLimitIsParsedAndDeeperIsRefusedWithLineAndColumn)
{
    rapidjson::Document doc;
    std::string error;
    // The limit itself is still allowed; the next line goes exactly one level beyond it.
    EXPECT_TRUE (host::ParseJsonText (Nested (host::kMaxJsonDepth), "deep.json", host::JsonSyntax::HandWritten, doc, error)) << error;
    EXPECT_FALSE (host::ParseJsonText (Nested (host::kMaxJsonDepth + 1), "deep.json", host::JsonSyntax::HandWritten, doc, error));
    // The 257th level opens with the 256th bracket of line 2, where the message points.
    EXPECT_EQ (error, "deep.json: line 2, column 256: arrays and objects are nested deeper than 256 levels");
    // A hundred thousand levels end the same way, without using up the stack.
    EXPECT_FALSE (host::ParseJsonText (std::string (100000, '['), "deep.json", host::JsonSyntax::Strict, doc, error));
    EXPECT_EQ (error, "deep.json: line 1, column 257: arrays and objects are nested deeper than 256 levels");
}

TEST (InputFile, InvalidUtf8IsRefusedWithLineAndColumn)
{
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The column counts bytes from 1 and points at the first byte of the bad sequence. In the
    // first case two spaces, the quoted name, the colon, a space, the opening quote and the letter
    // a take columns 1 to 12, so the stray byte is at 13.
    const Case cases[] = {
        {"a lone continuation byte", "{\n  \"name\": \"a\x80\"\n}", "f.json: line 2, column 13: Invalid encoding in string."},
        {"a truncated sequence", "{\"name\": \"\xC3\"}", "f.json: line 1, column 11: Invalid encoding in string."},
        {"an overlong encoding of '/'", "{\"n\": \"\xC0\xAF\"}", "f.json: line 1, column 8: Invalid encoding in string."},
        {"a surrogate encoded in UTF-8", "{\"n\": \"\xED\xA0\x80\"}", "f.json: line 1, column 8: Invalid encoding in string."},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        std::string error;
        EXPECT_FALSE (host::ParseJsonText (c.text, "f.json", host::JsonSyntax::HandWritten, doc, error)) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
    }
    rapidjson::Document doc;
    std::string error;
    // The counterpart: well-formed sequences of two, three and four bytes pass, even in strict
    // syntax.
    EXPECT_TRUE (host::ParseJsonText ("{\"n\": \"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\xA0\"}", "f.json", host::JsonSyntax::Strict, doc, error)) << error;
}

// Numbers keep the kinds a JSON reader gives them, and every one reads as the nearest double.
TEST (InputFile, NumbersReadExactly)
{
    struct Case {
        const char* text;
        // The flags are not exclusive; a number answers to each integer kind whose range holds it.
        // 4294967295 is too big for Int but fits the other three, and 18446744073709551616, one
        // past the largest Uint64, is left with none and is kept as a double.
        bool        isInt, isUint, isInt64, isUint64;
        double      value;
    };
    const Case cases[] = {
        {"0", true, true, true, true, 0.0},
        {"-0", true, true, true, true, 0.0},
        {"-2147483648", true, false, true, false, -2147483648.0},
        {"-2147483649", false, false, true, false, -2147483649.0},
        {"4294967295", false, true, true, true, 4294967295.0},
        {"18446744073709551615", false, false, false, true, 18446744073709551615.0},
        {"18446744073709551616", false, false, false, false, 18446744073709551616.0},
        {"0.1", false, false, false, false, 0.1},
        {"2.5e-3", false, false, false, false, 0.0025},
        {"1.7976931348623157e308", false, false, false, false, 1.7976931348623157e308},
        {"4.9e-324", false, false, false, false, 4.9e-324},
        {"1e-400", false, false, false, false, 0.0},
        // Zeros with a large exponent: RapidJSON's own conversion makes small non-zero numbers of them.
        {"0e251", false, false, false, false, 0.0},
        {"0.0e300", false, false, false, false, 0.0},
        {"-0.000e299", false, false, false, false, 0.0},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        std::string error;
        // The number is wrapped in an array and read back as its first item.
        ASSERT_TRUE (host::ParseJsonText (std::string ("[") + c.text + "]", "n.json", host::JsonSyntax::Strict, doc, error)) << c.text << error;
        const rapidjson::Value& v = doc[0];
        EXPECT_EQ (v.IsInt (), c.isInt) << c.text;
        EXPECT_EQ (v.IsUint (), c.isUint) << c.text;
        EXPECT_EQ (v.IsInt64 (), c.isInt64) << c.text;
        EXPECT_EQ (v.IsUint64 (), c.isUint64) << c.text;
        // Compared exactly, not within a tolerance, since a result one step away from the nearest
        // double counts as wrong.
        EXPECT_EQ (v.GetDouble (), c.value) << c.text;
    }
    rapidjson::Document doc;
    std::string error;
    // Too small a number becomes 0, as 1e-400 above, but too large a one is an error. Column 7 is
    // the minus sign, where the number begins.
    EXPECT_FALSE (host::ParseJsonText ("{\"a\": -1e400}", "n.json", host::JsonSyntax::Strict, doc, error));
    EXPECT_EQ (error, "n.json: line 1, column 7: Number too big to be stored in double.");
}

TEST (InputFile, OnlyRegularFilesAreRead)
{
    struct Case {
        const char* path;
        const char* message;
    };
    // The first two paths exist and could be opened, but /dev/zero would never come to an end and
    // /tmp is a directory. A missing file is reported differently, with the system's reason.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {"/tmp", "/tmp: not a regular file"},
        {"/nonexistent/project.json", "/nonexistent/project.json: cannot read the file (No such file or directory)"},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a failed read leaves the caller's text alone.
        std::string text = "unchanged", error;
        EXPECT_FALSE (host::ReadInputFile (c.path, text, error)) << c.path;
        EXPECT_EQ (error, c.message);
        EXPECT_EQ (text, "unchanged");
    }
    // The process id keeps test runs at the same time from using each other's file.
    std::string path = ::testing::TempDir () + "input-file-" + std::to_string (getpid ()) + ".json";
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before it is read.
    std::ofstream (path) << "{}";
    std::string text, error;
    EXPECT_TRUE (host::ReadInputFile (path, text, error)) << error;
    EXPECT_EQ (text, "{}");
    std::remove (path.c_str ());
}

} // namespace
