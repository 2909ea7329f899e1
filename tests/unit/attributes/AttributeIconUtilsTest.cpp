// The attribute icons as a page sees them: each image decoded back into pixels and
// checked where the drawing rules put them, with the sizes and records that draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AttributeHeads.hpp"
#include "IconPixels.hpp"
#include "ProfileVectorImageOperations.hpp"
#include "TestHost.hpp"
#include "attributes/AttributeIconUtils.hpp"
#include "attributes/IconCanvas.hpp"
#include "report/ReportWindow.hpp"

namespace {

using icontest::Black;
using icontest::Clear;
using icontest::Pixels;
using icontest::Rgba;
using icontest::White;
using namespace vemrox::Attribute;

// These two feed the refusal tests further down, where a size, a thickness or a colour channel is
// not a finite number.
constexpr double Inf = std::numeric_limits<double>::infinity ();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN ();

// The pen colour 0.8, 0.1, 0.1 as it appears in a decoded image. Channels are cut off, not
// rounded: 0.8 x 255 = 204 and 0.1 x 255 = 25.5, which gives 25. Rounding in the colour conversion
// would make it 26 and fail the tests that look for this value.
constexpr Rgba Red = {204, 25, 25, 255};
constexpr Rgba Blue = {0, 0, 255, 255};
constexpr Rgba Green = {0, 255, 0, 255};
constexpr Rgba Yellow = {255, 255, 0, 255};

// Row y has the single bit 128 >> y, so the set pixel moves one column to the right per row and
// the highest bit is the leftmost column. Beyond eight pixels the pattern repeats, and a pixel is
// set where x % 8 equals y % 8.
const unsigned char DiagonalBits[8] = {128, 64, 32, 16, 8, 4, 2, 1};
const unsigned char SolidBits[8] = {255, 255, 255, 255, 255, 255, 255, 255};

// Builds a list with one entry whose button, list and tooltip share the same size, so a test can
// read whichever slot it needs from element 0.
IconRequests Request (short w, short h)
{
    AttributeIconProp prop;
    prop.button = AttributeIconSize (w, h);
    prop.list = AttributeIconSize (w, h);
    prop.tooltip = AttributeIconSize (w, h);
    return IconRequests {prop};
}

// The channels are reals from 0 to 1; the other members of the pen keep what its constructor gives
// them.
Pen MakePen (double r, double g, double b)
{
    Pen pen;
    pen.rgb = {r, g, b};
    return pen;
}

// ---------------------------------------------------------------- fills

API_FilltypeType FillRecord (API_FillSubtype subType, const unsigned char bits[8])
{
    // Zeroing the record first leaves the members that are not set here at 0, so a test depends on
    // the subtype and the eight pattern bytes alone.
    API_FilltypeType fill = {};
    fill.head.typeID = API_FilltypeID;
    fill.head.index = API_AttributeIndex (2);
    fill.subType = subType;
    std::memcpy (fill.bitPat.patt, bits, 8);
    return fill;
}

// Goes the way a catalogue record goes: the constructor of the fill receives the requests and has
// its icons ready when it returns. One request entry must give one icon entry, and the button
// image of that entry is decoded.
Pixels FillIcon (API_FillSubtype subType, short w, short h, const unsigned char bits[8] = SolidBits)
{
    const IconRequests requests = Request (w, h);
    const Filltype fill (FillRecord (subType, bits), &requests);
    EXPECT_EQ (fill.icons.GetSize (), 1u);
    return Pixels::FromDataUrl (fill.icons[0].button.image);
}

// Tells the pattern and the frame apart by choosing points where only one of them can explain the
// colour.
TEST (AttributeIcons, DiagonalFillFollowsItsBitsInsideABlackFrame)
{
    const Pixels p = FillIcon (APIFill_Vector, 16, 16, DiagonalBits);
    ASSERT_EQ (p.Width (), 16);
    // Row 5 uses byte 5, which is 4, so the set columns are 5 and 5 + 8 = 13. Column 6 between
    // them shows the background.
    EXPECT_EQ (p.At (5, 5), Black);
    EXPECT_EQ (p.At (6, 5), White);
    EXPECT_EQ (p.At (13, 5), Black);
    // Row 8 starts the pattern again with byte 0, which is 128, so column 0 is set by the pattern
    // as well as by the frame. Columns 14 and 15 are clear bits, which is why only the frame can
    // make column 15 black.
    EXPECT_EQ (p.At (0, 8), Black);
    EXPECT_EQ (p.At (15, 8), Black);    // the frame over a clear bit
    EXPECT_EQ (p.At (14, 8), White);
}

// The tolerance of 3 leaves room for rounding in the blend, while green and blue must equal red
// exactly, so the result stays a pure grey.
TEST (AttributeIcons, GradientFillsBlendBlackIntoWhite)
{
    const Pixels linear = FillIcon (APIFill_LinearGradient, 16, 16);
    // The grey follows the middle of the pixel along the diagonal: (x + 0.5) / 16 x 255 gives 23.9
    // for 1, 119.5 for 7 and 231.1 for 14.
    const int expected[][2] = {{1, 24}, {7, 120}, {14, 231}};
    for (const auto& e : expected) {
        const Rgba c = linear.At (e[0], e[0]);
        EXPECT_NEAR (c.r, e[1], 3) << "linear at " << e[0];
        EXPECT_EQ (c.g, c.r);
        EXPECT_EQ (c.b, c.r);
    }
    // Radii 10 / 4 = 2 and 10 / 2 = 5 about (10, 5).
    const Pixels radial = FillIcon (APIFill_RadialGradient, 20, 10);
    // The middle of pixel (10, 5) lies about 0.7 from the centre, inside the inner radius, so it
    // is pure black. Pixel (3, 5) is about 6.5 away, outside the outer radius, so it is pure
    // white.
    EXPECT_EQ (radial.At (10, 5), Black);
    EXPECT_EQ (radial.At (3, 5), White);
    // The middle of this pixel is 3.5 across and 0.5 down from the centre, about 3.54 away.
    // Between the radii that is (3.54 - 2) / 3 x 255, or about 131.
    EXPECT_NEAR (radial.At (13, 5).r, 131, 3);
}

// The fill record carries no colour of its own here, so the red in the image can only come from
// the argument. The point (8, 8) is well inside, where the black passed as the last colour does
// not show.
TEST (AttributeIcons, ForegroundComesFromTheCaller)
{
    const IconRequests requests = Request (16, 16);
    FillDrawerBase solid (FillRecord (APIFill_Solid, SolidBits));
    const GfxColor red = AttributeIconUtils::ToGfxColor ({0.8, 0.1, 0.1});
    const IconRequests out = AttributeIconUtils::GenerateFillPatterns (requests, solid, red, OpaqueWhite, OpaqueBlack);
    EXPECT_EQ (Pixels::FromDataUrl (out[0].list.image).At (8, 8), Red);
}

// Each slot is judged alone: a size that cannot be drawn leaves only that image empty.
TEST (AttributeIcons, SizesThatCannotBeDrawnGiveTheEmptyText)
{
    struct Case {
        const char* what;
        short       w, h;
    };
    // One bad side is enough to refuse the size, so width and height are each tried below 1 and
    // just above the limit of 1024.
    const Case cases[] = {{"0 x 16", 0, 16}, {"16 x -1", 16, -1}, {"1025 x 16", 1025, 16}, {"16 x 1025", 16, 1025}};
    const FillDrawerBase fill (FillRecord (APIFill_Solid, SolidBits));
    for (const Case& c : cases) {
        AttributeIconProp prop;
        prop.button = AttributeIconSize (c.w, c.h);
        // The list slot keeps a good size between two bad ones. Its image must still be drawn,
        // which would fail if one refused slot ended the work for the whole entry.
        prop.list = AttributeIconSize (16, 16);
        prop.tooltip = AttributeIconSize (c.w, c.h);
        // The request arrives with a text already in the slot. A refused size has to clear it,
        // otherwise a page would go on showing an image that does not belong to this record.
        prop.button.image = GS::UniString ("stale");
        const IconRequests out =
            AttributeIconUtils::GenerateFillPatterns (IconRequests {prop}, fill, OpaqueBlack, OpaqueWhite, OpaqueBlack);
        EXPECT_TRUE (out[0].button.image.IsEmpty ()) << c.what;
        EXPECT_TRUE (out[0].tooltip.image.IsEmpty ()) << c.what;
        EXPECT_EQ (Pixels::FromDataUrl (out[0].list.image).Width (), 16) << c.what;
    }
    // 1024 itself is still allowed, and so is a height of one pixel. Together with the 1025 cases
    // above this fixes the limit from both sides.
    EXPECT_EQ (Pixels::FromDataUrl (AttributeIconUtils::GenerateFillPattern (AttributeIconSize (1024, 1), fill,
                                                                              OpaqueBlack, OpaqueWhite, OpaqueBlack))
                   .Width (),
               1024);
}

TEST (AttributeIcons, FillByIndexRefusesIndicesBelowOne)
{
    IconCanvas canvas (4, 4);
    const IconRect rect = {0, 0, 4, 4};
    // The last index is the smallest Int32, written as a subtraction because 2147483648 does not
    // fit an int and so cannot simply be negated. These indices are answered with the error code,
    // and no project is loaded for this test.
    for (Int32 index : {0, -1, -2147483647 - 1})
        EXPECT_EQ (AttributeIconUtils::DrawFillPattern (canvas, rect, API_AttributeIndex (index), true, OpaqueBlack,
                                                        OpaqueWhite, OpaqueBlack),
                   APIERR_BADINDEX)
            << index;
}

// ---------------------------------------------------------------- composites

Composite MakeComposite (double totalThick, const std::vector<double>& skins)
{
    // The total thickness is passed separately from the skins, so a test can make the two disagree
    // or make one of them impossible. The skin count in the header follows the vector.
    API_CompWallType header = {};
    header.head.typeID = API_CompWallID;
    header.totalThick = totalThick;
    header.nComps = static_cast<Int16> (skins.size ());
    Composite composite (header);
    // The record is built from its header alone, so the flag is set by hand once the skins and
    // lines are being filled in below.
    composite.hasDefinition = true;
    for (double t : skins) {
        CompositeLayer skin;
        skin.thickness = t;
        composite.skins.Push (skin);
    }
    // The loop runs to the size inclusive because lines lie before, between and after the skins:
    // two skins need three lines. With no skins there is still one line.
    for (size_t i = 0; i <= skins.size (); ++i)
        composite.lines.Push (CompositeLine ());
    return composite;
}

// "Wall 40": brick (solid, red) 0.1 and insulation (diagonal, blue) 0.3; green frame
// pens, yellow lines.
Composite Wall40 ()
{
    // The skins add up to the total, so the brick takes the first quarter of the width and the
    // insulation the other three quarters.
    Composite wall = MakeComposite (0.4, {0.1, 0.3});
    wall.skins[0].fill.drawer.CopyPattern (SolidBits);
    wall.skins[0].fill.foregroundPen = MakePen (0.8, 0.1, 0.1);
    wall.skins[1].fill.drawer.CopyPattern (DiagonalBits);
    wall.skins[1].fill.foregroundPen = MakePen (0.0, 0.0, 1.0);
    for (GS::UIndex i = 0; i < 2; ++i)
        wall.skins[i].framePen = MakePen (0.0, 1.0, 0.0);
    // Three lines for two skins: the left edge, the joint and the right edge. In an image 40
    // pixels wide they appear in columns 0, 9 and 39.
    for (GS::UIndex i = 0; i < 3; ++i)
        wall.lines[i].pen = MakePen (1.0, 1.0, 0.0);
    return wall;
}

// Checks whole rows, so a band, line or frame that is one pixel out of place is reported with its
// column.
TEST (AttributeIcons, CompositeListShowsBandsFramesAndSeparators)
{
    const Pixels p = Pixels::FromDataUrl (AttributeIconUtils::GeneratePattern (AttributeIconSize (40, 20), Wall40 (), false));
    ASSERT_EQ (p.Width (), 40);
    for (int x = 0; x < 40; ++x) {
        // Row 10 uses pattern byte 10 % 8 = 2, which is 32, so the columns with x % 8 = 2 are set:
        // 10, 18, 26 and 34 inside the insulation. The pattern counts from the edge of the image,
        // not from the start of the band.
        Rgba expected = (x >= 10 && (x - 10) % 8 == 0) ? Blue : White;
        if (x >= 1 && x <= 8)
            expected = Red;
        // Comes after the band colours because a separator line covers whatever the skins have
        // drawn in its column.
        if (x == 0 || x == 9 || x == 39)
            expected = Yellow;
        EXPECT_EQ (p.At (x, 10), expected) << "row 10, x " << x;
        // The frame pens of the skins colour the top and bottom rows, but the separators run
        // through them, so columns 0, 9 and 39 are yellow here too.
        const Rgba edge = (x == 0 || x == 9 || x == 39) ? Yellow : Green;
        EXPECT_EQ (p.At (x, 0), edge) << "row 0, x " << x;
        EXPECT_EQ (p.At (x, 19), edge) << "row 19, x " << x;
    }
}

// All three images are asked for at the same size, so a difference between them comes from the
// slot and not from the scale.
TEST (AttributeIcons, CompositeButtonAloneIsFramed)
{
    const IconRequests out = AttributeIconUtils::GeneratePatterns (Request (40, 20), Wall40 ());
    const Pixels button = Pixels::FromDataUrl (out[0].button.image);
    // The black frame of the button lies over everything else: it replaces the green of the skin
    // frames and the yellow ends of the separators.
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ (button.At (x, 0), Black) << x;
        EXPECT_EQ (button.At (x, 19), Black) << x;
    }
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ (button.At (0, y), Black) << y;
        EXPECT_EQ (button.At (39, y), Black) << y;
        // Rows 0 and 19 belong to the frame, so the joint in column 9 is yellow only from row 1 to
        // row 18.
        if (y >= 1 && y <= 18) {
            EXPECT_EQ (button.At (9, y), Yellow) << y;
        }
    }
    // The list and the tooltip show the skin frame and the outer line at their edges, where the
    // button shows black.
    EXPECT_EQ (Pixels::FromDataUrl (out[0].list.image).At (5, 0), Green);
    EXPECT_EQ (Pixels::FromDataUrl (out[0].tooltip.image).At (39, 10), Yellow);
}

