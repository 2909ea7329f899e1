/*
 * Draws with cairo onto an in-memory image and writes it out as PNG through libpng. The paint,
 * dash and antialias settings stay in the cairo context, so they must be set before the shapes
 * they are meant for; the shape calls build a path and fill or stroke it, and EncodePng turns the
 * finished pixels into a file row by row. Surface and context are either both set or both null,
 * and with null ones the drawing calls do nothing. Coordinates are tested for being finite and
 * then clamped before cairo gets them.
 */
#include "attributes/IconCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>

#include <cairo.h>
#include <png.h>

namespace vemrox {
namespace Attribute {

namespace {

// Coordinates are kept within this distance of the image: the graphics library holds
// them in 24.8 fixed point and would wrap larger ones.
constexpr double CoordLimit = 1048576.0;

// A GfxColor has red in its lowest byte, then green, blue and alpha, so the shifts are 0, 8, 16
// and 24. A byte of 51 becomes 0.2.
double Channel (GfxColor colour, int shift) { return ((colour >> shift) & 0xFFu) / 255.0; }

double Clamp (double v) { return std::max (-CoordLimit, std::min (CoordLimit, v)); }

bool Finite (double a, double b) { return std::isfinite (a) && std::isfinite (b); }

void AddStop (cairo_pattern_t* pattern, double offset, GfxColor colour)
{
    cairo_pattern_add_color_stop_rgba (pattern, offset, Channel (colour, 0), Channel (colour, 8),
                                       Channel (colour, 16), Channel (colour, 24));
}

// One pixel of a 32-bit image: alpha high, channels premultiplied.
uint32_t Premultiplied (GfxColor colour)
{
    const uint32_t a = colour >> 24;
    // Adding 127 rounds to the nearest value: channel 200 at alpha 128 gives 25727 / 255 = 100.
    // The result cannot exceed alpha, which premultiplied pixels require.
    const auto scale = [a] (uint32_t c) { return (c * a + 127) / 255; };
    // Red and blue change places here: GfxColor has red in the low byte, the cairo pixel has blue
    // there.
    return (a << 24) | (scale (colour & 0xFFu) << 16) | (scale ((colour >> 8) & 0xFFu) << 8) |
           scale ((colour >> 16) & 0xFFu);
}

// A row of premultiplied 32-bit pixels (alpha high) as straight RGBA bytes.
void StraightRgba (const uint32_t* pixels, int count, unsigned char* out)
{
    for (int x = 0; x < count; ++x, out += 4) {
        const uint32_t pixel = pixels[x];
        const uint32_t a = pixel >> 24;
        uint32_t r = (pixel >> 16) & 0xFFu;
        uint32_t g = (pixel >> 8) & 0xFFu;
        uint32_t b = pixel & 0xFFu;
        if (a != 255 && a != 0) {
            // Undoes the premultiplication, with a / 2 added for rounding: 100 at alpha 128 gives
            // 25564 / 128 = 199. The cap at 255 matters if a channel is larger than its alpha,
            // where the quotient would not fit a byte.
            r = std::min (255u, (r * 255 + a / 2) / a);
            g = std::min (255u, (g * 255 + a / 2) / a);
            b = std::min (255u, (b * 255 + a / 2) / a);
        } else if (a == 0) {
            r = g = b = 0;
        }
        out[0] = static_cast<unsigned char> (r);
        out[1] = static_cast<unsigned char> (g);
        out[2] = static_cast<unsigned char> (b);
        out[3] = static_cast<unsigned char> (a);
    }
}

void AppendPng (png_structp png, png_bytep bytes, png_size_t length)
{
    // The io pointer is the output vector that EncodePng registers. Libpng delivers the file in
    // pieces, so each call appends.
    auto* out = static_cast<std::vector<unsigned char>*> (png_get_io_ptr (png));
    out->insert (out->end (), bytes, bytes + length);
}

// A vector needs no flushing, but a null callback would make libpng use its default one, which
// takes the io pointer for a FILE.
void FlushNothing (png_structp) {}

// The library's write state, freed on every way out.
struct PngWriter {
    png_structp png = nullptr;
    png_infop   info = nullptr;

