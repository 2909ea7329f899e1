// The "iconSizes" text of the developer catalogue step: what is not JSON under a page's
// limits counts as no array (one report, nothing passed on); an array is read as the
// request reader reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Services/IconSizesReader.hpp"
#include "TestHost.hpp"
#include "report/ReportWindow.hpp"

namespace {

using vemrox::Attribute::AttributeIconProp;

// Runs a table of texts through the icon sizes reader and checks three things for each: whether
// the array is passed on, how many requests came out, and which reports were written. The host is
// reset before and after, since reports are kept in the host and would otherwise carry over
// between tests.
class IconSizesText : public ::testing::Test {
protected:
    void SetUp () override { testhost::ResetHost (); }
    void TearDown () override { testhost::ResetHost (); }
};

const char* const NotArray = "Error: AttributeIconProp must be array";
// One well-formed request. The table uses it inside brackets, bare as an object, and behind a
// bracket that is never closed.
const std::string Request = R"({"size":"normal","button":{"width":16,"height":16},"list":{"width":20,"height":10},"tooltip":{"width":0,"height":0}})";

TEST_F (IconSizesText, OnlyAnArrayIsPassedOn)
{
    struct Case {
        const char*              what;
        // False means that a null pointer is passed in place of the text, which is a different
        // case from an empty text.
        bool                     given;
        std::string              text;
        bool                     passOn;
        size_t                   requests;
        std::vector<std::string> reports;
    };
    // Passing on does not mean that every element was good: a bad element is reported and dropped
    // while the array still counts as read. The depth limit lies between two rows: 64 nested
    // arrays are read, 65 are refused. The zero byte row gives its length, 5, because the text
    // would otherwise end after the first two characters.
    const std::vector<Case> cases = {
        {"none given", false, "", false, 0, {NotArray}},
        {"an array of one request", true, "[" + Request + "]", true, 1, {}},
        {"an empty array", true, "[]", true, 0, {}},
        {"an object", true, Request, false, 0, {NotArray}},
        {"not JSON", true, "[" + Request, false, 0, {NotArray}},
        {"the empty text", true, "", false, 0, {NotArray}},
        {"a zero byte, then more", true, std::string ("[]\0[]", 5), false, 0, {NotArray}},
        {"nested deeper than a page may", true, "[" + std::string (64, '[') + std::string (64, ']') + "]", false, 0, {NotArray}},
        {"nested as deep as a page may", true, std::string (64, '[') + std::string (64, ']'), true, 0,
         {"Error: AttributeIconProp must be object"}},
        {"invalid UTF-8", true, "[\"\xC3\"]", false, 0, {NotArray}},
        {"a side out of range", true, R"([{"size":"normal","button":{"width":1025,"height":16},"list":{"width":1,"height":1},"tooltip":{"width":1,"height":1}}])",
         true, 0, {"Error: \"width\" in AttributeIconSize must be 0 to 1024", "Failed to read: \"button\" in AttributeIconProp"}},
    };
    for (const Case& c : cases) {
        GS::Array<AttributeIconProp> requests;
        // A leftover request goes in first, so the expected counts of 0 also show that the reader
        // empties the array, even when it refuses the text.
        requests.Push (AttributeIconProp ());
        EXPECT_EQ (vemrox::ReadIconSizesText (c.given ? c.text.data () : nullptr, c.text.size (), requests), c.passOn) << c.what;
        EXPECT_EQ (requests.GetSize (), c.requests) << c.what;
        std::vector<std::string> reports;
        for (const host::Report& r : host::Reports ().Entries ())
            reports.push_back (r.text);
        EXPECT_EQ (reports, c.reports) << c.what;
        // The reports pile up in the host, so they are dropped before the next row is judged.
        host::Reports ().Clear ();
    }
}

} // namespace