// Each case must leave the images empty instead of dividing by a total, or placing a band, that
// makes no sense.
TEST (AttributeIcons, CompositesThatCannotBeDrawn)
{
    struct Case {
        const char*         what;
        double              total;
        std::vector<double> skins;
    };
    // The negative skin is paired with 0.5 so that the sum is still 0.4: checking the sum against
    // the total would not catch it. In the last case both skins are finite, but 1e308 + 1e308 is
    // more than a double can hold and the total becomes infinite.
    const Case cases[] = {
        {"no skins", 0.4, {}},
        {"total 0", 0.0, {0.1, 0.3}},
        {"total negative", -0.4, {0.1, 0.3}},
        {"total not a number", NaN, {0.1, 0.3}},
        {"total infinite", Inf, {0.1, 0.3}},
        {"negative skin", 0.4, {-0.1, 0.5}},
        {"skin not a number", 0.4, {NaN, 0.3}},
        {"skin infinite", 0.4, {Inf, 0.3}},
        {"Huge: two skins of 1e308", 1e308 + 1e308, {1e308, 1e308}},
    };
    for (const Case& c : cases) {
        const IconRequests out = AttributeIconUtils::GeneratePatterns (Request (40, 20), MakeComposite (c.total, c.skins));
        EXPECT_TRUE (out[0].button.image.IsEmpty ()) << c.what;
        EXPECT_TRUE (out[0].list.image.IsEmpty ()) << c.what;
    }
    // A zero skin beside others is still drawn.
    EXPECT_FALSE (AttributeIconUtils::GeneratePattern (AttributeIconSize (40, 20), MakeComposite (0.4, {0.0, 0.4}), true)
                      .IsEmpty ());
}

