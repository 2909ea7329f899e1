// Header lines, form data and the JSON conversions of the web view.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "PageLog.hpp"
#include "WebUtils.hpp"

namespace {

using namespace vemrox;
// A list of pairs, not a map, so that order and repeated names take part in the comparison.
typedef std::vector<std::pair<std::string, std::string>> Fields;

// Redirects the page log into lines for the object's lifetime and puts the previous sink back at
// the end. The sink holds a pointer to this object, so it must stay where it was created.
class LogCapture {
public:
    LogCapture () : previous (SetPageLogSink ([this] (const std::string& line) { lines.push_back (line); })) {}
    ~LogCapture () { SetPageLogSink (previous); }
    // Declared before previous, so the vector already exists when the sink that fills it is
    // installed.
    std::vector<std::string> lines;

private:
    PageLogSink previous;
};

TEST (WebRequests, HeaderLinesOfExactlyTwoPartsBecomeTrimmedFields)
{
    struct Case { const char* what; std::string header; Fields fields; };
    // A line has to split at its colons into exactly two parts: "X-Time: 12:30" gives three and is
    // dropped, "X-Empty:" gives a name and an empty value. A lone \n ends no line and stays inside
    // the value.
    const Case cases[] = {
        {"two fields, an empty line, a line without colon",
         "X-One:  first value \r\n\tX-Two:second\r\n\r\nNoColonHere", {{"X-One", "first value"}, {"X-Two", "second"}}},
        {"a line with two colons is skipped", "X-Time: 12:30\r\nX-Ok: yes", {{"X-Ok", "yes"}}},
        {"a repeated field keeps both values", "X-Tag: a\r\nX-Tag: b", {{"X-Tag", "a"}, {"X-Tag", "b"}}},
        {"an empty value counts", "X-Empty:", {{"X-Empty", ""}}},
        {"only \\r\\n separates lines", "X-A: 1\nX-B 2", {{"X-A", "1\nX-B 2"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ (WebUtils::HeaderFields (c.header), c.fields) << c.what;
}

// Two filters act in turn. NoColon and X-Three fail the split into two parts and vanish without a
// log line; Bad Name, with a space in its name, and X-Split, with a newline in its value, pass the
// split but are not valid HTTP fields, so they are logged.
TEST (WebRequests, RequestCarriesTheFieldsHttpAllows)
{
    LogCapture log;
    WebKitURIRequest* request = WebUtils::CreateUrlRequest (
        "https://127.0.0.1/page", "X-One: a\r\nX-Two: b\r\n\r\nNoColon\r\nX-Three: c:d\r\nBad Name: e\r\nX-One: f\r\nX-Split: g\nh", "");
    ASSERT_NE (request, nullptr);
    EXPECT_STREQ (webkit_uri_request_get_uri (request), "https://127.0.0.1/page");
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers (request);
    ASSERT_NE (headers, nullptr);
    // Repeated fields are joined with a comma here, which shows that the second X-One was appended
    // and did not replace the first.
    EXPECT_STREQ (soup_message_headers_get_list (headers, "X-One"), "a, f");
    EXPECT_STREQ (soup_message_headers_get_one (headers, "X-Two"), "b");
    EXPECT_EQ (soup_message_headers_get_one (headers, "X-Three"), nullptr);
    EXPECT_EQ (soup_message_headers_get_one (headers, "Bad Name"), nullptr);
    EXPECT_EQ (soup_message_headers_get_one (headers, "X-Split"), nullptr);
    EXPECT_EQ (log.lines, std::vector<std::string> ({"Header line skipped: \"Bad Name\"", "Header line skipped: \"X-Split\""}));
    // The headers belong to the request, so releasing the request is enough.
    g_object_unref (request);
}

TEST (WebRequests, FormDataPostsOnlyOneJsonObjectAndTheAddressGoesInEscaped)
{
    struct Case { const char* what; std::string url, postData; bool posts; std::string script; };
    // Braces in the data are dropped and one pair is put around the rest, so data with and without
    // braces come out alike, and "{x}" inside a value becomes "x". What results must parse as one
    // JSON object, which a call, a second statement or an unquoted name does not. In the address
    // the double quote is escaped, so it can't end the string literal; single quotes need no
    // escape there. A slash is written as \/ so that no closing tag appears in the script, and
    // U+2028 as an escape because older JavaScript takes it for a line end.
    const Case cases[] = {
        {"a braced object over several lines", "https://h/p", "  {\r\n  \"name\": \"roof\",\n  \"count\": 2\n}\n", true,
         R"(post("https:\/\/h\/p", {  "name": "roof",  "count": 2}))"},
        {"members without braces", "https://h/p", R"("a": "x")", true, R"(post("https:\/\/h\/p", {"a": "x"}))"},
        {"a brace inside a value is lost", "https://h/p", R"({"a": "{x}"})", true, R"(post("https:\/\/h\/p", {"a": "x"}))"},
        {"an address that would end the string", "x'); alert(1); ('\"", R"("a": 1)", true,
         R"(post("x'); alert(1); ('\"", {"a": 1}))"},
        {"a closing tag and a line separator in a value", "u", "\"a\": \"</b>\xE2\x80\xA8\"", true,
         "post(\"u\", {\"a\": \"<\\/b>\\u2028\"})"},
        {"script object literal members are refused", "https://h/p", "a: 1", false, ""},
        {"a second statement is refused", "https://h/p", R"("a": 1}, alert(1), {"b": 2)", false, ""},
        {"a call is refused", "https://h/p", R"("a": alert(1))", false, ""},
    };
    for (const Case& c : cases) {
        std::string script, error;
        EXPECT_EQ (WebUtils::PostScript (c.url, c.postData, script, error), c.posts) << c.what;
        // On refusal the script must be empty as well, so there is nothing to run by mistake.
        EXPECT_EQ (script, c.script) << c.what;
        EXPECT_EQ (error.empty (), c.posts) << c.what;
    }
}

// Valid JSON of another kind is turned down quietly; text that does not parse is also logged.
TEST (WebRequests, ToDictionaryAndToArrayTakeOnlyTheirKind)
{
    enum Kind { Nothing, Object, Array };
    struct Case { const char* what; std::string text; Kind kind; bool logged; };
    const Case cases[] = {
        {"an object", R"({"a":[1,2]})", Object, false},
        {"the empty object", "{}", Object, false},
        {"an array", "[1,{}]", Array, false},
        {"a fragment", "\"text\"", Nothing, false},
        {"a number", "12", Nothing, false},
        {"not JSON", "{a:1}", Nothing, true},
        {"trailing text", "{} x", Nothing, true},
        {"empty", "", Nothing, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        rapidjson::Document value;
        EXPECT_EQ (WebUtils::ToDictionary (c.text, value), c.kind == Object) << c.what;
        EXPECT_EQ (WebUtils::ToArray (c.text, value), c.kind == Array) << c.what;
        // Both conversions parse the same text, so a parse error is logged twice. An assertion,
        // because lines[0] is read next.
        ASSERT_EQ (log.lines.size (), c.logged ? 2u : 0u) << c.what;
        if (c.logged) {
            // With position 0, rfind tests for the prefix alone; the parser's own wording after it
            // is left open.
            EXPECT_EQ (log.lines[0].rfind ("Error parsing JSON: ", 0), 0u) << c.what;
        }
    }
}

TEST (WebRequests, ToJsonWritesObjectsAndArraysOnly)
{
    rapidjson::Document value;
    std::string text;
    ASSERT_TRUE (WebUtils::ToDictionary (R"({ "a" : [ 1 , "\u00e4" ] })", value));
    EXPECT_TRUE (WebUtils::ToJson (value, text));
    EXPECT_EQ (text, "{\"a\":[1,\"\xC3\xA4\"]}");
    EXPECT_TRUE (WebUtils::ToJson (value["a"], text));
    EXPECT_EQ (text, "[1,\"\xC3\xA4\"]");
    // The element is the number 1. Besides the refusal, this checks that the text left by the
    // previous call is cleared.
    EXPECT_FALSE (WebUtils::ToJson (value["a"][0], text));
    EXPECT_EQ (text, "");
}

TEST (WebRequests, NilOrEmpty)
{
    EXPECT_TRUE (WebUtils::StringIsNilOrEmpty (nullptr));
    EXPECT_TRUE (WebUtils::StringIsNilOrEmpty (""));
    // A blank counts as content; nothing is trimmed.
    EXPECT_FALSE (WebUtils::StringIsNilOrEmpty (" "));
}

} // namespace
