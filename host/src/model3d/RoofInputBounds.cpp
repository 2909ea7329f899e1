/*
 * Looks through the numbers of a roof's input before geometry is made from them, and returns the
 * first fault as an error code with a text for the notes. Which fields are read depends on the
 * roof's class, and an explicit model is checked on top of them. BuildRoofBody calls this first,
 * so the generators can do arithmetic without testing for infinities or NaN again.
 */
#include "model3d/RoofInputBounds.hpp"

#include "model3d/Tolerances.hpp"

#include <cmath>

namespace host::model3d {

namespace {

bool InBounds (double value)
{
    // The limit itself is still allowed, on both sides of zero.
    return std::isfinite (value) && std::fabs (value) <= kMaxCoordinate;
}

std::string BoundText ()
{
    // The cast prints whole metres; std::to_string of a double would add six decimals.
    return " is no number or lies beyond " + std::to_string (static_cast<long long> (kMaxCoordinate)) + " m";
}

RoofInputFault CheckContours (const std::vector<Contour2>& contours, const char* name)
{
    for (size_t k = 0; k < contours.size (); ++k) {
        for (size_t i = 0; i < contours[k].size (); ++i) {
            // Contours and vertices are counted from 1 in the text: k = 0 and i = 2 read "contour
            // 1, vertex 3".
            if (!InBounds (contours[k][i].x) || !InBounds (contours[k][i].y))
                return {APIERR_BADPOLY, std::string (name) + " contour " + std::to_string (k + 1) + ", vertex " + std::to_string (i + 1) + BoundText ()};
        }
    }
    return {};
}

RoofInputFault Value (double value, const std::string& name, bool angle = false)
{
    // An angle only has to be finite here; for a plane roof, PlaneRoofFaces later holds it against
    // kMaxSlope.
    if (angle ? std::isfinite (value) : InBounds (value))
        return {};
    return {APIERR_BADPARS, name + (angle ? " is no number" : BoundText ())};
}

} // namespace

RoofInputFault CheckRoofInputBounds (const RoofInput& input)
{
    // The list is searched in this order at the end, so the story's level is reported before a bad
    // outline.
    std::vector<RoofInputFault> faults {
        Value (input.storyLevel, "the story's level"),
        Value (input.roof.shellBase.level, "the roof's level"),
        Value (input.roof.shellBase.thickness, "the roof's thickness"),
        CheckContours (input.outline, input.roof.roofClass == API_PolyRoofID ? "contour polygon" : "outline"),
    };
    if (input.roof.roofClass == API_PlaneRoofID) {
        const API_PlaneRoofData& plane = input.roof.u.planeRoof;
        faults.push_back (Value (plane.angle, "the slope", true));
        // The two ends of the pivot line are passed as one contour, so a bad end is reported as
        // vertex 1 or 2.
        faults.push_back (CheckContours ({{plane.baseLine[0], plane.baseLine[1]}}, "pivot line"));
    } else if (input.roof.roofClass == API_PolyRoofID) {
        const API_PolyRoofData& poly = input.roof.u.polyRoof;
        faults.push_back (CheckContours (input.pivot, "pivot polygon"));
        faults.push_back (Value (poly.overHang, "the overhang"));
        // The second condition keeps the reads inside levelData when levelNum is too large;
        // PolyRoofFaces refuses such a count.
        for (Int32 i = 0; i < poly.levelNum && i < API_MaxRoofLevels; ++i) {
            faults.push_back (Value (poly.levelData[i].levelHeight, "level " + std::to_string (i + 1) + "'s height"));
            faults.push_back (Value (poly.levelData[i].levelAngle, "level " + std::to_string (i + 1) + "'s angle", true));
        }
    }
    if (input.explicitModel.has_value ()) {
        for (size_t f = 0; f < input.explicitModel->size (); ++f) {
            for (const Contour3& contour : (*input.explicitModel)[f].contours) {
                for (const API_Coord3D& p : contour) {
                    // Returned at once, and so ahead of any fault already collected above.
                    if (!InBounds (p.x) || !InBounds (p.y) || !InBounds (p.z))
                        return {APIERR_BADPOLY, "a point of model face " + std::to_string (f + 1) + BoundText ()};
                }
            }
        }
    }
    for (const RoofInputFault& fault : faults) {
        if (fault.error != NoError)
            return fault;
    }
    return {};
}

} // namespace host::model3d