// ---------------------------------------------------------------- line types

API_LineItems Item (API_LtypItemID type)
{
    // All members start at zero, so an item has no length, no radius and a position of (0, 0)
    // until a test sets them. Several tests below depend on that.
    API_LineItems item = {};
    item.itemType = type;
    return item;
}

// Builds the record and its definition the way the host would hand them over, then lets the
// constructor draw the icons. Tests pass dashes or items and leave the other list empty.
Linetype MakeLinetype (API_LtypTypeID type, double period, double height, const std::vector<API_DashItems>& dashes,
                       const std::vector<API_LineItems>& items, const IconRequests& requests)
{
    API_LinetypeType header = {};
    header.head.typeID = API_LinetypeID;
    header.type = type;
    header.defineScale = 100.0;
    header.period = period;
    header.height = height;
    // The count must match the list that belongs to the type: dashes for a dashed line, symbol
    // items for the others.
    header.nItems = static_cast<Int32> (type == APILine_DashedLine ? dashes.size () : items.size ());
    API_AttributeDef def = {};
    def.ltype_dashItems = attributetest::MakeHandle (dashes);
    def.ltype_lineItems = attributetest::MakeHandle (items);
    Linetype linetype (header, def, &requests);
    // The test made these handles and releases them itself. It waits until the constructor has
    // returned, because the definition it is given refers to them.
    attributetest::KillHandle (def.ltype_dashItems);
    attributetest::KillHandle (def.ltype_lineItems);
    return linetype;
}

