// Icon images read back as pixels: a PNG data URL (or PNG bytes) decoded with cairo, so
// tests look at what a page would show, never at the encoder's bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <cairo.h>

#include "GSRoot.hpp"
#include "crypt/Base64Utils.hpp"

namespace icontest {

// Feeds a PNG through cairo's stream reader and keeps the result as one 32-bit word per pixel, row
// after row with no padding, so a test can ask for the colour at a point. The constructor does all
// the decoding; the data URL route strips the prefix, decodes the Base64 and hands the bytes to
// that same constructor. Data that cannot be decoded gives an image of size 0 rather than an
// error, so a test should look at the size as well as the colours.
struct Rgba {
    int r, g, b, a;
    bool operator== (const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!= (const Rgba& o) const { return !(*this == o); }
};

inline std::ostream& operator<< (std::ostream& os, const Rgba& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

constexpr Rgba Black = {0, 0, 0, 255};
constexpr Rgba White = {255, 255, 255, 255};
constexpr Rgba Clear = {0, 0, 0, 0};

// A decoded image; width and height 0 when the data was no PNG.
class Pixels {
public:
    explicit Pixels (const std::vector<unsigned char>& png)
    {
        Reader reader {png, 0};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream (Read, &reader);
        // An image without transparent pixels comes back without alpha.
        const cairo_format_t format = cairo_image_surface_get_format (surface);
        // A failed read still yields a surface object, one carrying an error status. The words are
        // copied as 32-bit pixels, so other formats are left as an empty image.
        if (cairo_surface_status (surface) == CAIRO_STATUS_SUCCESS &&
            (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            width = cairo_image_surface_get_width (surface);
            height = cairo_image_surface_get_height (surface);
            const int stride = cairo_image_surface_get_stride (surface);
            const unsigned char* data = cairo_image_surface_get_data (surface);
            words.resize (static_cast<size_t> (width) * height);
            // Rows are copied one at a time because cairo's stride may be wider than the pixels of
            // a row.
            for (int y = 0; y < height; ++y)
                std::memcpy (&words[static_cast<size_t> (y) * width], data + y * stride, width * 4u);
            // The top byte of an RGB24 word is undefined in cairo. Setting it to 255 lets At read
            // it as full alpha.
            if (format == CAIRO_FORMAT_RGB24)
                for (uint32_t& w : words)
                    w |= 0xFF000000u;
        }
        cairo_surface_destroy (surface);
    }

    // From "data:image/png;base64,...".
    static Pixels FromDataUrl (const GS::UniString& url)
    {
        const GS::UniString prefix ("data:image/png;base64,");
        if (!url.BeginsWith (prefix))
            return Pixels ({});
        const GS::Array<unsigned char> bytes =
            vemrox::Base64Decode (url.GetSubstring (prefix.GetLength (), url.GetLength () - prefix.GetLength ()));
        std::vector<unsigned char> png;
        for (GS::UIndex i = 0; i < bytes.GetSize (); ++i)
            png.push_back (bytes[i]);
        return Pixels (png);
    }

    int Width () const { return width; }
    int Height () const { return height; }

    // Straight (not premultiplied) colour of pixel (x, y).
    Rgba At (int x, int y) const
    {
        // No real colour has negative parts, so a point outside the image never equals an expected
        // colour.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1, -1};
        const uint32_t w = words[static_cast<size_t> (y) * width + x];
        const int a = w >> 24;
        if (a == 0)
            return Clear;
        // Cairo stores colours multiplied by alpha. This divides it out again, rounding to the
        // nearest: with a = 128 a stored 64 becomes (64 * 255 + 64) / 128 = 128.
        const auto un = [a] (uint32_t c) { return static_cast<int> ((c * 255 + a / 2) / a); };
        return {un ((w >> 16) & 0xFF), un ((w >> 8) & 0xFF), un (w & 0xFF), a};
    }

private:
    struct Reader {
        const std::vector<unsigned char>& bytes;
        size_t                            at;
    };

    static cairo_status_t Read (void* closure, unsigned char* data, unsigned int length)
    {
        auto* reader = static_cast<Reader*> (closure);
        // Cairo asks for exact lengths, so fewer bytes left than asked for is an error, not a
        // short read. The subtraction cannot wrap, as at never passes the size.
        if (reader->bytes.size () - reader->at < length)
            return CAIRO_STATUS_READ_ERROR;
        std::memcpy (data, reader->bytes.data () + reader->at, length);
        reader->at += length;
        return CAIRO_STATUS_SUCCESS;
    }

    int                   width = 0;
    int                   height = 0;
    std::vector<uint32_t> words;
};

} // namespace icontest
