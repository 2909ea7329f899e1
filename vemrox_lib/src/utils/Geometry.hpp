// Plane and space geometry of the support library on the host's coordinate records:
// tolerant comparisons, vector arithmetic, distances, rotations, arc centres,
// projections onto a line and angle normalisation. Pure functions: no state, no
// allocation, no host call. Lengths in the model unit, angles in radians, a positive
// angle turns counter-clockwise.
//
// The roof model has global functions of several of these names with its own
// tolerances (RoofGeometry.hpp); these are a separate set, always called qualified.
#pragma once

#include "APIdefs_Base.h"
#include "Point2.hpp"
#include "utils/Rounding.hpp"

namespace vemrox {
namespace geo {

namespace tol {

// Plan axes of two points that count as the same point (EqCoord, inclusive).
constexpr double CoordXY = 1e-4;
// Heights of two points that count as the same (3D EqCoord, inclusive).
constexpr double CoordZ = 1e-6;
// Largest cross-product component of two parallel vectors (ParallelVectors, inclusive).
constexpr double Parallel = 1e-6;
// Detour through a point that still lies on a segment (PointOnSegment, inclusive).
constexpr double OnSegment = 1e-6;
// A vector shorter than this has no angle to another (VectAngle).
constexpr double AngleLength = 1e-5;
// The cosine of VectAngle keeps this many parts: six decimals.
constexpr double CosineScale = 1e6;
// A central angle below this makes no arc (ArcGetOrigo, GetArcOrigo).
constexpr double ArcAngle = 1e-5;
// A central angle this close to pi is a half circle (ArcGetOrigo) ...
constexpr double HalfCircle = 1e-4;
// ... and this close for GetArcOrigo.
constexpr double HalfCircleTight = 1e-5;
// A segment whose ends differ by less than this in x is vertical, in y horizontal
// (ProjectPointOntoSector).
constexpr double AxisAligned = 1e-4;
// A direction vector with both components below this has no direction (ComputeFiPtr).
constexpr double Direction = 1e-5;

} // namespace tol

// ---------------------------------------------------------------- points and vectors

// Every axis differs by less than eps.
bool IsNear (const API_Coord& a, const API_Coord& b, double eps);
bool IsNear (const API_Coord3D& a, const API_Coord3D& b, double eps);

// x and y differ by at most 1e-4 each; in 3D, z by at most 1e-6.
bool EqCoord (const API_Coord* a, const API_Coord* b);
bool EqCoord (const API_Coord3D* a, const API_Coord3D* b);

API_Coord   AddVector (const API_Coord& a, const API_Coord& b);
API_Coord3D AddVector (const API_Coord3D& a, const API_Coord3D& b);
// b - a: the vector from the first argument to the second.
API_Coord   SubVector (const API_Coord& a, const API_Coord& b);
API_Coord3D SubVector (const API_Coord3D& a, const API_Coord3D& b);
// s * v.
API_Coord   MulVector (const API_Coord& v, double s);
API_Coord3D MulVector (const API_Coord3D& v, double s);

double VectLength (const API_Coord& v);
double VectLength (const API_Coord3D& v);

// v / |v|; the zero vector only when the length is exactly 0.
API_Coord   UnitVector (const API_Coord& v);
API_Coord3D UnitVector (const API_Coord3D& v);

// Dot product.
double MultiScal (const API_Coord& a, const API_Coord& b);
double MultiScal (const API_Coord3D& a, const API_Coord3D& b);

// a x b (two names for one product).
API_Coord3D MultiVect (const API_Coord3D& a, const API_Coord3D& b);
API_Coord3D CrossProd (const API_Coord3D& a, const API_Coord3D& b);

// Every component of a x b is at most 1e-6 in magnitude.
bool ParallelVectors (const API_Coord3D& a, const API_Coord3D& b);

// The angle between a and b in [0, pi], from their cosine cut toward zero to six
// decimals (angles below about 0.0014 read as 0). 0 when either is shorter than 1e-5
// or has a component that is not finite.
double VectAngle (const API_Coord& a, const API_Coord& b);
double VectAngle (const API_Coord3D& a, const API_Coord3D& b);

// Euclidean distances.
double PointDistance (const Geometry::Point2<double>& a, const Geometry::Point2<double>& b);
double PointDistance (const API_Coord& a, const API_Coord& b);
double PointDistance (const API_Coord3D& a, const API_Coord3D& b);
double PointDistance (double x1, double y1, double x2, double y2);
double PointDistance (double x1, double y1, double z1, double x2, double y2, double z2);

// p is an end (EqCoord) or lies on the segment a - b: the way through p is at most
// 1e-6 longer than the segment.
bool PointOnSegment (const API_Coord& a, const API_Coord& b, const API_Coord& p);
bool PointOnSegment (const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& p);

// ---------------------------------------------------------------- rotations

// p turned by angle about (cx, cy).
API_Coord RotatePoint (double cx, double cy, double angle, const API_Coord& p);
// p turned about the origin.
API_Coord                RotatePoint (const API_Coord& p, double angle);
Geometry::Point2<double> RotatePoint (const Geometry::Point2<double>& p, double angle);
// p turned about c.
API_Coord                RotatePoint (const API_Coord& p, const API_Coord& c, double angle);
Geometry::Point2<double> RotatePoint (const Geometry::Point2<double>& p, const API_Coord& c, double angle);

// v turned about an axis: X turns y toward z, Y turns x toward z, Z turns x toward y.
API_Coord3D RotateVector_X (const API_Coord3D& v, double angle);
API_Coord3D RotateVector_Y (const API_Coord3D& v, double angle);
API_Coord3D RotateVector_Z (const API_Coord3D& v, double angle);

// ---------------------------------------------------------------- lines, segments, arcs

// *centre = the centre of the arc from a to b with the given central angle (a positive
// angle runs counter-clockwise); the midpoint of a - b for a half circle. False and
// (0, 0) when the angle is below 1e-5 in magnitude or the centre is not finite.
bool ArcGetOrigo (const API_Coord* a, const API_Coord* b, double angle, API_Coord* centre);
// The same with a half circle recognised only within 1e-5 of pi.
bool GetArcOrigo (const API_Coord* a, const API_Coord* b, double angle, API_Coord* centre);

// Distance of (px, py) from the line through (x1, y1) and (x2, y2); from the point
// itself when the two are the same point.
double PointDistFromLine (double x1, double y1, double x2, double y2, double px, double py);
// The same, positive right of the direction (x1, y1) -> (x2, y2) and negative left.
double PointDistFromLine2 (double x1, double y1, double x2, double y2, double px, double py);

// Foot of the perpendicular from p on the line of s; it may lie outside s.
API_Coord ProjectPointOntoSector (const API_Coord& p, const API_Sector& s);

// |(c - a) x (b - a)| < eps: the three points lie on one line.
bool IsOneLine (const API_Coord& a, const API_Coord& b, const API_Coord& c, double eps);
bool IsOneLine (const Geometry::Point2<double>& a, const Geometry::Point2<double>& b,
                const Geometry::Point2<double>& c, double eps);

// s from its end to its start.
API_Sector SwapEnds (const API_Sector& s);

// The part of s under the projection of t: each end of t projected on s, kept when it
// lies within the length of s from the opposite end of s, else replaced by that end of s.
API_Sector GetMinimalProjectedSector (const API_Sector& s, const API_Sector& t);

// Direction of b - a: in [0, 2pi), or in (-pi, pi] with signedRange; 0 when both
// components are below 1e-5.
double ComputeFiPtr (const API_Coord* a, const API_Coord* b, bool signedRange);

// Brings angle into [0, 2pi).
void NormalizeRad0To2PI (double& angle);

} // namespace geo
} // namespace vemrox