Pixels LineIcon (const Linetype& linetype) { return Pixels::FromDataUrl (linetype.icons[0].button.image); }

// Opaque pixels of a row as ranges "a-b", comma separated.
std::string OpaqueRuns (const Pixels& p, int y)
{
    // Only full opacity counts, so a pixel that is partly covered at the edge of a shape ends a
    // run. The loop has no step of its own: both branches move x forward, and a run that reaches
    // the right edge is closed there.
    std::string runs;
    for (int x = 0; x < p.Width ();) {
        if (p.At (x, y).a != 255) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < p.Width () && p.At (x, y).a == 255)
            ++x;
        runs += (runs.empty () ? "" : ",") + std::to_string (start) + "-" + std::to_string (x - 1);
    }
    return runs;
}

// Stricter than OpaqueRuns: even a faint pixel makes the row count as drawn.
bool RowEmpty (const Pixels& p, int y)
{
    for (int x = 0; x < p.Width (); ++x)
        if (p.At (x, y).a != 0)
            return false;
    return true;
}

// The fence: a separator and a centre line of length 4 at offset 0, period 8, height 2.
std::vector<API_LineItems> FenceItems ()
{
    API_LineItems separator = Item (APILine_SeparatorItemType);
    API_LineItems centre = Item (APILine_CenterLineItemType);
    // With 2.5 pixels to the unit, as the tests below show, the centre line is 10 pixels long in a
    // period of 20, so it is followed by a gap of the same length.
    centre.itemLength = 4.0;
    return {separator, centre};
}

// Compares the complete row, so the length of a dash, its gap, the start of the pattern and the
// cut at the right edge are covered by one text.
TEST (AttributeIcons, LineTypesOnTheMiddleRow)
{
    const IconRequests requests = Request (64, 16);
    struct Case {
        const char* what;
        Linetype    linetype;
        std::string row7;
    };
    // A dash and gap of 2.0 become 5 pixels each. The pattern starts 3 pixels in, so two pixels of
    // a dash remain at the left edge and the next dash starts at 7. The pattern of 1 + 10 has the
    // same start and puts its first pixel at 11 - 3 = 8. A period that cannot be used gives an
    // unbroken line instead of an empty image.
    const Case cases[] = {
        {"Dashed", MakeLinetype (APILine_DashedLine, 4.0, 0.0, {{2.0, 2.0}}, {}, requests),
         "0-1,7-11,17-21,27-31,37-41,47-51,57-61"},
        {"Fence", MakeLinetype (APILine_SymbolLine, 8.0, 2.0, {}, FenceItems (), requests), "0-9,20-29,40-49,60-63"},
        {"Broken (period 0)", MakeLinetype (APILine_DashedLine, 0.0, 0.0, {{2.0, 2.0}}, {}, requests), "0-63"},
        {"dashed, period not a number", MakeLinetype (APILine_DashedLine, NaN, 0.0, {{2.0, 2.0}}, {}, requests), "0-63"},
        {"solid", MakeLinetype (APILine_SolidLine, 0.0, 0.0, {}, {}, requests), "0-63"},
        // Dash 0 still draws a pixel (a pattern of 1 + 10); a negative gap counts as 0.
        {"dash 0", MakeLinetype (APILine_DashedLine, 4.0, 0.0, {{0.0, 4.0}}, {}, requests), "8,19,30,41,52,63"},
        {"negative gap", MakeLinetype (APILine_DashedLine, 4.0, 0.0, {{4.0, -2.0}}, {}, requests), "0-63"},
        {"symbol period below a pixel", MakeLinetype (APILine_SymbolLine, 0.1, 2.0, {}, FenceItems (), requests), "0-63"},
    };
    for (const Case& c : cases) {
        const Pixels p = LineIcon (c.linetype);
        // ASSERT leaves the test at once, so the pixel reads below are not tried on an image that
        // has the wrong width or could not be decoded.
        ASSERT_EQ (p.Width (), 64) << c.what;
        std::string runs = OpaqueRuns (p, 7);
        // Single pixels are written "x-x" by OpaqueRuns; the table writes them "x".
        std::string expected;
        // The loop includes the position at the end of the text. When no comma is left, find gives
        // npos, min turns that into the length, and the last part is taken before at moves past
        // the end. The part "8" becomes "8-8".
        for (size_t at = 0; at <= c.row7.size ();) {
            const size_t comma = std::min (c.row7.find (',', at), c.row7.size ());
            const std::string part = c.row7.substr (at, comma - at);
            expected += (expected.empty () ? "" : ",") + (part.find ('-') == std::string::npos ? part + "-" + part : part);
            at = comma + 1;
        }
        EXPECT_EQ (runs, expected) << c.what;
        // The separators of the fence stand across the line and reach the neighbouring rows, so
        // only the other cases must leave rows 6 and 8 empty.
        if (std::string (c.what) != "Fence") {
            EXPECT_TRUE (RowEmpty (p, 6)) << c.what;
            EXPECT_TRUE (RowEmpty (p, 8)) << c.what;
        }
    }
}