    PngWriter ()
    {
        png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png != nullptr)
            info = png_create_info_struct (png);
    }
    // Also right after a half-finished constructor: libpng accepts null structures here, so a png
    // without an info is still freed.
    ~PngWriter () { png_destroy_write_struct (&png, &info); }
    PngWriter (const PngWriter&) = delete;
    PngWriter& operator= (const PngWriter&) = delete;

    bool Ready () const { return png != nullptr && info != nullptr; }
};

} // namespace

IconCanvas::IconCanvas (int w, int h)
    : width (w), height (h)
{
    // Returning here leaves surface and cr null, which is how the other methods recognise a canvas
    // that cannot draw.
    if (w < 1 || h < 1 || w > MaxIconSide || h > MaxIconSide)
        return;
    surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);
    // Cairo reports a failed creation through the status of the object it returns, not through a
    // null pointer, so the status is what gets tested.
    if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy (surface);
        surface = nullptr;
        return;
    }
    cr = cairo_create (surface);
    if (cairo_status (cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy (cr);
        cairo_surface_destroy (surface);
        cr = nullptr;
        surface = nullptr;
        return;
    }
    cairo_set_antialias (cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width (cr, 1.0);
    cairo_set_line_cap (cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_fill_rule (cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba (cr, 0.0, 0.0, 0.0, 1.0);
}

IconCanvas::~IconCanvas ()
{
    if (cr != nullptr)
        cairo_destroy (cr);
    if (surface != nullptr)
        cairo_surface_destroy (surface);
}

void IconCanvas::SetAntialias (bool on)
{
    if (cr != nullptr)
        cairo_set_antialias (cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Takes over the caller's reference to the pattern: cairo_set_source holds a reference of its own,
// so ours is dropped in both cases. A pattern in error is not set, because it would put the
// context into a lasting error state; the previous paint then stays in force.
void IconCanvas::SetSource (void* p)
{
    auto* pattern = static_cast<cairo_pattern_t*> (p);
    if (cairo_pattern_status (pattern) == CAIRO_STATUS_SUCCESS)
        cairo_set_source (cr, pattern);
    cairo_pattern_destroy (pattern);
}

void IconCanvas::SetColor (GfxColor colour)
{
    if (cr != nullptr)
        cairo_set_source_rgba (cr, Channel (colour, 0), Channel (colour, 8), Channel (colour, 16), Channel (colour, 24));
}

void IconCanvas::SetBitPattern (const unsigned char pattern[8], GfxColor foreground, GfxColor background)
{
    if (cr == nullptr)
        return;
    cairo_surface_t* tile = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 8, 8);
    if (cairo_surface_status (tile) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy (tile);
        return;
    }
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards,
    // or it may work from stale contents.
    cairo_surface_flush (tile);
    unsigned char* data = cairo_image_surface_get_data (tile);
    const int stride = cairo_image_surface_get_stride (tile);
    const uint32_t fore = Premultiplied (foreground);
    const uint32_t back = Premultiplied (background);
    for (int row = 0; row < 8; ++row) {
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // pixels.
        auto* pixels = reinterpret_cast<uint32_t*> (data + row * stride);
        // The mask moves from the high bit to the right: a row byte of 0xA0 paints columns 0 and 2
        // in the foreground and the other six in the background.
        for (int col = 0; col < 8; ++col)
            pixels[col] = (pattern[row] & (0x80u >> col)) != 0 ? fore : back;
    }
    cairo_surface_mark_dirty (tile);
    cairo_pattern_t* source = cairo_pattern_create_for_surface (tile);
    // The pattern holds its own reference to the tile, so this drops only ours.
    cairo_surface_destroy (tile);
    cairo_pattern_set_extend (source, CAIRO_EXTEND_REPEAT);
    // Nearest filtering keeps the two colours from being blended at the edges of the bits.
    cairo_pattern_set_filter (source, CAIRO_FILTER_NEAREST);
    SetSource (source);
}

void IconCanvas::SetLinearGradient (double x1, double y1, double x2, double y2, GfxColor foreground,
                                    GfxColor background)
{
    // Unusable coordinates leave the previous paint in place.
    if (cr == nullptr || !Finite (x1, y1) || !Finite (x2, y2))
        return;
    cairo_pattern_t* source = cairo_pattern_create_linear (Clamp (x1), Clamp (y1), Clamp (x2), Clamp (y2));
    AddStop (source, 0.0, foreground);
    AddStop (source, 1.0, background);
    cairo_pattern_set_extend (source, CAIRO_EXTEND_PAD);
    SetSource (source);
}

void IconCanvas::SetRadialGradient (double cx, double cy, double inner, double outer, GfxColor foreground,
                                    GfxColor background)
{
    if (cr == nullptr || !Finite (cx, cy) || !Finite (inner, outer) || inner < 0.0 || outer < 0.0)
        return;
    // Radii that are equal or reversed must not take the fast path, which divides by their
    // difference. They go to cairo's own gradient below, as does a gradient whose image could not
    // be created.
    if (outer > inner && SetConcentricGradient (cx, cy, inner, outer, foreground, background))
        return;
    cairo_pattern_t* source = cairo_pattern_create_radial (Clamp (cx), Clamp (cy), Clamp (inner), Clamp (cx),
                                                           Clamp (cy), Clamp (outer));
    AddStop (source, 0.0, foreground);
    AddStop (source, 1.0, background);
    cairo_pattern_set_extend (source, CAIRO_EXTEND_PAD);
    SetSource (source);
}

// The graphics library's general two-circle gradient costs tens of ns a pixel; circles
// about one centre need only the distance, so the gradient is worked out here, once per
// pixel of the image, and painted from an image of its own.
bool IconCanvas::SetConcentricGradient (double cx, double cy, double inner, double outer, GfxColor foreground,
                                        GfxColor background)
{
    // The image has the size of the canvas and is painted from the same origin, so its pixels fall
    // one to one on those of the canvas.
    cairo_surface_t* image = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status (image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy (image);
        return false;
    }
    cairo_surface_flush (image);
    unsigned char* data = cairo_image_surface_get_data (image);
    const int stride = cairo_image_surface_get_stride (image);
    // The pixel of every step of the way from foreground to background, finer than the
    // 8 bits of a channel can tell apart.
    constexpr int Steps = 1024;
    std::vector<uint32_t> colours (Steps);
    for (int i = 0; i < Steps; ++i) {
        const double t = double (i) / (Steps - 1);
        GfxColor colour = 0;
        for (int c = 0; c < 4; ++c) {
            const double from = (foreground >> (8 * c)) & 0xFFu;
            const double to = (background >> (8 * c)) & 0xFFu;
            // Mixes the straight channels and premultiplies afterwards; 0.5 rounds. From 0 to 255,
            // step 512 has t = 0.5005 and gives 128.
            colour |= static_cast<GfxColor> (from + t * (to - from) + 0.5) << (8 * c);
        }
        colours[i] = Premultiplied (colour);
    }
    // Maps the distance from the centre to a table index, inner radius to 0 and outer radius to
    // 1023. With radii 10 and 20 the scale is 102.3, so a pixel at distance 12 has step 204.6 and
    // takes entry 205.
    const float scale = static_cast<float> ((Steps - 1) / (outer - inner));
    const float start = static_cast<float> (inner);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*> (data + static_cast<size_t> (y) * static_cast<size_t> (stride));
        const float dy = static_cast<float> (y + 0.5 - cy);
        for (int x = 0; x < width; ++x) {
            const float dx = static_cast<float> (x + 0.5 - cx);
            const float step = (std::sqrt (dx * dx + dy * dy) - start) * scale;
            // The clamp gives the padding inside and outside the ring and also keeps the index
            // within the table.
            row[x] = colours[static_cast<size_t> (std::min (float (Steps - 1), std::max (0.0f, step)) + 0.5f)];
        }
    }
    cairo_surface_mark_dirty (image);
    cairo_pattern_t* source = cairo_pattern_create_for_surface (image);
    cairo_surface_destroy (image);
    cairo_pattern_set_filter (source, CAIRO_FILTER_NEAREST);
    SetSource (source);
    return true;
}

void IconCanvas::SetDash (const double* lengths, int count, double start)
{
    if (cr == nullptr)
        return;
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite (lengths[i]) || lengths[i] < 0.0) {
            // One bad length drops the whole pattern, so the following lines are solid rather than
            // dashed as some earlier call asked.
            ClearDash ();
            return;
        }
        total += lengths[i];
    }
    // A pattern of nothing but zero lengths is no pattern (and the library refuses it).
    if (count <= 0 || !std::isfinite (total) || total <= 0.0 || !std::isfinite (start)) {
        ClearDash ();
        return;
    }
    // Cairo wants the distance into the pattern at which a line begins, the opposite sense of
    // start. With lengths 4 and 2 and start 2, the remainder -2 becomes offset 4: the line begins
    // with the gap of 2 and the first dash follows at 2.
    double offset = std::fmod (-start, total);
    if (offset < 0.0)
        offset += total;
    // A tiny negative remainder plus total can round up to total itself, which is the same place
    // as 0.
    if (offset >= total)
        offset = 0.0;
    cairo_set_dash (cr, lengths, count, offset);
}

void IconCanvas::ClearDash ()
{
    if (cr != nullptr)
        cairo_set_dash (cr, nullptr, 0, 0.0);
}

void IconCanvas::FillPolygon (const IconPoint* points, size_t count)
{
    if (cr == nullptr)
        return;
    // Clears any path left unfinished. On an empty path cairo treats the first LineTo as a MoveTo,
    // and filling closes the outline, so the first point need not be repeated.
    cairo_new_path (cr);
    for (size_t i = 0; i < count; ++i)
        LineTo (points[i].x, points[i].y);
    FillPath ();
}

void IconCanvas::FillRect (double x1, double y1, double x2, double y2)
{
    const IconPoint corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    FillPolygon (corners, 4);
}

void IconCanvas::HorizontalLine (double x1, double x2, double y)
{
    if (cr == nullptr)
        return;
    cairo_new_path (cr);
    // A stroke is centred on its path, so half a pixel down makes it fill the row exactly: y = 3
    // strokes along 3.5 and covers 3 to 4.
    MoveTo (x1, y + 0.5);
    LineTo (x2, y + 0.5);
    StrokePath ();
}

void IconCanvas::VerticalLine (double x, double y1, double y2)
{
    if (cr == nullptr)
        return;
    cairo_new_path (cr);
    MoveTo (x + 0.5, y1);
    LineTo (x + 0.5, y2);
    StrokePath ();
}

void IconCanvas::Frame (double x1, double y1, double x2, double y2)
{
    if (cr == nullptr || !Finite (x1, y1) || !Finite (x2, y2))
        return;
    cairo_new_path (cr);
    // The path runs half a pixel inside the rectangle so that the stroke stays within it. From 0
    // to 10 it goes from 0.5 to 9.5, and the line covers pixels 0 and 9. Clamping comes before the
    // subtraction, which bounds the width and height too.
    cairo_rectangle (cr, Clamp (x1) + 0.5, Clamp (y1) + 0.5, Clamp (x2) - Clamp (x1) - 1.0, Clamp (y2) - Clamp (y1) - 1.0);
    StrokePath ();
}

void IconCanvas::MoveTo (double x, double y)
{
    if (cr != nullptr && Finite (x, y))
        cairo_move_to (cr, Clamp (x), Clamp (y));
}

void IconCanvas::LineTo (double x, double y)
{
    // A point that is not finite is skipped, and the next one joins on to the last good point.
    if (cr != nullptr && Finite (x, y))
        cairo_line_to (cr, Clamp (x), Clamp (y));
}

void IconCanvas::Arc (double cx, double cy, double radius, double start, double sweep)
{
    // A radius over the limit is refused, not clamped, since a smaller one would draw a different
    // curve.
    if (cr == nullptr || !Finite (cx, cy) || !Finite (radius, start) || !std::isfinite (sweep) || radius < 0.0 ||
        radius > CoordLimit)
        return;
    // More than a whole turn draws the whole circle once.
    sweep = std::max (-2.0 * M_PI, std::min (2.0 * M_PI, sweep));
    // The direction needs its own call: cairo_arc raises an end angle below the start by whole
    // turns, so a sweep of a quarter turn back would be drawn as three quarters forward.
    if (sweep >= 0.0)
        cairo_arc (cr, Clamp (cx), Clamp (cy), radius, start, start + sweep);
    else
        cairo_arc_negative (cr, Clamp (cx), Clamp (cy), radius, start, start + sweep);
}

void IconCanvas::NewSubPath ()
{
    if (cr != nullptr)
        cairo_new_sub_path (cr);
}

void IconCanvas::FillPath ()
{
    if (cr != nullptr)
        cairo_fill (cr);
}

void IconCanvas::StrokePath ()
{
    if (cr != nullptr)
        cairo_stroke (cr);
}

// Checks neither the surface nor y: callers make sure that the surface exists and that y is below
// height.
const uint32_t* IconCanvas::PixelRow (int y) const
{
    const unsigned char* data = cairo_image_surface_get_data (surface);
    if (data == nullptr)
        return nullptr;
    const size_t stride = static_cast<size_t> (cairo_image_surface_get_stride (surface));
    return reinterpret_cast<const uint32_t*> (data + static_cast<size_t> (y) * stride);
}

bool IconCanvas::HasInk () const
{
    if (surface == nullptr)
        return false;
    // Completes any drawing cairo still holds back, so that the pixels read below are final.
    cairo_surface_flush (surface);
    if (PixelRow (0) == nullptr)
        return false;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = PixelRow (y);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0)
                return true;
    }
    return false;
}

