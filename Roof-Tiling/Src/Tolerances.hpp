// Tolerances of the roof model and the comparisons built on them.
//
// Each bound has one job; they are not interchangeable, and the edge codes of
// the roof model depend on them. Lengths are in metres, angles in radians
// unless the name says degrees. Compare through the functions below rather than
// writing a literal bound in the code.
#pragma once

#include <cmath>

#include "APIdefs_Base.h"

namespace RoofTol {

// Two reals are the same number (EqD's default, RV_Vector3D ==, RV_Plane::EqSurf).
constexpr double Real = 1e-5;

// A vector shorter than this has no direction (UnitVector, VectAngle, ComputeFiPtr).
constexpr double NullVector = 1e-5;

// A normal with |z| below this belongs to a vertical plane, which has no upper side.
constexpr double VerticalNormalZ = 1e-5;

// A component of the chosen axis below this cannot be scaled to 1 (SetVectorUp).
constexpr double ScaleAxis = 1e-5;

// Detour allowed through a point that lies on a plan segment (InBetween).
constexpr double OnSegment = 1e-5;

// Two 3D vertices are the same vertex, per axis (EquPoint, EquVector, edge relations).
constexpr double Point3D = 0.01;

// A vector shorter than this is too short to give a reliable direction (MakeUnit,
// GetPlaneAngle, EdgesIntersect); also the dead zone of a component in GetTwist.
constexpr double ShortVector = 0.01;

// Vertices of the planes closer than this (3D distance) are one node: the node
// sharing of the polygon checker. As short as a null edge, and measured as a
// distance so that it does not depend on which way the house faces.
constexpr double SharedNode = 0.01;

// The least area (m², in the plane) of a roof plane's contour: below it the contour has no
// order, and a face that small is a point at the edge analysis's resolution.
constexpr double MinPlaneArea = 1e-4;

// A face smaller than a plane (MinPlaneArea) that rises from its lowest corner, with its
// corners within this of each other (3D distance), is one node as a whole: the face of a
// bump a centimetre or two across. Left out, it would leave a hole among its neighbours.
constexpr double SmallFaceSpan = 2.0 * SharedNode;

// Two heights are one level within this (metres): rounding. The ends of an eave or a ridge,
// the corners of a loop at a plane's eaves.
constexpr double LevelRounding = 1e-9;

// Two plan points are the same point, per axis (EquPoint2D).
constexpr double Point2D = 0.001;

// Plan sections: same end points per axis, same direction of travel (CompareSections).
constexpr double Section = 0.001;

// Arc of a chord: central angles and chord halves below this give no centre; a
// central angle this close to pi is a half circle (MyArcGetOrigo).
constexpr double Arc = 0.001;

// A plan vector longer than this can be made unit (UnitVector2D).
constexpr double UnitVector2D = 1e-12;

// Two directions are the same (or opposite) within 0.01 degree (GetPlaneAngle,
// IsPointOnEdge). The value is 0.01 degree in radians.
constexpr double AngleRad = 0.00017453292519943296;

// A shared edge within this of its two planes' common line runs along that line, its ends
// moved off it by the node sharing: the side it runs tells a hip from a valley
// (GetPlaneAngle). 10 degrees in radians.
constexpr double CommonLineRad = 0.17453292519943295;

// The same 0.01 degree, for angles measured in degrees (EdgesCoincident).
constexpr double AngleDeg = 0.01;

// Edges crossing: the closest points of the two lines are closer than this.
constexpr double CrossGap = 0.01;

// Edges crossing: below this the lines are too near parallel (or too short) to
// cross. It bounds |d21|^2 |d43|^2 - (d21.d43)^2, a product of squared lengths.
constexpr double CrossDenominator = 0.01;

// Edges crossing: a crossing this close to an end, as a fraction of the edge's
// length, is a shared corner rather than a crossing.
constexpr double CrossEndFraction = 0.01;

// No plan coordinate or length of the host's model lies beyond this (m): whatever the
// add-on writes into an element must stay within it.
constexpr double MaxCoordinate = 1e7;

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;
constexpr double DegPerRad = 57.29577951308232;

} // namespace RoofTol

// abs(a - b) <= 1e-5: the one non-strict comparison.
inline bool EqD (double a, double b)
{
    return std::fabs (a - b) <= RoofTol::Real;
}

// abs(a - b) < eps.
inline bool EqD (double a, double b, double eps)
{
    return std::fabs (a - b) < eps;
}

// a clearly below b, or (orEqual) a equal to b within eps.
inline bool LessD (double a, double b, double eps, bool orEqual)
{
    const double d = a - b;
    if (d < -eps)
        return true;
    return orEqual && std::fabs (d) < eps;
}

// a clearly above b, or (orEqual) a equal to b within eps.
inline bool BiggD (double a, double b, double eps, bool orEqual)
{
    const double d = a - b;
    if (d > eps)
        return true;
    return orEqual && std::fabs (d) < eps;
}

// abs(a - b) below dist, or equal to dist within eps.
inline bool IsNearD (double a, double b, double dist, double eps)
{
    const double t = std::fabs (a - b) - dist;
    return t < -eps || std::fabs (t) < eps;
}

// Same 3D vertex: every axis within 0.01 (strict).
inline bool EquPoint (API_Coord3D p, API_Coord3D q)
{
    return EqD (p.x, q.x, RoofTol::Point3D) && EqD (p.y, q.y, RoofTol::Point3D) && EqD (p.z, q.z, RoofTol::Point3D);
}

// Same plan point: both axes within 0.001 (strict).
inline bool EquPoint2D (API_Coord p, API_Coord q)
{
    return EqD (p.x, q.x, RoofTol::Point2D) && EqD (p.y, q.y, RoofTol::Point2D);
}

// 1 when u and v agree on every axis within 0.01, -1 when they are opposite, else 0.
inline int EquVector (API_Coord3D u, API_Coord3D v)
{
    if (EquPoint (u, v))
        return 1;
    if (EqD (u.x, -v.x, RoofTol::Point3D) && EqD (u.y, -v.y, RoofTol::Point3D) && EqD (u.z, -v.z, RoofTol::Point3D))
        return -1;
    return 0;
}