// A height of 2 units is 5 pixels around the middle row, so rows 5 to 8 are covered while rows 2
// and 11 are clearly outside. The rows at the very ends of the separator are left out of the
// check.
TEST (AttributeIcons, FenceSeparatorsStandAcrossTheLine)
{
    const Linetype fence = MakeLinetype (APILine_SymbolLine, 8.0, 2.0, {}, FenceItems (), Request (64, 16));
    const Pixels p = LineIcon (fence);
    for (int y = 5; y <= 8; ++y)
        for (int x : {0, 20, 40, 60})
            EXPECT_EQ (p.At (x, y).a, 255) << x << ", " << y;
    // Column 25 lies on the centre line but not on a separator, so it must be empty as soon as the
    // row is away from the middle.
    EXPECT_EQ (p.At (25, 5).a, 0);
    EXPECT_EQ (p.At (20, 2).a, 0);
    EXPECT_EQ (p.At (20, 11).a, 0);
}

// An empty image text tells the page that there is no icon. It is expected for definitions that
// cannot be drawn and also for those that can but end up with nothing to see.
TEST (AttributeIcons, LineTypesThatDrawNothing)
{
    const IconRequests requests = Request (64, 16);
    EXPECT_TRUE (MakeLinetype (APILine_SymbolLine, 8.0, 2.0, {}, {}, requests).icons[0].list.image.IsEmpty ());
    API_LineItems unknown = Item (APILine_IllegalItemType);
    EXPECT_TRUE (MakeLinetype (APILine_SymbolLine, 8.0, 2.0, {}, {unknown}, requests).icons[0].list.image.IsEmpty ());
    API_LineItems wild = Item (APILine_CenterLineItemType);
    // The period and height are good here, so the item itself has to be checked for values that
    // are not finite.
    wild.itemLength = NaN;
    EXPECT_TRUE (MakeLinetype (APILine_SymbolLine, 8.0, 2.0, {}, {wild}, requests).icons[0].list.image.IsEmpty ());
    // The type 3 is neither solid, dashed nor symbol. Good items are passed along with it, so the
    // type alone must be the reason for the empty image.
    const Linetype other = MakeLinetype (static_cast<API_LtypTypeID> (3), 8.0, 2.0, {}, FenceItems (), requests);
    EXPECT_TRUE (other.icons[0].list.image.IsEmpty ());

    // Items that are drawn but leave no visible pixel.
    API_LineItems noLength = Item (APILine_CenterLineItemType);
    API_LineItems noRadius = Item (APILine_CircItemType);
    API_LineItems farAbove = Item (APILine_DotItemType);
    // 100 units are 250 pixels, far above an image of 16 rows.
    farAbove.itemBegPos = {0.0, 100.0};
    API_LineItems farLeft = Item (APILine_LineItemType);
    // The line ends at -40 x 2.5 = -100 pixels. The period is 20 pixels, so the last repeat that
    // starts inside the image, at 60, still ends at -40.
    farLeft.itemBegPos = {-50.0, 0.0};
    farLeft.itemEndPos = {-40.0, 0.0};
    const struct {
        const char*                 what;
        std::vector<API_LineItems>  items;
    } invisible[] = {
        {"centre line of length 0", {noLength}},
        {"circle of radius 0", {noRadius}},
        {"dot above the image", {farAbove}},
        {"line left of the image", {farLeft}},
        {"all of them", {noLength, noRadius, farAbove, farLeft}},
    };
    // Here the drawing itself goes through without an error, so the empty text has to come from
    // looking at whether a pixel was set.
    for (const auto& c : invisible) {
        const Linetype linetype = MakeLinetype (APILine_SymbolLine, 8.0, 2.0, {}, c.items, requests);
        EXPECT_TRUE (linetype.icons[0].button.image.IsEmpty ()) << c.what;
    }
    // One visible item among them is enough.
    const Linetype withDot =
        MakeLinetype (APILine_SymbolLine, 8.0, 2.0, {}, {noLength, Item (APILine_DotItemType)}, requests);
    EXPECT_FALSE (withDot.icons[0].button.image.IsEmpty ());
}

