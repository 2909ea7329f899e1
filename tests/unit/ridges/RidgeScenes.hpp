// Hand-made roof planes for the ridge placement: only vertices and edge codes count.
#pragma once

#include <vector>

#include "RoofPlanes.hpp"

namespace ridgetest {

inline myRoof_T Plane (const std::vector<API_Coord3D>& points, const std::vector<short>& codes)
{
    myRoof_T plane;
    for (const API_Coord3D& p : points)
        plane.vertices.Push (p);
    for (short c : codes)
        plane.status.Push (c);
    for (size_t i = 0; i < points.size (); ++i)
        plane.edgeObjects.Push (APINULLGuid);
    return plane;
}

// Closed outline: the first point repeated, the closing code -1 last.
inline myRoof_T Outline (std::vector<API_Coord3D> points, std::vector<short> codes)
{
    points.push_back (points.front ());
    codes.push_back (-1);
    return Plane (points, codes);
}

// The example house: a gable of two planes and a hipped roof on a 10 x 6 pivot, both
// 45 degrees from level 3; the hipped roof's planes west, south, east, north.
inline GS::Array<myRoof_T> House ()
{
    GS::Array<myRoof_T> planes;
    planes.Push (Outline ({{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}}, {11, 21, 31, 141}));
    planes.Push (Outline ({{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}}, {11, 141, 31, 21}));
    planes.Push (Outline ({{20, 6, 3}, {20, 0, 3}, {23, 3, 6}}, {11, 41, 41}));
    planes.Push (Outline ({{20, 0, 3}, {30, 0, 3}, {27, 3, 6}, {23, 3, 6}}, {11, 41, 31, 41}));
    planes.Push (Outline ({{30, 0, 3}, {30, 6, 3}, {27, 3, 6}}, {11, 41, 41}));
    planes.Push (Outline ({{30, 6, 3}, {20, 6, 3}, {23, 3, 6}, {27, 3, 6}}, {11, 41, 31, 41}));
    return planes;
}

// The hipped roof of House () on the pivot (x, y)-(x + 10, y + 6).
inline void AddHipRoof (GS::Array<myRoof_T>& planes, double x, double y)
{
    planes.Push (Outline ({{x, y + 6, 3}, {x, y, 3}, {x + 3, y + 3, 6}}, {11, 41, 41}));
    planes.Push (Outline ({{x, y, 3}, {x + 10, y, 3}, {x + 7, y + 3, 6}, {x + 3, y + 3, 6}}, {11, 41, 31, 41}));
    planes.Push (Outline ({{x + 10, y, 3}, {x + 10, y + 6, 3}, {x + 7, y + 3, 6}}, {11, 41, 41}));
    planes.Push (Outline ({{x + 10, y + 6, 3}, {x, y + 6, 3}, {x + 3, y + 3, 6}, {x + 7, y + 3, 6}}, {11, 41, 31, 41}));
}

// Rows of hipped roofs: in a row they touch end to end, so the hips of neighbours meet
// at the shared corners; rows stand 2 m apart.
inline GS::Array<myRoof_T> HipGrid (int perRow, int rows)
{
    GS::Array<myRoof_T> planes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            AddHipRoof (planes, 10.0 * c, 8.0 * r);
    return planes;
}

} // namespace ridgetest