bool IconCanvas::EncodePng (std::vector<unsigned char>& out) const
{
    out.clear ();
    // A cairo context keeps its first error, so this one test also catches a failure in any
    // earlier drawing call.
    if (surface == nullptr || cairo_status (cr) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_flush (surface);
    if (PixelRow (0) == nullptr)
        return false;
    // Declared before the library's jump point: nothing of ours is set up after it.
    std::vector<unsigned char> row (static_cast<size_t> (width) * 4);
    PngWriter writer;
    if (!writer.Ready ())
        return false;
    // Libpng reports an error by jumping back to this point. The bytes appended so far are
    // dropped, and the return lets the writer's destructor free the library state.
    if (setjmp (png_jmpbuf (writer.png)) != 0) {
        out.clear ();
        return false;
    }
    // The pages expect 32-bit images (cairo's own writer drops the alpha channel of an
    // opaque image). Icons may be large: the fast filter and compression keep a 1024 x
    // 1024 image to about 15 ms, at about twice the size of the best compression.
    png_set_write_fn (writer.png, &out, AppendPng, FlushNothing);
    png_set_IHDR (writer.png, writer.info, static_cast<png_uint_32> (width), static_cast<png_uint_32> (height), 8,
                  PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter (writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level (writer.png, 1);
    // Writes the header, so the image format must be set by now; the filter and compression level
    // must be in place before the first row.
    png_write_info (writer.png, writer.info);
    for (int y = 0; y < height; ++y) {
        StraightRgba (PixelRow (y), width, row.data ());
        png_write_row (writer.png, row.data ());
    }
    png_write_end (writer.png, nullptr);
    return true;
}

} // namespace Attribute
} // namespace vemrox
