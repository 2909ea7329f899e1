// Icon requests read from a page's JSON: what is kept, what is left out and the exact
// reports, as one table over the list reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ParsedJson.hpp"
#include "TestHost.hpp"
#include "TestStubs.hpp"
#include "attributes/AttributeIconRequests.hpp"
#include "report/ReportWindow.hpp"

namespace {

using vemrox::Attribute::AttributeIconProp;
using vemrox::Attribute::AttributeIconSize;
using vemrox::Attribute::AttributeSize;

// The tests compare whole report lists, so none of them may start with entries left by another.
class IconRequests : public ::testing::Test {
protected:
    void SetUp () override { testhost::ResetHost (); }
    void TearDown () override { testhost::ResetHost (); }
};

// An element with the given size member text and sides.
std::string Element (const std::string& size, const std::string& button = "{\"width\":16,\"height\":16}",
                     const std::string& list = "{\"width\":24,\"height\":24}",
                     const std::string& tooltip = "{\"width\":64,\"height\":64}")
{
    // Members are pasted in as raw JSON, so a size name needs its own quotes: "\"small\"" is a
    // name and "2" a number. An empty size or tooltip leaves that member out. Size brings its
    // comma after it and tooltip before it, so the text stays valid JSON without either.
    std::string text = "{";
    if (!size.empty ())
        text += "\"size\":" + size + ",";
    text += "\"button\":" + button + ",\"list\":" + list;
    if (!tooltip.empty ())
        text += ",\"tooltip\":" + tooltip;
    return text + "}";
}

// One expected request in flat form. The size is an int because the reader also keeps numbers that
// have no name, such as 7 and -3.
struct Kept {
    int   size;
    short bw, bh, lw, lh, tw, th;
};

struct Case {
    const char*              name;
    std::string              json;
    // False only when the input is not an array. An array with bad elements still gives true; the
    // bad ones show up in reports.
    bool                     result;
    std::vector<Kept>        kept;
    // In the order they are made: a bad side is reported first by AttributeIconSize and then by
    // the AttributeIconProp member that holds it.
    std::vector<std::string> reports;
};

const char* const SizeFailed = "Failed to read: \"size\" in AttributeIconProp";
const char* const ListFailed = "Failed to read: \"list\" in AttributeIconProp";
// What Element gives with its default sides and size 0, which is also the number of the name
// "small".
const Kept Default16 {0, 16, 16, 24, 24, 64, 64};

TEST_F (IconRequests, ListReaderKeepsGoodRequestsAndReportsEachBadOne)
{
    // One above the largest side that is accepted, 1024.
    const std::string wide = "{\"width\":1025,\"height\":8}";
    // Each bad element is left out on its own and its neighbours are still read. Names must match
    // exactly, so "Large" and "small " fail. Numbers must be written as integers: 1.0 and 8.0 are
    // refused although their values are whole. A side of the wrong kind gives "Failed to read",
    // while an integer out of range gives the "must be 0 to 1024" report.
    const std::vector<Case> cases = {
        {"named size", "[" + Element ("\"small\"") + "]", true, {Default16}, {}},
        {"integer sizes kept unchanged", "[" + Element ("2") + "," + Element ("7") + "," + Element ("-3") + "]", true,
         {{2, 16, 16, 24, 24, 64, 64}, {7, 16, 16, 24, 24, 64, 64}, {-3, 16, 16, 24, 24, 64, 64}}, {}},
        {"other members ignored", "[{\"x\":[1],\"size\":\"large\",\"button\":{\"width\":1,\"height\":2,\"z\":0},"
                                  "\"list\":{\"width\":3,\"height\":4},\"tooltip\":{\"width\":5,\"height\":6}}]",
         true, {{2, 1, 2, 3, 4, 5, 6}}, {}},
        {"capitalised name", "[" + Element ("\"Large\"") + "]", true, {}, {SizeFailed}},
        {"name with trailing space", "[" + Element ("\"small \"") + "]", true, {}, {SizeFailed}},
        {"name with embedded zero", "[" + Element ("\"small\\u0000\"") + "]", true, {}, {SizeFailed}},
        {"size with a decimal point", "[" + Element ("1.0") + "]", true, {}, {SizeFailed}},
        {"size beyond 32 bits", "[" + Element ("2147483648") + "]", true, {}, {SizeFailed}},
        {"size missing", "[" + Element ("") + "]", true, {}, {SizeFailed}},
        {"size of another kind", "[" + Element ("true") + "]", true, {}, {SizeFailed}},
        {"tooltip missing, next still read", "[" + Element ("0", "{\"width\":16,\"height\":16}",
                                                            "{\"width\":24,\"height\":24}", "") + "," + Element ("0") + "]",
         true, {Default16}, {"Failed to read: \"tooltip\" in AttributeIconProp"}},
        {"list without height", "[" + Element ("0", "{\"width\":16,\"height\":16}", "{\"width\":24}") + "]", true, {},
         {"Failed to read: \"height\" in AttributeIconSize", ListFailed}},
        {"button not an object", "[" + Element ("0", "[16,16]") + "]", true, {},
         {"Error: AttributeIconSize must be object", "Failed to read: \"button\" in AttributeIconProp"}},
        {"element not an object", "[1," + Element ("0") + "]", true, {Default16},
         {"Error: AttributeIconProp must be object"}},
        {"zero sides kept", "[" + Element ("1", "{\"width\":0,\"height\":0}", "{\"width\":1024,\"height\":1024}") + "]",
         true, {{1, 0, 0, 1024, 1024, 64, 64}}, {}},
        {"width 1025 refused", "[" + Element ("0", "{\"width\":16,\"height\":16}", wide) + "]", true, {},
         {"Error: \"width\" in AttributeIconSize must be 0 to 1024", ListFailed}},
        {"height -1 refused", "[" + Element ("0", "{\"width\":16,\"height\":16}", "{\"width\":8,\"height\":-1}") + "]",
         true, {}, {"Error: \"height\" in AttributeIconSize must be 0 to 1024", ListFailed}},
        // 70000 would wrap to 4464 and 65552 to 16 if cut to 16 bits before the check.
        {"width that would wrap", "[" + Element ("0", "{\"width\":16,\"height\":16}", "{\"width\":65552,\"height\":8}") + "]",
         true, {}, {"Error: \"width\" in AttributeIconSize must be 0 to 1024", ListFailed}},
        {"width beyond 64 signed bits", "[" + Element ("0", "{\"width\":16,\"height\":16}",
                                                       "{\"width\":18446744073709551615,\"height\":8}") + "]",
         true, {}, {"Error: \"width\" in AttributeIconSize must be 0 to 1024", ListFailed}},
        {"width as text", "[" + Element ("0", "{\"width\":16,\"height\":16}", "{\"width\":\"8\",\"height\":8}") + "]",
         true, {}, {"Failed to read: \"width\" in AttributeIconSize", ListFailed}},
        {"width with a decimal point", "[" + Element ("0", "{\"width\":16,\"height\":16}", "{\"width\":8.0,\"height\":8}") + "]",
         true, {}, {"Failed to read: \"width\" in AttributeIconSize", ListFailed}},
        {"empty array", "[]", true, {}, {}},
        {"object in place of the array", Element ("0"), false, {}, {"Error: AttributeIconProp must be array"}},
        {"text in place of the array", "\"[]\"", false, {}, {"Error: AttributeIconProp must be array"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.name);
        const rapidjson::Document doc = Parse (c.json);
        GS::Array<AttributeIconProp> out;
        out.Push (AttributeIconProp ());   // must be emptied
        EXPECT_EQ (AttributeIconProp::DeserializeSizes (doc, out), c.result);
        // Fatal, because the loop below indexes out by the expected count.
        ASSERT_EQ (out.GetSize (), c.kept.size ());
        for (size_t i = 0; i < c.kept.size (); ++i) {
            const Kept& k = c.kept[i];
            const AttributeIconProp& p = out[static_cast<UInt32> (i)];
            EXPECT_EQ (static_cast<int> (p.size), k.size);
            EXPECT_EQ (p.button, AttributeIconSize (k.bw, k.bh));
            EXPECT_EQ (p.list, AttributeIconSize (k.lw, k.lh));
            EXPECT_EQ (p.tooltip, AttributeIconSize (k.tw, k.th));
            // Requests carry sizes only, so reading them must leave the images empty.
            EXPECT_TRUE (p.button.ImageIsEmpty () && p.list.ImageIsEmpty () && p.tooltip.ImageIsEmpty ());
        }
        // Taking the texts also has to empty the list, since the next case compares only its own
        // reports.
        EXPECT_EQ (testhost::TakeReportTexts (), c.reports);
    }
}

TEST_F (IconRequests, ListBeyondSixteenRequestsIsCutWithOneReport)
{
    std::string json = "[";
    // Forty good requests with sizes 0 to 39, so each one can be told by its number.
    for (int i = 0; i < 40; ++i)
        json += (i > 0 ? "," : "") + Element (std::to_string (i));
    const rapidjson::Document doc = Parse (json + "]");
    GS::Array<AttributeIconProp> out;
    EXPECT_TRUE (AttributeIconProp::DeserializeSizes (doc, out));
    ASSERT_EQ (out.GetSize (), 16u);
    // The first sixteen are kept in order, so the last one has size 15. The other 24 give one
    // report together, and the result is still true.
    EXPECT_EQ (static_cast<int> (out[15].size), 15);
    EXPECT_EQ (testhost::TakeReportTexts (),
               (std::vector<std::string> {"Error: at most 16 AttributeIconProp requests are read; the rest are left out"}));
}

TEST_F (IconRequests, FailedReadKeepsWhatWasReadBeforeIt)
{
    // The width is good and is written at once; 2000 is above 1024, so the height keeps its
    // earlier 6. A caller that needs the old value after a failure has to keep a copy.
    const rapidjson::Document size = Parse ("{\"width\":12,\"height\":2000}");
    AttributeIconSize side (5, 6);
    EXPECT_FALSE (side.Deserialize (size));
    EXPECT_EQ (side, AttributeIconSize (12, 6));

    // The list has a width but no height, so reading stops there: the list ends as 9 by 0, and the
    // tooltip keeps its default although the text holds a good 64 by 64.
    const rapidjson::Document prop = Parse (Element ("\"large\"", "{\"width\":3,\"height\":4}", "{\"width\":9}"));
    const AttributeIconProp read (prop);   // the constructor drops the result
    EXPECT_EQ (static_cast<int> (read.size), 2);
    EXPECT_EQ (read.button, AttributeIconSize (3, 4));
    EXPECT_EQ (read.list, AttributeIconSize (9, 0));
    EXPECT_EQ (read.tooltip, AttributeIconSize ());
    // Both failed reads leave reports, which this test does not compare; they are taken here so
    // that they do not stay behind.
    testhost::TakeReportTexts ();
}

TEST_F (IconRequests, SizeReaderLeavesTheValueOnFalse)
{
    struct SizeCase {
        const char* json;
        bool        ok;
        int         expected;
    };
    // The failing cases are an unknown name, a null, a missing member and a root that is not an
    // object. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const SizeCase cases[] = {
        {"{\"s\":\"normal\"}", true, 1},
        {"{\"s\":-2147483648}", true, -2147483647 - 1},
        {"{\"s\":\"huge\"}", false, 9},
        {"{\"s\":null}", false, 9},
        {"{\"t\":1}", false, 9},
        {"[\"small\"]", false, 9},
    };
    for (const SizeCase& c : cases) {
        const rapidjson::Document doc = Parse (c.json);
        // 9 belongs to no named size, so finding it afterwards shows that a failed read did not
        // write to the value.
        AttributeSize out = static_cast<AttributeSize> (9);
        EXPECT_EQ (vemrox::RapidJsonParsers::ReadEnumStringFromJsonObj (doc, "s", out,
                                                                       vemrox::Attribute::AttributeSizeTable), c.ok) << c.json;
        EXPECT_EQ (static_cast<int> (out), c.expected) << c.json;
    }
    // This reader only returns false; the "Failed to read" texts for the size come from the code
    // that reads a whole request.
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (IconRequests, OrderAndEqualityIgnoreTheImage)
{
    AttributeIconSize drawn (16, 16);
    // Only the image is set, so the size still equals one without an image.
    drawn.image = GS::UniString ("data:image/png;base64,AAAA");
    EXPECT_EQ (drawn, AttributeIconSize (16, 16));
    EXPECT_FALSE (drawn.ImageIsEmpty ());
    EXPECT_LT (AttributeIconSize (-1, 50), AttributeIconSize (0, 0));   // signed, width first
    EXPECT_LT (AttributeIconSize (4, 3), AttributeIconSize (4, 5));
    // Stricter than the JSON reader, which keeps a side of 0: a valid size needs both sides to be
    // at least 1.
    EXPECT_FALSE (AttributeIconSize (0, 16).IsValidSize ());
    EXPECT_FALSE (AttributeIconSize (16, -1).IsValidSize ());
    EXPECT_TRUE (AttributeIconSize (1, 1).IsValidSize ());

    AttributeIconProp a, b;
    // b keeps the default size 1, so a, with size 0, comes first.
    a.size = vemrox::Attribute::SizeSmall;
    b.tooltip = AttributeIconSize (1, 1);
    EXPECT_LT (a, b);                       // size decides before the images
    // With equal sizes, buttons and lists, the tooltip decides: b has 1 by 1 and a still has the
    // default.
    a.size = b.size;
    EXPECT_LT (a, b);                       // then button, list, tooltip
    EXPECT_NE (a, b);
    a.tooltip = b.tooltip;
    // Now a and b differ only in an image. They must be equal and neither may sort before the
    // other, or ordered containers and == would disagree.
    a.list.image = GS::UniString ("x");
    EXPECT_EQ (a, b);
    EXPECT_FALSE (a < b || b < a);
    // A request that was never filled has size 1, the number of the name "normal".
    EXPECT_EQ (static_cast<int> (AttributeIconProp ().size), 1);
}

} // namespace
