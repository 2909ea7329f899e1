/*
 * Plane and space geometry on the host's coordinate types: comparisons, vector arithmetic, angles,
 * rotations, lines and arc centres. The public functions are mostly thin overloads over a few
 * private helpers, so a change in Angle, Rotate, ArcCentre or LineSide reaches several of them.
 * Angles are in radians. Nothing is shared between calls, and degenerate input such as a zero
 * vector or a line of two equal points is mostly answered with a fixed fallback value instead of a
 * division by zero.
 */
#include "utils/Geometry.hpp"

#include <cmath>
#include <cstdint>

namespace vemrox {
namespace geo {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;
// This is 1 / TwoPi written out; the two must stay in step, since NormalizeRad0To2PI counts whole
// turns with one and subtracts them with the other.
constexpr double InvTwoPi = 0.15915494309189535;

// Having these helpers for both vector types lets the Angle template serve 2D and 3D alike.
bool IsFinite (const API_Coord& v) { return std::isfinite (v.x) && std::isfinite (v.y); }
bool IsFinite (const API_Coord3D& v) { return std::isfinite (v.x) && std::isfinite (v.y) && std::isfinite (v.z); }

double MaxAbs (const API_Coord& v) { return std::fmax (std::fabs (v.x), std::fabs (v.y)); }
double MaxAbs (const API_Coord3D& v) { return std::fmax (std::fabs (v.x), std::fmax (std::fabs (v.y), std::fabs (v.z))); }

// acos of the cosine cut toward zero to six decimals; 0 for lengths below 1e-5.
template <typename Vector>
double Angle (const Vector& a, const Vector& b)
{
    if (!IsFinite (a) || !IsFinite (b))
        return 0.0;
    const double lengthA = VectLength (a);
    const double lengthB = VectLength (b);
    if (lengthA < tol::AngleLength || lengthB < tol::AngleLength)
        return 0.0;
    double c = MultiScal (a, b) / (lengthA * lengthB);
    // With a = b = (1e200, 0) the dot product and the length product are both infinite and their
    // quotient is NaN; scaled to (1, 0) each, the cosine comes out as 1. MaxAbs cannot be 0 here,
    // because the length test above has already passed.
    if (!std::isfinite (c)) {
        // Huge components overflow the products; the cosine does not depend on scale.
        const Vector sa = MulVector (a, 1.0 / MaxAbs (a));
        const Vector sb = MulVector (b, 1.0 / MaxAbs (b));
        c = MultiScal (sa, sb) / (VectLength (sa) * VectLength (sb));
    }
    // Guards the integer cast below; a true cosine is never this far out.
    if (!(std::fabs (c) <= 2.0))
        return 0.0;
    // The cut also absorbs rounding: 1.0000000000000002 becomes exactly 1, which acos accepts,
    // while 0.70710678 becomes 0.707106. Angles that differ only beyond the sixth decimal of the
    // cosine therefore come out equal.
    const double cut = static_cast<std::int32_t> (c * tol::CosineScale) / tol::CosineScale;
    if (cut < -1.0 || cut > 1.0)
        return 0.0;
    return std::acos (cut);
}

// Turns counterclockwise for a positive angle: (1, 0) about the origin by a quarter turn gives (0,
// 1). Both offsets are taken before x is overwritten, because y needs the old x as well.
void Rotate (double cx, double cy, double angle, double& x, double& y)
{
    const double co = std::cos (angle);
    const double si = std::sin (angle);
    const double dx = x - cx;
    const double dy = y - cy;
    x = cx + co * dx - si * dy;
    y = cy + si * dx + co * dy;
}

// The centre lies on the chord's perpendicular bisector, half the chord divided by tan (angle / 2)
// away from the midpoint. For a = (1, 0), b = (0, 1) and a quarter turn the midpoint is (0.5,
// 0.5), t is 1 and the centre is (0, 0); a negative quarter turn puts it at (1, 1). The result
// must not share storage with a or b, as it is zeroed before they are read.
bool ArcCentre (const API_Coord* a, const API_Coord* b, double angle, double halfCircle, API_Coord* centre)
{
    *centre = {0.0, 0.0};
    // A NaN angle would pass for a half circle below.
    if (!std::isfinite (angle) || std::fabs (angle) < tol::ArcAngle)
        return false;
    const API_Coord m {(a->x + b->x) / 2.0, (a->y + b->y) / 2.0};
    API_Coord c = m;
    // Near a half circle the tangent grows without bound and the offset shrinks to nothing, so the
    // midpoint itself serves as the centre.
    if (std::fabs (std::fabs (angle) - Pi) >= halfCircle) {
        const double t = std::tan (angle / 2.0);
        c = {m.x - (b->y - a->y) / (2.0 * t), m.y + (b->x - a->x) / (2.0 * t)};
    }
    // A NaN point would otherwise come back as a found centre.
    if (!IsFinite (c))
        return false;
    *centre = c;
    return true;
}

// Signed numerator of the distance from a line; the caller divides by the length.
double LineSide (double x1, double y1, double x2, double y2, double px, double py)
{
    // The sign tells the side: for the line from (0, 0) to (4, 0) the point (2, 3) gives -12, so
    // points to the left of the direction are negative.
    return px * (y2 - y1) - py * (x2 - x1) + y1 * x2 - x1 * y2;
}

} // namespace

// ---------------------------------------------------------------- points and vectors

bool IsNear (const API_Coord& a, const API_Coord& b, double eps)
{
    // The comparison is strict, so an eps of 0 matches nothing, not even equal points; EqCoord
    // below includes its tolerance.
    return std::fabs (a.x - b.x) < eps && std::fabs (a.y - b.y) < eps;
}

bool IsNear (const API_Coord3D& a, const API_Coord3D& b, double eps)
{
    return std::fabs (a.x - b.x) < eps && std::fabs (a.y - b.y) < eps && std::fabs (a.z - b.z) < eps;
}

bool EqCoord (const API_Coord* a, const API_Coord* b)
{
    return std::fabs (a->x - b->x) <= tol::CoordXY && std::fabs (a->y - b->y) <= tol::CoordXY;
}

bool EqCoord (const API_Coord3D* a, const API_Coord3D* b)
{
    return std::fabs (a->x - b->x) <= tol::CoordXY && std::fabs (a->y - b->y) <= tol::CoordXY &&
           std::fabs (a->z - b->z) <= tol::CoordZ;
}

API_Coord AddVector (const API_Coord& a, const API_Coord& b) { return {a.x + b.x, a.y + b.y}; }
API_Coord3D AddVector (const API_Coord3D& a, const API_Coord3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// The order is second minus first, the vector leading from a to b: (1, 1) and (4, 5) give (3, 4).
// Swapping the arguments reverses the result.
API_Coord SubVector (const API_Coord& a, const API_Coord& b) { return {b.x - a.x, b.y - a.y}; }
API_Coord3D SubVector (const API_Coord3D& a, const API_Coord3D& b) { return {b.x - a.x, b.y - a.y, b.z - a.z}; }
API_Coord MulVector (const API_Coord& v, double s) { return {s * v.x, s * v.y}; }
API_Coord3D MulVector (const API_Coord3D& v, double s) { return {s * v.x, s * v.y, s * v.z}; }

double VectLength (const API_Coord& v) { return std::hypot (v.x, v.y); }
double VectLength (const API_Coord3D& v) { return std::hypot (v.x, v.y, v.z); }

API_Coord UnitVector (const API_Coord& v)
{
    const double len = VectLength (v);
    // Only a length of exactly 0 is caught; a very short vector is still scaled up to length 1.
    if (len == 0.0)
        return {0.0, 0.0};
    return {v.x / len, v.y / len};
}

API_Coord3D UnitVector (const API_Coord3D& v)
{
    const double len = VectLength (v);
    if (len == 0.0)
        return {0.0, 0.0, 0.0};
    return {v.x / len, v.y / len, v.z / len};
}

double MultiScal (const API_Coord& a, const API_Coord& b) { return a.x * b.x + a.y * b.y; }
double MultiScal (const API_Coord3D& a, const API_Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

API_Coord3D MultiVect (const API_Coord3D& a, const API_Coord3D& b)
{
    // The order of the arguments sets the sign: x cross y gives +z, y cross x gives -z.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

API_Coord3D CrossProd (const API_Coord3D& a, const API_Coord3D& b) { return MultiVect (a, b); }

bool ParallelVectors (const API_Coord3D& a, const API_Coord3D& b)
{
    // The cross product is not divided by the lengths, so the tolerance is absolute and long
    // vectors are judged more strictly than short ones. Opposite directions count as parallel, and
    // so does a zero vector with any finite one.
    const API_Coord3D n = MultiVect (a, b);
    return std::fabs (n.x) <= tol::Parallel && std::fabs (n.y) <= tol::Parallel && std::fabs (n.z) <= tol::Parallel;
}

double VectAngle (const API_Coord& a, const API_Coord& b) { return Angle (a, b); }
double VectAngle (const API_Coord3D& a, const API_Coord3D& b) { return Angle (a, b); }

double PointDistance (const Geometry::Point2<double>& a, const Geometry::Point2<double>& b)
{
    return std::hypot (b.GetX () - a.GetX (), b.GetY () - a.GetY ());
}

double PointDistance (const API_Coord& a, const API_Coord& b) { return std::hypot (b.x - a.x, b.y - a.y); }

double PointDistance (const API_Coord3D& a, const API_Coord3D& b)
{
    return std::hypot (b.x - a.x, b.y - a.y, b.z - a.z);
}

double PointDistance (double x1, double y1, double x2, double y2) { return std::hypot (x2 - x1, y2 - y1); }

double PointDistance (double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::hypot (x2 - x1, y2 - y1, z2 - z1);
}

bool PointOnSegment (const API_Coord& a, const API_Coord& b, const API_Coord& p)
{
    if (EqCoord (&p, &a) || EqCoord (&p, &b))
        return true;
    // Going from a to b by way of p is longer than the direct way unless p lies between them: for
    // (0, 0), (4, 0) and p = (2, 1.5) it is 2.5 + 2.5 - 4 = 1 longer. Near the middle this excess
    // grows with the square of the sideways offset, so an offset larger than the tolerance itself
    // can still pass.
    return std::fabs (PointDistance (a, p) + PointDistance (p, b) - PointDistance (a, b)) <= tol::OnSegment;
}

bool PointOnSegment (const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& p)
{
    if (EqCoord (&p, &a) || EqCoord (&p, &b))
        return true;
    return std::fabs (PointDistance (a, p) + PointDistance (p, b) - PointDistance (a, b)) <= tol::OnSegment;
}

// ---------------------------------------------------------------- rotations

API_Coord RotatePoint (double cx, double cy, double angle, const API_Coord& p)
{
    API_Coord r = p;
    Rotate (cx, cy, angle, r.x, r.y);
    return r;
}

API_Coord RotatePoint (const API_Coord& p, double angle) { return RotatePoint (0.0, 0.0, angle, p); }

Geometry::Point2<double> RotatePoint (const Geometry::Point2<double>& p, double angle)
{
    return RotatePoint (p, API_Coord {0.0, 0.0}, angle);
}

API_Coord RotatePoint (const API_Coord& p, const API_Coord& c, double angle) { return RotatePoint (c.x, c.y, angle, p); }

Geometry::Point2<double> RotatePoint (const Geometry::Point2<double>& p, const API_Coord& c, double angle)
{
    double x = p.GetX ();
    double y = p.GetY ();
    Rotate (c.x, c.y, angle, x, y);
    return {x, y};
}

API_Coord3D RotateVector_X (const API_Coord3D& v, double angle)
{
    const double co = std::cos (angle);
    const double si = std::sin (angle);
    return {v.x, co * v.y - si * v.z, si * v.y + co * v.z};
}

API_Coord3D RotateVector_Y (const API_Coord3D& v, double angle)
{
    const double co = std::cos (angle);
    const double si = std::sin (angle);
    // A quarter turn takes (1, 0, 0) to (0, 0, 1). This is the opposite sense to the right-hand
    // rule that the X and Z versions follow, so mind the angle's sign when combining them.
    return {co * v.x - si * v.z, v.y, si * v.x + co * v.z};
}

API_Coord3D RotateVector_Z (const API_Coord3D& v, double angle)
{
    const double co = std::cos (angle);
    const double si = std::sin (angle);
    return {co * v.x - si * v.y, si * v.x + co * v.y, v.z};
}

// ---------------------------------------------------------------- lines, segments, arcs

bool ArcGetOrigo (const API_Coord* a, const API_Coord* b, double angle, API_Coord* centre)
{
    return ArcCentre (a, b, angle, tol::HalfCircle, centre);
}

bool GetArcOrigo (const API_Coord* a, const API_Coord* b, double angle, API_Coord* centre)
{
    // Differs from ArcGetOrigo only in the tolerance within which an angle counts as a half
    // circle.
    return ArcCentre (a, b, angle, tol::HalfCircleTight, centre);
}

double PointDistFromLine (double x1, double y1, double x2, double y2, double px, double py)
{
    const double len = PointDistance (x1, y1, x2, y2);
    // Two equal points span no line; 0 / 0 would be NaN.
    if (len == 0.0)
        return PointDistance (x1, y1, px, py);
    return std::fabs (LineSide (x1, y1, x2, y2, px, py)) / len;
}

double PointDistFromLine2 (double x1, double y1, double x2, double y2, double px, double py)
{
    const double len = PointDistance (x1, y1, x2, y2);
    if (len == 0.0)
        return PointDistance (x1, y1, px, py);
    // Keeps the sign of LineSide: for the line (0, 0) to (4, 0) the point (2, 3) gives -12 / 4 =
    // -3, where PointDistFromLine gives 3. For two equal points the distance is unsigned.
    return LineSide (x1, y1, x2, y2, px, py) / len;
}

API_Coord ProjectPointOntoSector (const API_Coord& p, const API_Sector& s)
{
    const double x1 = s.c1.x;
    const double y1 = s.c1.y;
    const double x2 = s.c2.x;
    const double y2 = s.c2.y;
    // This test must come before the slope is computed, since a vertical line would divide by
    // zero. A sector whose ends coincide takes this branch too.
    if (std::fabs (x2 - x1) < tol::AxisAligned)
        return {x1, p.y};
    if (std::fabs (y2 - y1) < tol::AxisAligned)
        return {p.x, y2};
    // Foot of the perpendicular on y = m * x + k. For the sector (0, 0) to (2, 2) and p = (2, 0),
    // m is 1, k is 0 and d is 2, which gives (1, 1). The line is not limited to the sector, so the
    // foot may lie beyond its ends.
    const double m = (y2 - y1) / (x2 - x1);
    const double k = y1 - x1 * m;
    const double d = 1.0 + m * m;
    return {(p.x + m * (p.y - k)) / d, (k + m * p.x + m * m * p.y) / d};
}

bool IsOneLine (const API_Coord& a, const API_Coord& b, const API_Coord& c, double eps)
{
    // This is twice the area of the triangle, not a distance: (0, 0), (4, 0) and (2, 1) give 4.
    // The same eps is therefore stricter for points far apart.
    return std::fabs ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) < eps;
}

bool IsOneLine (const Geometry::Point2<double>& a, const Geometry::Point2<double>& b,
                const Geometry::Point2<double>& c, double eps)
{
    return IsOneLine (API_Coord {a.GetX (), a.GetY ()}, API_Coord {b.GetX (), b.GetY ()},
                      API_Coord {c.GetX (), c.GetY ()}, eps);
}

API_Sector SwapEnds (const API_Sector& s) { return {s.c2, s.c1}; }

// Moves each end of s to the projection of the matching end of t when that lies nearer to the
// opposite end of s than the length of s. With s from (0, 0) to (10, 0) and t from (2, 1) to (6,
// 1) the result runs from (2, 0) to (6, 0). Ends are paired by position, so a reversed t gives (6,
// 0) to (2, 0).
API_Sector GetMinimalProjectedSector (const API_Sector& s, const API_Sector& t)
{
    const double length = PointDistance (s.c1, s.c2);
    API_Sector r = s;
    const API_Coord p1 = ProjectPointOntoSector (t.c1, s);
    if (PointDistance (s.c2, p1) < length)
        r.c1 = p1;
    const API_Coord p2 = ProjectPointOntoSector (t.c2, s);
    // Measured from the original s.c1, not from the end just moved in r, so the two tests do not
    // influence each other.
    if (PointDistance (s.c1, p2) < length)
        r.c2 = p2;
    return r;
}

double ComputeFiPtr (const API_Coord* a, const API_Coord* b, bool signedRange)
{
    const double dx = b->x - a->x;
    const double dy = b->y - a->y;
    if (std::fabs (dx) < tol::Direction && std::fabs (dy) < tol::Direction)
        return 0.0;
    double fi = std::atan2 (dy, dx);
    // For a direction straight down atan2 gives -pi/2, which stays as it is in the signed range
    // and becomes 3pi/2 otherwise.
    if (fi < 0.0 && !signedRange) {
        fi += TwoPi;
        // A direction a hair below 0 rounds up to 2pi, outside the range.
        if (fi >= TwoPi)
            fi = 0.0;
    }
    return fi;
}

void NormalizeRad0To2PI (double& angle)
{
    // The floor counts whole turns, downward for negative angles: -pi/2 is -0.25 turns, floor
    // gives -1, and adding one turn yields 3pi/2. For 5pi the 2.5 turns floor to 2 and pi remains.
    angle = angle - TwoPi * std::floor (angle * InvTwoPi);
    // The product can round across a whole turn: a hair below 0 gives 2pi, a hair
    // below 2pi gives a negative hair.
    if (angle >= TwoPi)
        angle -= TwoPi;
    else if (angle < 0.0)
        angle += TwoPi;
}

} // namespace geo
} // namespace vemrox