TEST (AttributeIcons, SymbolItemsRepeatPeriodBySymbolScale)
{
    // Period 9 x 2.5 = 22.5 pixels: n = ceil(64 / 22.5) = 3 dots at 0, 22.5 and 45.
    API_LineItems dot = Item (APILine_DotItemType);
    const Linetype dots = MakeLinetype (APILine_SymbolLine, 9.0, 2.0, {}, {dot}, Request (64, 16));
    const Pixels p = LineIcon (dots);
    EXPECT_EQ (p.At (0, 7).a, 255);
    EXPECT_EQ (p.At (45, 7).a, 255);
    // The second dot sits at 22.5, between two columns, so both are partly covered. Their exact
    // opacity is left open and only has to be above zero.
    EXPECT_GT (p.At (22, 7).a, 0);
    EXPECT_GT (p.At (23, 7).a, 0);
    EXPECT_EQ (p.At (10, 7).a, 0);
    // A fourth dot would be at 67.5, outside the 64 columns, so nothing follows the one at 45.
    EXPECT_EQ (p.At (60, 7).a, 0);
}

TEST (AttributeIcons, SymbolArcsAndCirclesStayInTheirPlace)
{
    // A half circle above the line (0 to pi, counter-clockwise) of radius 2 about (2, 0).
    API_LineItems arc = Item (APILine_ArcItemType);
    arc.itemBegPos = {2.0, 0.0};
    arc.itemRadius = 2.0;
    arc.itemBegAngle = 0.0;
    arc.itemEndAngle = M_PI;
    const Pixels p = LineIcon (MakeLinetype (APILine_SymbolLine, 20.0, 4.0, {}, {arc}, Request (64, 32)));
    // Centre (5, 15) in the image, radius 5: its top at row 10, nothing below the line.
    EXPECT_GT (p.At (5, 10).a, 0);
    // This is where the lower half of a full circle would be. The centre below is empty as well,
    // so the arc is neither filled nor closed by a line.
    EXPECT_EQ (p.At (5, 20).a, 0);
    EXPECT_EQ (p.At (5, 15).a, 0);
}

// ---------------------------------------------------------------- profiles

HatchObject Hatch (const std::vector<API_Coord>& ring, const std::vector<API_PolyArc>& arcs = {})
{
    // Turns a plain ring into the layout of the host's polygons. A ring of four points gives six
    // coordinates, with 0 and 5 as contour ends. The ring must not be empty, since its first point
    // is read again to close it.
    HatchObject hatch;
    hatch.buildMatIdx = API_AttributeIndex (1);
    hatch.contPen = 1;
    // Index 0 is a place holder and the first real vertex has index 1. The arcs count in the same
    // way, so {3, 4} means the edge from the third to the fourth point of the ring.
    hatch.coords.Push ({0.0, 0.0});
    for (const API_Coord& c : ring)
        hatch.coords.Push (c);
    hatch.coords.Push (ring.front ());
    hatch.contourEnds.Push (0);
    hatch.contourEnds.Push (static_cast<Int32> (ring.size ()) + 1);
    for (const API_PolyArc& a : arcs)
        hatch.arcs.Push (a);
    return hatch;
}

// The tables are looked up in a chain: the hatch names material 1, the material names cut fill 1
// and pen 20, and the outline uses pen 1 of the hatch. The keys here must agree with the numbers
// set in Hatch.
struct ProfileTables {
    BuildingMaterialTable materials;
    FillTable             fills;
    PenTable              pens;

    // Brick: cut fill 1 (solid), fill pen 20 (red), no background pen; contour pen 1 black.
    ProfileTables ()
    {
        API_BuildingMaterialType brick = {};
        brick.cutFill = API_AttributeIndex (1);
        brick.cutFillPen = 20;
        brick.cutFillBackgroundPen = 0;
        materials.emplace (1, brick);
        fills.emplace (1, FillDrawerBase (FillRecord (APIFill_Solid, SolidBits)));
        pens.emplace (20, MakePen (0.8, 0.1, 0.1));
        pens.emplace (1, MakePen (0.0, 0.0, 0.0));
    }
};

// Takes the box from the image itself, so the shape fills the icon as far as its proportions allow
// and the scales in the tests below can be worked out from the ring.
Pixels ProfileIcon (const HatchObject& hatch, short w, short h, const ProfileTables& tables = ProfileTables ())
{
    ProfileVectorImage image;
    image.AddHatch (hatch);
    API_Box box = {};
    EXPECT_TRUE (ProfileVectorImageOperations ().GetBounds (image, box));
    return Pixels::FromDataUrl (AttributeIconUtils::GeneratePattern (AttributeIconSize (w, h), tables.materials,
                                                                     tables.fills, tables.pens, box, image));
}

TEST (AttributeIcons, PostIsCentredAcrossItsWidth)
{
    // Scale 31 / 0.4 = 77.5; x offset (31 / 77.5 - 0.2) / 2 = 0.1: x from 7.75 to 23.25.
    const Pixels p = ProfileIcon (Hatch ({{0.0, 0.0}, {0.2, 0.0}, {0.2, 0.4}, {0.0, 0.4}}), 32, 32);
    ASSERT_EQ (p.Width (), 32);
    EXPECT_EQ (p.At (15, 15), Red);
    // The post covers half of the width. The space on both sides stays transparent and is not
    // painted with a background colour.
    EXPECT_EQ (p.At (3, 15), Clear);
    EXPECT_EQ (p.At (28, 15), Clear);
    // The outline in the contour pen rings the fill.
    EXPECT_EQ (p.At (8, 15), Black);
    EXPECT_EQ (p.At (23, 15), Black);
    EXPECT_EQ (p.At (15, 0), Black);
    EXPECT_EQ (p.At (15, 31), Black);
}

