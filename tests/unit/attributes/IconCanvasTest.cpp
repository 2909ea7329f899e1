// The icon drawing surface: which pixels each paint and shape covers, read back from
// the PNG it encodes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "IconPixels.hpp"
#include "attributes/IconCanvas.hpp"

namespace {

using icontest::Black;
using icontest::Clear;
using icontest::Pixels;
using icontest::Rgba;
using icontest::White;
using vemrox::Attribute::GfxColor;
using vemrox::Attribute::IconCanvas;
using vemrox::Attribute::IconPoint;

constexpr GfxColor Red = 0xFF1919CCu;     // 204, 25, 25
// The blue byte sits above green and red, directly below alpha.
constexpr GfxColor Blue = 0xFFFF0000u;
constexpr Rgba RedPixel = {204, 25, 25, 255};
constexpr Rgba BluePixel = {0, 0, 255, 255};

const unsigned char Diagonal[8] = {128, 64, 32, 16, 8, 4, 2, 1};

// Checks go through the encoder, so they see what a reader of the PNG would see. The function
// returns a value, which rules out a fatal assertion here, so a failed encoding is only recorded.
Pixels Decode (const IconCanvas& canvas)
{
    std::vector<unsigned char> png;
    EXPECT_TRUE (canvas.EncodePng (png));
    return Pixels (png);
}

struct Expect {
    int  x, y;
    Rgba colour;
};

// Failures from all tests are reported at the same line of this helper, so the message has to
// carry the name and the coordinates.
void Check (const Pixels& pixels, const std::vector<Expect>& expected, const char* what)
{
    for (const Expect& e : expected)
        EXPECT_EQ (pixels.At (e.x, e.y), e.colour) << what << " at (" << e.x << ", " << e.y << ")";
}

TEST (IconCanvas, StartsTransparentAtItsSize)
{
    // The sides differ, so swapped width and height would show.
    IconCanvas canvas (40, 20);
    const Pixels pixels = Decode (canvas);
    ASSERT_EQ (pixels.Width (), 40);
    ASSERT_EQ (pixels.Height (), 20);
    Check (pixels, {{0, 0, Clear}, {39, 19, Clear}, {20, 10, Clear}}, "fresh");
}

// Colour type 6 (RGBA, 8 bits a channel) also for an image without transparent pixels,
// with the colours straight, not premultiplied.
TEST (IconCanvas, OpaqueAndTranslucentImagesAreBoth32Bit)
{
    for (const GfxColor colour : {Red, GfxColor (0x801919CCu)}) {
        IconCanvas canvas (4, 3);
        canvas.SetColor (colour);
        canvas.FillRect (0, 0, 4, 3);
        std::vector<unsigned char> png;
        ASSERT_TRUE (canvas.EncodePng (png));
        // Guards the two direct reads below. In a PNG the 8-byte signature, the chunk length, the
        // chunk type, the width and the height take 24 bytes, which puts the bit depth at 24 and
        // the colour type at 25.
        ASSERT_GT (png.size (), 26u);
        EXPECT_EQ (png[24], 8) << std::hex << colour;     // bit depth
        EXPECT_EQ (png[25], 6) << std::hex << colour;     // colour type
        const Rgba pixel = Pixels (png).At (2, 1);
        EXPECT_EQ (pixel.a, colour >> 24);
        // One step of tolerance allows for rounding through premultiplied storage: 204 x 128 / 255
        // is 102.4, and a stored 102 comes back as about 203. Values left premultiplied would be
        // near 102 and fail.
        EXPECT_NEAR (pixel.r, 204, 1);
        EXPECT_NEAR (pixel.g, 25, 1);
    }
}

TEST (IconCanvas, SizesOutsideTheLimitEncodeNothing)
{
    // Each side may be 1 to 1024. The cases step just outside at either end, one side at a time.
    for (const auto& side : std::vector<std::pair<int, int>> {{0, 16}, {16, -1}, {1025, 16}, {16, 1025}}) {
        IconCanvas canvas (side.first, side.second);
        EXPECT_FALSE (canvas.IsValid ()) << side.first << " x " << side.second;
        canvas.SetColor (Red);
        // Drawing on an invalid canvas must do nothing and not crash, so callers need no check
        // before each call.
        canvas.FillRect (0, 0, 16, 16);
        // The vector starts with a byte in it, so finding it empty shows that a failed encoding
        // clears the output.
        std::vector<unsigned char> png = {1};
        EXPECT_FALSE (canvas.EncodePng (png)) << side.first << " x " << side.second;
        EXPECT_TRUE (png.empty ());
    }
    IconCanvas largest (1024, 1);
    EXPECT_EQ (Decode (largest).Width (), 1024);
}

TEST (IconCanvas, ColoursTakeRedFromTheLowByte)
{
    IconCanvas canvas (4, 4);
    canvas.SetColor (Red);
    // The last two arguments are the right and bottom edges, not a size, and are exclusive:
    // columns 0 and 1 here, 2 and 3 in the next fill.
    canvas.FillRect (0, 0, 2, 4);
    canvas.SetColor (0x80FF0000u);    // half-transparent blue
    canvas.FillRect (2, 0, 4, 4);
    const Pixels pixels = Decode (canvas);
    EXPECT_EQ (pixels.At (1, 1), RedPixel);
    const Rgba half = pixels.At (3, 1);
    EXPECT_EQ (half.a, 128);
    EXPECT_EQ (half.b, 255);
    EXPECT_EQ (half.r, 0);
}

// Byte 0 is the top row, the high bit the left pixel; the tile starts at the image's
// origin wherever the filled shape starts.
TEST (IconCanvas, BitPatternRepeatsFromTheOrigin)
{
    IconCanvas canvas (16, 16);
    canvas.SetBitPattern (Diagonal, Blue, 0xFFFFFFFFu);
    // Anchored to the shape, the tile would begin at (3, 2) and (3, 3) would be white. Anchored to
    // the image it is blue, and 13 % 8 = 5 makes (13, 5) blue as well.
    canvas.FillRect (3, 2, 16, 16);
    Check (Decode (canvas),
           {{5, 5, BluePixel}, {6, 5, White}, {13, 5, BluePixel}, {8, 8, BluePixel}, {15, 15, BluePixel},
            {11, 3, BluePixel}, {3, 3, BluePixel}, {4, 3, White}, {2, 2, Clear}, {0, 8, Clear}},
           "diagonal from (3, 2)");
}

TEST (IconCanvas, BitPatternOfOtherBytes)
{
    // The diagonal looks the same when rows and bits are both reversed. These bytes do not: 0xF0
    // sets the left half of row 0, and 0x81 sets only the two ends of row 4.
    const unsigned char rows[8] = {0xF0, 0x0F, 0x00, 0xFF, 0x81, 0, 0, 0};
    IconCanvas canvas (8, 8);
    canvas.SetBitPattern (rows, Red, 0xFFFFFFFFu);
    canvas.FillRect (0, 0, 8, 8);
    Check (Decode (canvas),
           {{0, 0, RedPixel}, {3, 0, RedPixel}, {4, 0, White}, {3, 1, White}, {4, 1, RedPixel},
            {5, 2, White}, {7, 3, RedPixel}, {0, 4, RedPixel}, {1, 4, White}, {7, 4, RedPixel}},
           "rows");
}

TEST (IconCanvas, GradientsRunFromForegroundToBackground)
{
    IconCanvas linear (16, 16);
    linear.SetLinearGradient (0, 0, 16, 16, 0xFF000000u, 0xFFFFFFFFu);
    linear.FillRect (0, 0, 16, 16);
    const Pixels l = Decode (linear);
    // Pixel centres at 1.5, 7.5 and 14.5 of 16 along the diagonal.
    const std::vector<std::pair<int, int>> grey = {{1, 24}, {7, 120}, {14, 231}};
    for (const auto& g : grey) {
        const Rgba c = l.At (g.first, g.first);
        EXPECT_NEAR (c.r, g.second, 3) << "linear at " << g.first;
        EXPECT_EQ (c.r, c.g);
        EXPECT_EQ (c.a, 255);
    }

    IconCanvas radial (20, 10);
    // The centre is (10, 5), and the colour runs from radius 2 to radius 5. It stays black inside
    // the first and white beyond the second.
    radial.SetRadialGradient (10, 5, 2, 5, 0xFF000000u, 0xFFFFFFFFu);
    radial.FillRect (0, 0, 20, 10);
    const Pixels r = Decode (radial);
    EXPECT_EQ (r.At (10, 5), Black);
    EXPECT_EQ (r.At (3, 5), White);
    // The pixel's centre (13.5, 5.5) lies 3.54 from (10, 5), so the share is 1.54 / 3, or about
    // 131 of 255.
    EXPECT_NEAR (r.At (13, 5).r, 131, 3);
}

TEST (IconCanvas, PolygonsFillEvenOdd)
{
    // An outer square and an inner one traced in the same direction: even-odd leaves a hole.
    const IconPoint ring[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                              {3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}};
    IconCanvas canvas (10, 10);
    canvas.SetColor (Red);
    // Both squares are passed as one list of ten points, each closed by repeating its first point.
    // A nonzero winding rule would fill the inner square too.
    canvas.FillPolygon (ring, 10);
    Check (Decode (canvas), {{1, 1, RedPixel}, {5, 5, Clear}, {3, 3, Clear}, {2, 5, RedPixel}, {9, 9, RedPixel}},
           "ring");
}

TEST (IconCanvas, LinesCoverTheRowOrColumnTheyName)
{
    IconCanvas canvas (12, 12);
    canvas.SetColor (Red);
    // The end is exclusive and the row comes last, whereas VerticalLine takes its column first.
    // The clear neighbours checked below show that a line is not smeared over two rows or columns.
    canvas.HorizontalLine (2, 6, 3);     // row 3, columns 2 to 5
    canvas.VerticalLine (9, 1, 11);      // column 9, rows 1 to 10
    canvas.HorizontalLine (0, 12, 11);   // the last row
    const Pixels pixels = Decode (canvas);
    Check (pixels,
           {{1, 3, Clear}, {2, 3, RedPixel}, {5, 3, RedPixel}, {6, 3, Clear}, {3, 2, Clear}, {3, 4, Clear},
            {9, 0, Clear}, {9, 1, RedPixel}, {9, 10, RedPixel}, {8, 5, Clear}, {10, 5, Clear},
            {0, 11, RedPixel}, {11, 11, RedPixel}, {0, 10, Clear}},
           "lines");
}

TEST (IconCanvas, FrameIsTheOutermostRing)
{
    IconCanvas canvas (8, 6);
    canvas.SetColor (0xFF000000u);
    // As with FillRect, right and bottom are exclusive, so the ring covers column 7 and row 5. The
    // clear pixels at (1, 1) and (6, 4) show that it is one pixel wide.
    canvas.Frame (0, 0, 8, 6);
    Check (Decode (canvas),
           {{0, 0, Black}, {7, 0, Black}, {0, 5, Black}, {7, 5, Black}, {4, 0, Black}, {0, 3, Black},
            {7, 3, Black}, {4, 5, Black}, {1, 1, Clear}, {6, 4, Clear}, {4, 3, Clear}},
           "frame");
}

// The dash pattern's first dash starts at the given x; with antialiasing on, whole
// pixels stay whole.
TEST (IconCanvas, DashesStartWhereTheyAreCentred)
{
    IconCanvas canvas (64, 16);
    canvas.SetAntialias (true);
    canvas.SetColor (0xFF000000u);
    const double dashes[] = {5.0, 5.0};
    // The first dash covers -3 to 1, so only columns 0 and 1 of it are visible. The gap is 2 to 6
    // and the next dash starts at 7.
    canvas.SetDash (dashes, 2, -3.0);
    canvas.HorizontalLine (0, 64, 7);
    const Pixels pixels = Decode (canvas);
    for (int x = 0; x < 64; ++x) {
        // The remainder is only used from 7 on. For x = 2, (2 - 7) % 10 is -5 in C++, which would
        // pass as a dash.
        const bool on = x < 2 || (x >= 7 && (x - 7) % 10 < 5);
        EXPECT_EQ (pixels.At (x, 7).a, on ? 255 : 0) << "x " << x;
        EXPECT_EQ (pixels.At (x, 6).a, 0) << "x " << x;
        EXPECT_EQ (pixels.At (x, 8).a, 0) << "x " << x;
    }
}

// Patterns the library refuses (all lengths zero, negative, not finite) draw solid.
TEST (IconCanvas, UnusableDashesDrawSolid)
{
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    // In the last pattern each length is finite, but their sum is beyond the range of a double and
    // becomes infinite.
    const std::vector<std::vector<double>> patterns = {{0.0, 0.0}, {-1.0, 2.0}, {nan, 1.0}, {1e308, 1e308}};
    for (const auto& pattern : patterns) {
        IconCanvas canvas (20, 3);
        canvas.SetColor (0xFF000000u);
        canvas.SetDash (pattern.data (), static_cast<int> (pattern.size ()), 0.0);
        canvas.HorizontalLine (0, 20, 1);
        const Pixels pixels = Decode (canvas);
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ (pixels.At (x, 1), Black) << pattern[0] << " x " << x;
    }
}

// Values that are not finite or far outside the image are dropped or held back; the
// canvas still encodes.
TEST (IconCanvas, WildCoordinatesLeaveTheCanvasUsable)
{
    const double inf = std::numeric_limits<double>::infinity ();
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    IconCanvas canvas (10, 10);
    canvas.SetColor (Red);
    canvas.HorizontalLine (nan, 5, 2);
    canvas.VerticalLine (3, -inf, inf);
    // Both stops are Red here and in the radial call, so the colours checked at the end hold
    // whether the gradient is dropped or not.
    canvas.SetLinearGradient (nan, 0, 1, 1, Red, Red);
    canvas.SetRadialGradient (0, 0, inf, 1, Red, Red);
    // 5.5 is the middle of row 5. The ends must be held back to a usable range while the line
    // still crosses the whole image, which the pixel at (0, 5) shows.
    canvas.MoveTo (-1e300, 5.5);
    canvas.LineTo (1e300, 5.5);
    // The two bad arcs sit between a good line and its stroke, so they must not spoil the path
    // already built.
    canvas.Arc (5, 5, 1e300, 0, 1);
    canvas.Arc (5, 5, 2, nan, 1);
    canvas.StrokePath ();
    // Drawn after the wild values, this line shows that the canvas still accepts shapes.
    canvas.HorizontalLine (0, 10, 8);
    const Pixels pixels = Decode (canvas);
    EXPECT_EQ (pixels.At (4, 8), RedPixel);
    EXPECT_EQ (pixels.At (0, 5), RedPixel);
}

TEST (IconCanvas, ArcsTurnClockwiseOnScreenForPositiveSweeps)
{
    IconCanvas canvas (21, 21);
    canvas.SetColor (Red);
    // The path starts where the arc does, at centre 10 plus radius 10 for angle 0, so no extra
    // edge joins them.
    canvas.MoveTo (20, 10);
    // From +x through -y (upwards on the screen) to -x: the top half.
    canvas.Arc (10, 10, 10, 0, -M_PI);
    // Filling closes the half circle along row 10. (10, 15) lies below that edge, and (1, 1) lies
    // outside the radius, so a filled bounding box would fail.
    canvas.FillPath ();
    Check (Decode (canvas), {{10, 3, RedPixel}, {10, 15, Clear}, {1, 1, Clear}}, "upper half");
}

} // namespace
