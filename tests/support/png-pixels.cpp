// png-pixels FILE [X,Y ...]: decodes a PNG file with cairo and prints its size ("W H"),
// then one line per point, "X,Y R G B A", straight (not premultiplied) 8-bit values.
// The scenario runner checks pictures by their pixels with it, never by their bytes.
// Exit code 1, with the reason on stderr, for a file that is no PNG or a point outside.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Fail (const char* what, const char* detail)
{
    std::fprintf (stderr, "png-pixels: %s: %s\n", detail, what);
    return 1;
}

bool ReadPoint (const char* text, int& x, int& y)
{
    char* end = nullptr;
    const long px = std::strtol (text, &end, 10);
    if (end == text || *end != ',')
        return false;
    const char* second = end + 1;
    const long py = std::strtol (second, &end, 10);
    if (end == second || *end != '\0' || px < 0 || py < 0 || px > 1 << 20 || py > 1 << 20)
        return false;
    x = static_cast<int> (px);
    y = static_cast<int> (py);
    return true;
}

// Cairo keeps colours premultiplied by alpha.
unsigned Straight (unsigned channel, unsigned alpha)
{
    return alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return Fail ("usage: png-pixels FILE [X,Y ...]", "png-pixels");
    cairo_surface_t* surface = cairo_image_surface_create_from_png (argv[1]);
    if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS) {
        const int code = Fail (cairo_status_to_string (cairo_surface_status (surface)), argv[1]);
        cairo_surface_destroy (surface);
        return code;
    }
    cairo_surface_flush (surface);
    const int width = cairo_image_surface_get_width (surface);
    const int height = cairo_image_surface_get_height (surface);
    const int stride = cairo_image_surface_get_stride (surface);
    const cairo_format_t format = cairo_image_surface_get_format (surface);
    const unsigned char* data = cairo_image_surface_get_data (surface);
    std::printf ("%d %d\n", width, height);
    int code = 0;
    for (int i = 2; i < argc && code == 0; ++i) {
        int x = 0;
        int y = 0;
        if (!ReadPoint (argv[i], x, y)) {
            code = Fail ("expected a point X,Y", argv[i]);
        } else if (x >= width || y >= height) {
            code = Fail ("the point lies outside the picture", argv[i]);
        } else if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
            code = Fail ("a pixel format other than 32-bit colour", argv[1]);
        } else {
            uint32_t pixel = 0;
            std::memcpy (&pixel, data + static_cast<size_t> (y) * static_cast<size_t> (stride) + static_cast<size_t> (x) * 4, 4);
            const unsigned a = format == CAIRO_FORMAT_RGB24 ? 255 : pixel >> 24;
            std::printf ("%d,%d %u %u %u %u\n", x, y, Straight ((pixel >> 16) & 0xFF, a), Straight ((pixel >> 8) & 0xFF, a),
                         Straight (pixel & 0xFF, a), a);
        }
    }
    cairo_surface_destroy (surface);
    return code;
}