// The shape is 0.2 wide and 0.2 high with its arc, so 20 / 0.2 = 100 pixels to the unit. Had the
// bounds missed the arc, the scale would be different and these points would not fit.
TEST (AttributeIcons, ArchBulgesUpwards)
{
    // Arc from vertex 3 to 4 through +180 degrees: centre (0, 0.1), radius 0.1.
    const HatchObject arch = Hatch ({{-0.1, 0.0}, {0.1, 0.0}, {0.1, 0.1}, {-0.1, 0.1}}, {{3, 4, M_PI}});
    const Pixels p = ProfileIcon (arch, 21, 21);
    // Row 3 is at a height of (20 - 3) / 100 = 0.17, above the vertices at 0.1, so it can only be
    // filled if the arc bulges upwards.
    EXPECT_EQ (p.At (10, 3), Red);
    EXPECT_EQ (p.At (10, 15), Red);
    // Pixel (1, 1) is at (-0.09, 0.19), about 0.127 from the centre of the arc and so outside its
    // radius of 0.1.
    EXPECT_EQ (p.At (1, 1), Clear);
    EXPECT_EQ (p.At (19, 1), Clear);
}

// An angle of 0.005 on a chord of 1.0 bulges by about 0.0006, or 0.0125 pixels at this scale, so a
// straight line gives the same picture.
TEST (AttributeIcons, FlatArcIsDrawnAsItsChord)
{
    const HatchObject bent = Hatch ({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}, {{2, 3, 0.005}});
    const Pixels p = ProfileIcon (bent, 21, 21);
    EXPECT_EQ (p.At (10, 10), Red);
    EXPECT_EQ (p.At (17, 10), Red);

    // The chord is counted as two lines: 1 -> 2 -> 3 (the flat arc), 4, 5.
    IconCanvas canvas (21, 21);
    // The result counts the straight edges. The square has four, with the flat arc among them.
    EXPECT_EQ (AttributeIconUtils::DrawPolygon (canvas, bent.coords, bent.arcs, bent.contourEnds, 0.0, 0.0, 20.0, 20.0), 4);
    const HatchObject arch = Hatch ({{-0.1, 0.0}, {0.1, 0.0}, {0.1, 0.1}, {-0.1, 0.1}}, {{3, 4, M_PI}});
    // The arch also has four edges, but the one from 3 to 4 is a real arc and is not counted. The
    // offset of 0.1 moves the left edge from -0.1 to 0, and a scale of 100 makes the shape 20
    // pixels wide.
    EXPECT_EQ (AttributeIconUtils::DrawPolygon (canvas, arch.coords, arch.arcs, arch.contourEnds, 0.1, 0.0, 100.0, 20.0), 3);
}

// Starts from a post that is drawn in another test and spoils one thing at a time, so each empty
// result has one cause.
TEST (AttributeIcons, ProfilesThatDrawNothing)
{
    const HatchObject post = Hatch ({{0.0, 0.0}, {0.2, 0.0}, {0.2, 0.4}, {0.0, 0.4}});
    ProfileVectorImage image;
    image.AddHatch (post);
    const ProfileTables tables;
    struct Case {
        const char* what;
        API_Box     box;
    };
    // The boxes are written by hand as left, bottom, right, top. The image has good bounds of its
    // own, so these calls show that the box passed in is checked.
    const Case boxes[] = {{"zero width", {0.0, 0.0, 0.0, 0.4}},
                          {"negative height", {0.0, 0.4, 0.2, 0.0}},
                          {"infinite", {0.0, 0.0, Inf, 0.4}},
                          {"not a number", {NaN, 0.0, 0.2, 0.4}}};
    for (const Case& c : boxes)
        EXPECT_TRUE (AttributeIconUtils::GeneratePattern (AttributeIconSize (32, 32), tables.materials, tables.fills,
                                                          tables.pens, c.box, image)
                         .IsEmpty ())
            << c.what;
    const API_Box box = {0.0, 0.0, 0.2, 0.4};
    // The empty braces stand for a table without entries. The hatch then names a material that
    // cannot be found, and in the next call the material names a fill that cannot be found.
    EXPECT_TRUE (AttributeIconUtils::GeneratePattern (AttributeIconSize (32, 32), {}, tables.fills, tables.pens, box, image)
                     .IsEmpty ())
        << "no building material";
    EXPECT_TRUE (AttributeIconUtils::GeneratePattern (AttributeIconSize (32, 32), tables.materials, {}, tables.pens, box,
                                                      image)
                     .IsEmpty ())
        << "no cut fill";
    EXPECT_TRUE (AttributeIconUtils::GeneratePattern (AttributeIconSize (1025, 32), tables.materials, tables.fills,
                                                      tables.pens, box, image)
                     .IsEmpty ())
        << "too wide";
}

// ---------------------------------------------------------------- colours and encoding

