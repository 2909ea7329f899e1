/*
 * Converts values between their form in memory and their form in project files: angles between
 * radians and degrees, user data to and from Base64, and parameter type numbers to names.
 * DegreesOf tests its candidates through RadiansOf, so an angle survives saving and loading only
 * while both use the same arithmetic. The two Base64 functions share one alphabet, and both name
 * tables are indexed by the same type number.
 */
#include "project/ProjectValues.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

// ---------------------------------------------------------------- angles

double RadiansOf (double degrees)
{
    return degrees * (M_PI / 180.0);
}

bool DegreesOf (double radians, double& degrees)
{
    double direct = radians * (180.0 / M_PI);
    // Fewest digits first, so the first match is the shortest. For the radians of 30 degrees,
    // precision 1 gives "3e+01", which reads back as 30 and matches at once.
    for (int precision = 1; precision <= 17; ++precision) {
        char text[40];
        std::snprintf (text, sizeof (text), "%.*g", precision, direct);
        double candidate = std::strtod (text, nullptr);
        if (RadiansOf (candidate) == radians) {
            degrees = candidate;
            return true;
        }
    }
    // The nearest doubles around the direct conversion, a few steps each way.
    double up = direct, down = direct;
    // Rounding in the two conversions can put the matching degrees a few representable values away
    // from the direct result.
    for (int step = 0; step < 4; ++step) {
        up = std::nextafter (up, HUGE_VAL);
        down = std::nextafter (down, -HUGE_VAL);
        for (double candidate : {up, down}) {
            if (RadiansOf (candidate) == radians) {
                degrees = candidate;
                return true;
            }
        }
    }
    // degrees is left untouched here.
    return false;
}

// ---------------------------------------------------------------- base64

static const char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters; a short last group is padded, so the two bytes "Ma" give
// "TWE=".
std::string Base64Encode (const std::vector<char>& data)
{
    std::string out;
    size_t i = 0;
    while (i + 2 < data.size ()) {
        // Without the cast to UInt8 a negative char would spread its sign over the other bytes.
        UInt32 n = (static_cast<UInt8> (data[i]) << 16) | (static_cast<UInt8> (data[i + 1]) << 8) | static_cast<UInt8> (data[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            out += base64Alphabet[(n >> k) & 63];
        i += 3;
    }
    size_t rest = data.size () - i;
    if (rest > 0) {
        UInt32 n = static_cast<UInt8> (data[i]) << 16;
        if (rest == 2)
            n |= static_cast<UInt8> (data[i + 1]) << 8;
        out += base64Alphabet[(n >> 18) & 63];
        out += base64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? base64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Empty text gives empty data. After a bad character data may hold the bytes decoded so far.
bool Base64Decode (const std::string& text, std::vector<char>& data)
{
    if (text.size () % 4 != 0)
        return false;
    data.clear ();
    for (size_t i = 0; i < text.size (); i += 4) {
        UInt32 n = 0;
        int pads = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            const char* at = std::strchr (base64Alphabet, c);
            // Padding counts only in the last two places of the last group; the shift keeps the
            // earlier digits in position.
            if (c == '=' && i + 4 == text.size () && k >= 2) {
                ++pads;
                n <<= 6;
                continue;
            }
            // strchr also finds the alphabet's closing zero, so a zero character needs its own
            // test.
            if (c == '\0' || at == nullptr || pads > 0)
                return false;
            n = (n << 6) | static_cast<UInt32> (at - base64Alphabet);
        }
        data.push_back (static_cast<char> ((n >> 16) & 0xFF));
        if (pads < 2)
            data.push_back (static_cast<char> ((n >> 8) & 0xFF));
        if (pads < 1)
            data.push_back (static_cast<char> (n & 0xFF));
    }
    return true;
}

// ---------------------------------------------------------------- parameter types

const char* const paramTypeNames[] = {
    nullptr, "Integer", "Length", "Angle", "RealNum", "LightSwitch", "RGBColor", "Intensity", "LineType", "Material",
    "FillPattern", "PenColor", "String", "Boolean", "Separator", "Title", "BuildingMaterial", "Profile",
};
// Must keep the order and length of paramTypeNames.
const char* const paramTypeShortNames[] = {
    nullptr, "Integer", "Length", "Angle", "RealNum", "LightSw", "ColRGB", "Intens", "LineTyp", "Mater",
    "FillPat", "PenCol", "CString", "Boolean", "Separator", "Title", "BuildingMaterial", "Profile",
};

} // namespace host
