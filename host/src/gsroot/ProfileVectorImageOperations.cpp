// Bounds, core and size of a profile's drawing.
#include "ProfileVectorImageOperations.hpp"

#include <algorithm>
#include <cmath>

#include "ArcGeometry.hpp"

namespace {

void Include (API_Box& box, bool& any, double x, double y)
{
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

// The points of the arc's circle at 0, 90, 180 and 270 degrees that the arc passes.
void IncludeBulges (API_Box& box, bool& any, const API_Coord& beg, const API_Coord& end, double angle)
{
    API_Coord centre;
    if (!Geometry::ArcGetOrigo (&beg, &end, angle, &centre))
        return;
    const double radius = std::hypot (beg.x - centre.x, beg.y - centre.y);
    const double start = std::atan2 (beg.y - centre.y, beg.x - centre.x);
    const double turn = 2.0 * M_PI;
    for (int k = 0; k < 4; ++k) {
        const double direction = k * 0.5 * M_PI;
        double along = std::fmod (angle > 0.0 ? direction - start : start - direction, turn);
        if (along < 0.0)
            along += turn;
        if (along <= std::fabs (angle))
            Include (box, any, centre.x + radius * std::cos (direction), centre.y + radius * std::sin (direction));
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
        const Int32 n = hatch.GetCoordCount ();
        for (Int32 i = 1; i <= n; ++i)
            Include (box, any, hatch.coords[static_cast<GS::UIndex> (i)].x, hatch.coords[static_cast<GS::UIndex> (i)].y);
        for (GS::UIndex a = 0; a < hatch.arcs.GetSize (); ++a) {
            const API_PolyArc& arc = hatch.arcs[a];
            if (arc.begIndex < 1 || arc.begIndex > n || arc.endIndex < 1 || arc.endIndex > n)
                continue;
            IncludeBulges (box, any, hatch.coords[static_cast<GS::UIndex> (arc.begIndex)],
                           hatch.coords[static_cast<GS::UIndex> (arc.endIndex)], arc.arcAngle);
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