TEST (AttributeIcons, ColoursFromRealChannels)
{
    struct Case {
        const char*  what;
        API_RGBColor rgb;
        GfxColor     expected;
    };
    // The lowest byte holds red, then come green, blue and the opacity: 0xFF1919CC is red 204,
    // green 25, blue 25. In the truncated case 0.123456 x 255 = 31.48 gives 0x1F. Infinity becomes
    // 0 and is not clamped to 255 like 300.0.
    const Case cases[] = {
        {"pen 20", {0.8, 0.1, 0.1}, 0xFF1919CCu},
        {"white", {1.0, 1.0, 1.0}, 0xFFFFFFFFu},
        {"truncated", {0.123456, 0.999, 0.0000049}, 0xFF00FE1Fu},
        {"clamped", {1.5, -0.2, 300.0}, 0xFFFF00FFu},
        {"not finite", {NaN, Inf, -Inf}, 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ (AttributeIconUtils::ToGfxColor (c.rgb), c.expected) << c.what;
}

TEST (AttributeIcons, PngBytesBecomeADataUrl)
{
    EXPECT_TRUE (AttributeIconUtils::PngHandleToBase64 (nullptr).IsEmpty ());
    // A handle that exists but holds no bytes is a case of its own beside the null handle. Both
    // must give the empty text and not a data URL without content.
    GSHandle empty = BMhAllClear (0);
    EXPECT_TRUE (AttributeIconUtils::PngHandleToBase64 (empty).IsEmpty ());
    BMhKill (&empty);
    // Three bytes become exactly four Base64 characters, so this text needs no padding at its end.
    GSHandle bytes = BMhAllClear (3);
    std::memcpy (*bytes, "abc", 3);
    EXPECT_EQ (AttributeIconUtils::PngHandleToBase64 (bytes), GS::UniString ("data:image/png;base64,YWJj"));
    BMhKill (&bytes);
}

// The host keeps its reports and its project between calls. Resetting before and after each test
// keeps them from reaching the next one, also when a test stops early.
class IconFiles : public ::testing::Test {
protected:
    void SetUp () override { testhost::ResetHost (); }
    void TearDown () override { testhost::ResetHost (); }
};

TEST_F (IconFiles, SaveWritesTheBytesOrReportsTheName)
{
    // This must be an array that can be written to, because mkdtemp replaces the X characters in
    // place with the name it has made.
    char folderTemplate[] = "/tmp/ardeno-icons-XXXXXX";
    ASSERT_NE (mkdtemp (folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    GSHandle png = BMhAllClear (4);
    std::memcpy (*png, "\x89PNG", 4);

    EXPECT_EQ (AttributeIconUtils::SaveGxImage (png, IO::Location (folder.c_str ()), "icon.png"), NoError);
    FILE* file = std::fopen ((folder + "/icon.png").c_str (), "rb");
    ASSERT_NE (file, nullptr);
    // The buffer is larger than the four bytes expected, so a file that is too long would be
    // noticed by the count.
    char read[8] = {};
    EXPECT_EQ (std::fread (read, 1, sizeof (read), file), 4u);
    std::fclose (file);
    EXPECT_EQ (std::memcmp (read, "\x89PNG", 4), 0);
    EXPECT_TRUE (host::Reports ().Entries ().empty ());

    // The folder does not exist and is not created by the call, so the write has to fail.
    EXPECT_NE (AttributeIconUtils::SaveGxImage (png, IO::Location ((folder + "/missing").c_str ()), "icon.png"), NoError);
    // Searches the reports for the text instead of expecting it at a fixed place, so other reports
    // beside it do no harm. The one found must be an alert.
    bool reported = false;
    for (const host::Report& r : host::Reports ().Entries ())
        if (r.text == "Image write failed: icon.png") {
            reported = true;
            EXPECT_TRUE (r.alert);
        }
    EXPECT_TRUE (reported);
    host::Reports ().Clear ();

    GSHandle none = BMhAllClear (0);
    // The folder is good this time, so the error comes from the empty handle alone.
    EXPECT_NE (AttributeIconUtils::SaveGxImage (none, IO::Location (folder.c_str ()), "empty.png"), NoError);
    BMhKill (&none);
    BMhKill (&png);
    // The file goes first, because a folder can only be removed when it is empty.
    std::remove ((folder + "/icon.png").c_str ());
    std::remove (folder.c_str ());
}

// A fill the host has is drawn; an index it does not have answers the host's error and
// draws nothing.
TEST_F (IconFiles, FillByIndexReadsTheHost)
{
    std::string error;
    // The project holds a single fill, which gets index 1. That makes 99 an index above zero that
    // the host cannot answer.
    ASSERT_TRUE (testhost::LoadProject (
        R"({"format": "ardeno-project", "version": 1, "fills": [{"name": "Solid", "solid": true}]})", error))
        << error;
    IconCanvas canvas (4, 4);
    const IconRect rect = {0, 0, 4, 4};
    EXPECT_NE (AttributeIconUtils::DrawFillPattern (canvas, rect, API_AttributeIndex (99), false, OpaqueBlack,
                                                    OpaqueWhite, OpaqueBlack),
               NoError);
    // The image is encoded to look at the canvas after the error: its pixel must still be
    // transparent. The same canvas is then used for the good index, so the change seen there comes
    // from that call.
    std::vector<unsigned char> png;
    ASSERT_TRUE (canvas.EncodePng (png));
    EXPECT_EQ (Pixels (png).At (1, 1), Clear);
    EXPECT_EQ (AttributeIconUtils::DrawFillPattern (canvas, rect, API_AttributeIndex (1), false, OpaqueBlack,
                                                    OpaqueWhite, OpaqueBlack),
               NoError);
    ASSERT_TRUE (canvas.EncodePng (png));
    EXPECT_NE (Pixels (png).At (1, 1), Clear);
}

} // namespace
