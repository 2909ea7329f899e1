// What one answer may spend on icons: equal sizes drawn once and shared, the pixel and
// text budgets, the icons after the first that does not fit left out, and the one report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.hpp"
#include "TestStubs.hpp"
#include "attributes/AttributeIconUtils.hpp"
#include "attributes/IconBudget.hpp"
#include "report/ReportWindow.hpp"

namespace {

using namespace vemrox::Attribute;

// Tests compare this text exactly. It names the standard limits even when a scope was given
// smaller ones, such as 640 pixels.
const char* const LeftOutReport = "Some icons were left out: one answer draws at most 32 megapixels and 100,000 "
                                  "shapes and carries at most 32 MB of icons";

class IconBudgets : public ::testing::Test {
protected:
    void SetUp () override { testhost::ResetHost (); }
    void TearDown () override { testhost::ResetHost (); }
};

// Each slot is a square of the given side. A side of 0 asks for no image, so that slot stays empty
// whatever the budget is.
AttributeIconProp Prop (short buttonSide, short listSide, short tooltipSide)
{
    AttributeIconProp prop;
    prop.button = AttributeIconSize (buttonSide, buttonSide);
    prop.list = AttributeIconSize (listSide, listSide);
    prop.tooltip = AttributeIconSize (tooltipSide, tooltipSide);
    return prop;
}

IconRequests Repeated (int count, const AttributeIconProp& prop)
{
    IconRequests requests;
    for (int i = 0; i < count; ++i)
        requests.Push (prop);
    return requests;
}

FillDrawerBase Diagonal ()
{
    FillDrawerBase fill;
    // The drawer is filled by hand instead of from a host record, so the valid mark has to be set
    // here too.
    fill.valid = true;
    fill.subType = APIFill_Vector;
    const unsigned char bits[8] = {128, 64, 32, 16, 8, 4, 2, 1};
    fill.CopyPattern (bits);
    return fill;
}

IconRequests DrawFill (const IconRequests& requests)
{
    // Pattern and colours are the same on each call, so two slots of equal size are the same
    // drawing.
    return AttributeIconUtils::GenerateFillPatterns (requests, Diagonal (), OpaqueBlack, OpaqueWhite, OpaqueBlack);
}

Composite TwoSkins ()
{
    API_CompWallType header = {};
    header.head.typeID = API_CompWallID;
    header.totalThick = 0.4;
    header.nComps = 2;
    Composite composite (header);
    // Built from a header alone, the composite has no definition. The mark and the skins are added
    // by hand, and 0.1 + 0.3 matches the total thickness of 0.4.
    composite.hasDefinition = true;
    for (double thickness : {0.1, 0.3}) {
        CompositeLayer skin;
        skin.thickness = thickness;
        skin.fill.drawer = Diagonal ();
        composite.skins.Push (skin);
    }
    return composite;
}

// "+" for a drawn image, "-" for none, per request: button, list, tooltip.
std::string Drawn (const IconRequests& icons)
{
    // A slot that was never asked for and one left out by the budget both show "-", so the
    // expected strings have to be read against the requested sizes.
    std::string marks;
    for (const AttributeIconProp& prop : icons)
        for (const AttributeIconSize* slot : {&prop.button, &prop.list, &prop.tooltip})
            marks += slot->ImageIsEmpty () ? "-" : "+";
    return marks;
}

// High enough that this limit never decides the result, which leaves the other limit of the scope
// as the one under test.
const uint64_t Plenty = 1ull << 40;

TEST_F (IconBudgets, EqualSizesAreDrawnOnceAndShareTheirImage)
{
    // Sixteen identical requests cost one drawing of 16 x 16.
    const IconRequests sixteen = Repeated (16, Prop (16, 16, 16));
    {
        // 256 pixels are exactly one drawing. Charged per slot, the 48 slots would need 12288.
        IconBudgetScope budget (16 * 16, Plenty);
        const IconRequests icons = DrawFill (sixteen);
        EXPECT_EQ (Drawn (icons), std::string (48, '+'));
        for (const AttributeIconProp& prop : icons) {
            EXPECT_EQ (prop.button.image, icons[0].button.image);
            EXPECT_EQ (prop.tooltip.image, icons[0].button.image);
        }
    }
    // The report comes when the scope closes, so it has to be read after the inner block.
    EXPECT_TRUE (testhost::TakeReportTexts ().empty ());

    // A composite's framed button is another drawing than its list and tooltip images.
    const IconRequests one = {Prop (16, 16, 16)};
    // 512 pixels pay for the framed button and for one image shared by list and tooltip. With 256
    // the button uses up everything and both other slots stay empty.
    const struct {
        uint64_t    pixels;
        const char* drawn;
    } composites[] = {{2 * 16 * 16, "+++"}, {16 * 16, "+--"}};
    for (const auto& c : composites) {
        {
            IconBudgetScope budget (c.pixels, Plenty);
            const IconRequests icons = AttributeIconUtils::GeneratePatterns (one, TwoSkins ());
            EXPECT_EQ (Drawn (icons), c.drawn) << c.pixels;
            // The images can only be compared where all three were drawn, since two empty ones
            // would be equal too.
            if (Drawn (icons) == "+++") {
                EXPECT_NE (icons[0].button.image, icons[0].list.image);
                EXPECT_EQ (icons[0].list.image, icons[0].tooltip.image);
            }
        }
        EXPECT_EQ (testhost::TakeReportTexts ().size (), std::string (c.drawn) == "+++" ? 0u : 1u) << c.pixels;
    }
}

TEST_F (IconBudgets, PastThePixelBudgetEveryLaterIconIsLeftOutWithOneReport)
{
    // Room for two and a half 16 x 16 images; the 4 x 4 list image of the third record
    // would fit, but comes after the first that did not.
    const IconRequests requests = {Prop (16, 4, 0)};
    std::string drawn;
    {
        // The limit is 640 pixels. Four separate calls spend from it, and an image drawn in one
        // call is paid for again in the next.
        IconBudgetScope budget (2 * 256 + 128, Plenty);
        for (int record = 0; record < 4; ++record)
            drawn += Drawn (DrawFill (requests)) + " ";
        // After record 2, 96 pixels remain. The 16 of a list image would fit, but once the button
        // has failed nothing later is drawn.
        EXPECT_TRUE (testhost::TakeReportTexts ().empty ()) << "the line comes when the answer is done";
    }
    // Record 1: 256 + 16, record 2: 256 + 16 = 544 of 640; record 3's button does not fit.
    EXPECT_EQ (drawn, "++- ++- --- --- ");
    // Two calls left icons out, and still there is a single line for the whole scope.
    EXPECT_EQ (testhost::TakeReportTexts (), std::vector<std::string> {LeftOutReport});

    // The next answer has a budget of its own.
    {
        // The earlier stop does not carry over, and an image that uses the budget to the last
        // pixel is still drawn.
        IconBudgetScope budget (256, Plenty);
        EXPECT_EQ (Drawn (DrawFill ({Prop (16, 0, 0)})), "+--");
    }
    EXPECT_TRUE (testhost::TakeReportTexts ().empty ());
}

TEST_F (IconBudgets, TheTextBudgetCountsEveryPlaceAnImageIsShared)
{
    const IconRequests one = {Prop (16, 16, 16)};
    // The length is measured outside any scope, so no limit can affect it.
    const size_t length = DrawFill (one)[0].button.image.GetLength ();
    // This must be fatal: with a length of 0 the unsigned length - 1 below would wrap to a huge
    // budget.
    ASSERT_GT (length, 0u);
    const struct {
        uint64_t    text;
        const char* drawn;
    } cases[] = {{3 * length, "+++"}, {3 * length - 1, "++-"}, {length, "+--"}, {length - 1, "---"}};
    // The image is drawn once but its text is sent three times, so each slot is charged: one
    // character short of 3 * length loses the tooltip.
    for (const auto& c : cases) {
        {
            IconBudgetScope budget (Plenty, c.text);
            EXPECT_EQ (Drawn (DrawFill (one)), c.drawn) << c.text;
        }
        EXPECT_EQ (testhost::TakeReportTexts ().size (), std::string (c.drawn) == "+++" ? 0u : 1u) << c.text;
    }
}

TEST_F (IconBudgets, SymbolItemsAreSpentAsShapes)
{
    // Three dots: period 9 x 2.5 = 22.5 pixels repeats ceil(64 / 22.5) = 3 times; two
    // requests of another width repeat it ceil(32 / 22.5) = 2 times more.
    API_LinetypeType header = {};
    header.head.typeID = API_LinetypeID;
    // The header alone gives no definition, so the fields that a host definition would supply are
    // set by hand.
    Linetype dots (header);
    dots.hasDefinition = true;
    dots.type = APILine_SymbolLine;
    dots.defineScale = 100.0;
    dots.period = 9.0;
    dots.height = 2.0;
    API_LineItems dot = {};
    dot.itemType = APILine_DotItemType;
    // With one item per period, the number of shapes equals the number of repetitions.
    dots.lineItems.Push (dot);
    AttributeIconProp prop;
    prop.button = AttributeIconSize (64, 16);
    prop.list = AttributeIconSize (32, 16);
    const IconRequests requests = {prop};
    // The button costs 3 shapes and the list 2. With 4, one is left after the button. With 2 the
    // list alone would fit, but it comes after the button that did not. The tooltip has no size,
    // so "++-" is the complete result.
    const struct {
        uint64_t    shapes;
        const char* drawn;
    } cases[] = {{5, "++-"}, {4, "+--"}, {2, "---"}};
    for (const auto& c : cases) {
        {
            IconBudgetScope budget (Plenty, Plenty, c.shapes);
            EXPECT_EQ (Drawn (AttributeIconUtils::GenerateLine (requests, dots)), c.drawn) << c.shapes;
        }
        EXPECT_EQ (testhost::TakeReportTexts ().size (), std::string (c.drawn) == "++-" ? 0u : 1u) << c.shapes;
    }
}

TEST_F (IconBudgets, AnInnerScopeSpendsTheOuterBudgetAndTheOuterReports)
{
    const IconRequests one = {Prop (16, 0, 0)};
    {
        IconBudgetScope answer (256, Plenty);
        {
            // This scope asks for the default limits, but inside another scope those do not apply:
            // the outer 256 pixels are gone after the first drawing.
            IconBudgetScope kind;
            EXPECT_EQ (Drawn (DrawFill (one)), "+--");
            EXPECT_EQ (Drawn (DrawFill (one)), "---");
        }
        // Closing the inner scope neither reports nor refills anything, so the next drawing is
        // left out as well.
        EXPECT_TRUE (testhost::TakeReportTexts ().empty ());
        EXPECT_EQ (Drawn (DrawFill (one)), "---");
    }
    EXPECT_EQ (testhost::TakeReportTexts (), std::vector<std::string> {LeftOutReport});
    // Once the outermost scope ends no budget may stay current, or later drawings would be charged
    // to it.
    EXPECT_EQ (CurrentIconBudget (), nullptr);
}

TEST_F (IconBudgets, WithoutAScopeNothingIsLeftOut)
{
    // A scope still open from elsewhere would make the result below meaningless, so the test stops
    // here.
    ASSERT_EQ (CurrentIconBudget (), nullptr);
    std::string all;
    for (int i = 0; i < 16; ++i)
        all += "++-";
    EXPECT_EQ (Drawn (DrawFill (Repeated (16, Prop (16, 24, 0)))), all);
    EXPECT_TRUE (testhost::TakeReportTexts ().empty ());
}

} // namespace
