// The drawing surface of the attribute icons: a 32-bit image, transparent at the start,
// with the few paints and shapes the icons use, encoded as PNG into memory. The only
// place that knows the graphics library.
//
// Coordinates: (0, 0) is the top-left corner of the image, x to the right, y downwards;
// integer coordinates are pixel corners. Fills cover the pixels whose centres lie inside
// (even-odd rule). A line is 1 pixel wide with butt caps: a horizontal line at y covers
// pixel row y, a vertical line at x pixel column x, each from its first end to its second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/AttributeRecords.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vemrox {
namespace Attribute {

struct IconPoint {
    double x;
    double y;
};

class IconCanvas {
public:
    // An image of width x height pixels; sides outside 1 to MaxIconSide give a canvas
    // that draws nothing and encodes to no bytes.
    IconCanvas (int width, int height);
    ~IconCanvas ();
    IconCanvas (const IconCanvas&) = delete;
    IconCanvas& operator= (const IconCanvas&) = delete;

    bool IsValid () const { return cr != nullptr; }
    int  Width () const { return width; }
    int  Height () const { return height; }

    // Antialiasing is off at the start.
    void SetAntialias (bool on);

    // The paint of the following fills and lines.
    void SetColor (GfxColor colour);
    // The 8 x 8 bit pattern (byte 0 the top row, the high bit the left pixel, a set bit
    // foreground), repeated from the image's origin.
    void SetBitPattern (const unsigned char pattern[8], GfxColor foreground, GfxColor background);
    // Foreground at (x1, y1) to background at (x2, y2), padded beyond both.
    void SetLinearGradient (double x1, double y1, double x2, double y2, GfxColor foreground, GfxColor background);
    // Foreground inside the inner radius, background outside the outer one.
    void SetRadialGradient (double cx, double cy, double inner, double outer, GfxColor foreground,
                            GfxColor background);

    // Dashes of the following lines: on and off lengths in turn; the pattern's first
    // dash starts at x = start (the length before the line's start, any sign).
    void SetDash (const double* lengths, int count, double start);
    void ClearDash ();

    // Shapes drawn at once with the current paint.
    void FillPolygon (const IconPoint* points, size_t count);
    void FillRect (double x1, double y1, double x2, double y2);
    void HorizontalLine (double x1, double x2, double y);
    void VerticalLine (double x, double y1, double y2);
    // The outermost pixel ring of the rectangle.
    void Frame (double x1, double y1, double x2, double y2);

    // A path built up and then filled or stroked (1 pixel, butt caps) with the current
    // paint; either empties it. Points of a stroked path are pixel centres: add 0.5.
    void MoveTo (double x, double y);
    void LineTo (double x, double y);
    // A circular arc from angle start turning through sweep (radians; a positive angle
    // turns from +x toward +y, clockwise on the screen). A line joins the current point
    // to the arc's start.
    void Arc (double cx, double cy, double radius, double start, double sweep);
    // A new part of the path without a joining line.
    void NewSubPath ();
    void FillPath ();
    void StrokePath ();

    // Whether any pixel is not fully transparent.
    bool HasInk () const;

    // The image as a PNG file; false (and out emptied) when encoding failed.
    bool EncodePng (std::vector<unsigned char>& out) const;

private:
    // Row y of the surface's premultiplied pixels (after a flush), or null without data.
    const uint32_t* PixelRow (int y) const;
    void SetSource (void* pattern);
    bool SetConcentricGradient (double cx, double cy, double inner, double outer, GfxColor foreground,
                                GfxColor background);

    int              width = 0;
    int              height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t*         cr = nullptr;
};

} // namespace Attribute
} // namespace vemrox
