// The planes read from roofs as text, so that a person can check a roof by eye.
#include "PlanePrinter.hpp"

#include <cstdio>

#include "RoofGeometry.hpp"
#include "RoofPlanes.hpp"

namespace {

// The format must take exactly three doubles; text beyond 127 characters is cut off, not written
// past the buffer.
std::string Format (const char* format, double a, double b, double c)
{
    char text[128];
    std::snprintf (text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

std::string DescribePlanes ()
{
    constexpr double Deg = 180.0 / 3.14159265358979323846;
    std::string out;
    for (GS::UIndex i = 0; i < roofs.GetSize (); ++i) {
        const myRoof_T& plane = roofs[i];
        out += "plane " + std::to_string (i + 1) + " of roof " + APIGuidToString (plane.roofGuid).ToUTF8 () + "\n";
        // Both angles are held in radians, so a slope of pi/6 prints as 30.000.
        out += Format ("  slope %.3f deg, fall angle %.3f deg, area %.3f m2", plane.slope * Deg, plane.fallAngle * Deg, plane.netArea);
        out += plane.turned ? ", turned\n" : "\n";
        int contour = 1;
        bool startLine = true;
        for (GS::UIndex k = 0; k < plane.vertices.GetSize (); ++k) {
            if (startLine) {
                out += std::string ("  ") + (contour == 1 ? "outline" : "hole") + ":";
                startLine = false;
            }
            const API_Coord3D& v = plane.vertices[k];
            out += Format (" (%.4f, %.4f, %.4f)", v.x, v.y, v.z);
            // A vertex without a status entry counts as not closing. With closing flags at k = 3
            // and k = 7, vertices 0 to 3 form the outline and 4 to 7 a hole.
            if (k < plane.status.GetSize () && (plane.status[k] & RoofVertexClosing) != 0) {
                out += "\n";
                ++contour;
                startLine = true;
            }
        }
        // Ends the line of a last contour that no flag closed, so the next plane starts on its own
        // line.
        if (!startLine)
            out += "\n";
    }
    return out;
}

