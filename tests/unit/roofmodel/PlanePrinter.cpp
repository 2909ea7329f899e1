// Prints the planes read from roofs so that a person can check a roof by eye.
#include "RoofProjects.hpp"

#include <cmath>
#include <cstdio>

namespace roofmodel {

namespace {

std::string Format (const char* format, double a, double b, double c)
{
    char text[128];
    std::snprintf (text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

std::string DescribePlanes ()
{
    constexpr double Deg = 180.0 / Pi;
    std::string out;
    for (GS::UIndex i = 0; i < roofs.GetSize (); ++i) {
        const myRoof_T& plane = roofs[i];
        out += "plane " + std::to_string (i + 1) + " of roof " + APIGuidToString (plane.roofGuid).ToUTF8 () + "\n";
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
            if (k < plane.status.GetSize () && (plane.status[k] & RoofVertexClosing) != 0) {
                out += "\n";
                ++contour;
                startLine = true;
            }
        }
        if (!startLine)
            out += "\n";
    }
    return out;
}

} // namespace roofmodel

namespace {

using namespace roofmodel;

TEST (PlanePrinterTest, DescribesEachPlaneForAPerson)
{
    host::Polygon outline = Rectangle (0, 0, 10, 6);
    outline.contours.push_back ({{2, 2}, {2, 3}, {3, 3}, {3, 2}});
    host::ProjectState state = BaseState ();
    state.elements.push_back (PlaneRoof (1, outline));
    UseProject (state);
    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);

    EXPECT_EQ (DescribePlanes (),
               "plane 1 of roof 00000000-0000-0000-0000-00000000A001\n"
               "  slope 30.000 deg, fall angle 360.000 deg, area 68.127 m2, turned\n"
               "  outline: (0.0000, 0.0000, 3.0000) (10.0000, 0.0000, 3.0000) (10.0000, 6.0000, 6.4641)"
               " (0.0000, 6.0000, 6.4641) (0.0000, 0.0000, 3.0000)\n"
               "  hole: (2.0000, 2.0000, 4.1547) (2.0000, 3.0000, 4.7321) (3.0000, 3.0000, 4.7321)"
               " (3.0000, 2.0000, 4.1547) (2.0000, 2.0000, 4.1547)\n");
    RoofDestruct ();
}

} // namespace
