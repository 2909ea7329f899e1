/*
 * Measures the hatches of a profile image and tells whether one is marked as core. GetBounds walks
 * the hatch records and grows one box, by the corner points through Include and by the bulges of
 * arcs through IncludeArc. The flag `any` travels along and tells whether the box holds a point
 * yet. CalculateBuildingDimensions takes width and height from that box.
 */
#include "ProfileVectorImageOperations.hpp"

#include <algorithm>
#include <cmath>

#include "ArcGeometry.hpp"

namespace {

constexpr double Pi = 3.14159265358979323846;

void Include (API_Box& box, bool& any, double x, double y)
{
    // The first point replaces the box; merging it would pull in the origin from the zero box. (3,
    // 4) and then (5, 1) give x 3 to 5 and y 1 to 4.
    if (!any) {
        box = {x, y, x, y};
        any = true;
        return;
    }
    box.xMin = std::min (box.xMin, x);
    box.yMin = std::min (box.yMin, y);
    box.xMax = std::max (box.xMax, x);
    box.yMax = std::max (box.yMax, y);
}

// Adds the extreme points of the arc's circle that the arc passes (its bulge).
void IncludeArc (API_Box& box, bool& any, const API_Coord& beg, const API_Coord& end, double angle)
{
    API_Coord centre;
    if (!Geometry::ArcGetOrigo (&beg, &end, angle, &centre))
        return;
    const double radius = std::hypot (beg.x - centre.x, beg.y - centre.y);
    const double start = std::atan2 (beg.y - centre.y, beg.x - centre.x);
    // atan2 gives a start within half a turn of zero, so these axes, two full turns each way,
    // cover sweeps of up to a full turn in both directions.
    for (int k = -8; k <= 8; ++k) {
        const double axis = k * Pi / 2.0;
        // Is the axis direction within the sweep from start over angle?
        double along = (axis - start) / angle;
        // Dividing by the signed angle serves both directions. From start 0 over Pi, the axis Pi /
        // 2 gives 0.5 and is added, while -Pi / 2 gives -0.5 and is not.
        if (angle != 0.0 && along >= 0.0 && along <= 1.0)
            Include (box, any, centre.x + radius * std::cos (axis), centre.y + radius * std::sin (axis));
    }
}

} // namespace

bool ProfileVectorImageOperations::GetBounds (const ProfileVectorImage& image, API_Box& box) const
{
    bool any = false;
    box = {0.0, 0.0, 0.0, 0.0};
    for (UInt32 r = 0; r < image.GetRecordCount (); ++r) {
        const ProfileVectorImage::Record& record = image.GetRecord (r);
        if (record.type != SyHatch)
            continue;
        const HatchObject& hatch = record.hatch;
        // Corner points are counted from 1; entry 0 is passed over, and arcs that refer to it are
        // skipped below.
        for (GS::UIndex i = 1; i < hatch.coords.GetSize (); ++i)
            Include (box, any, hatch.coords[i].x, hatch.coords[i].y);
        for (GS::UIndex a = 0; a < hatch.arcs.GetSize (); ++a) {
            const API_PolyArc& arc = hatch.arcs[a];
            if (arc.begIndex < 1 || arc.endIndex < 1 || arc.begIndex >= static_cast<Int32> (hatch.coords.GetSize ()) ||
                arc.endIndex >= static_cast<Int32> (hatch.coords.GetSize ()))
                continue;
            IncludeArc (box, any, hatch.coords[arc.begIndex], hatch.coords[arc.endIndex], arc.arcAngle);
        }
    }
    return any;
}

bool ProfileVectorImageOperations::HasCoreSkin (const ProfileVectorImage& image) const
{
    for (UInt32 r = 0; r < image.GetRecordCount (); ++r)
        if (image.GetRecord (r).type == SyHatch && image.GetRecord (r).hatch.core)
            return true;
    return false;
}

void ProfileVectorImageOperations::CalculateBuildingDimensions (const ProfileVectorImage& image, double& width, double& height) const
{
    API_Box box;
    if (!GetBounds (image, box)) {
        width = 0.0;
        height = 0.0;
        return;
    }
    width = box.xMax - box.xMin;
    height = box.yMax - box.yMin;
}
