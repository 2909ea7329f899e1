// Support-library geometry: point comparisons, vector arithmetic, angles, distances
// and rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "utils/Geometry.hpp"

namespace {

namespace geo = vemrox::geo;

// Checks the vemrox::geo functions on points and vectors against hand-worked values, mostly
// through tables of named rows. Where a function has both a plan and a 3D overload, the same row
// often feeds both, with z dropped for the plan, so the two cannot drift apart. Results that small
// whole numbers make exact are compared with EXPECT_EQ, while those that go through trigonometry
// or scaling get the kTight tolerance. Other rows sit on a limit to fix whether the limit itself
// counts. The tests share nothing but these constants.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTight = 1e-12;
constexpr double kInf = std::numeric_limits<double>::infinity ();
const double kNaN = std::nan ("");

TEST (SupportGeometryPoints, Comparisons)
{
    struct Case {
        const char* what;
        API_Coord3D a;
        API_Coord3D b;
        bool eq2D;      // EqCoord on (x, y)
        bool eq3D;
        bool near;      // IsNear 3D with eps 1e-4
    };
    // EqCoord allows 1e-4 in x and y but only 1e-6 in z, both limits included. IsNear applies one
    // eps to all three axes and excludes it, so 1e-4 in x is equal but not near, while 5e-5 in z
    // is near but not equal. A comparison with NaN is false, so a NaN point does not even equal
    // itself.
    const Case cases[] = {
        {"same point", {1, 2, 3}, {1, 2, 3}, true, true, true},
        {"x 1e-4 apart: EqCoord inclusive, IsNear strict", {0, 0, 0}, {1e-4, 0, 0}, true, true, false},
        {"y 1.1e-4 apart", {0, 0, 0}, {0, 1.1e-4, 0}, false, false, false},
        {"z 1e-6 apart", {0, 0, 0}, {0, 0, 1e-6}, true, true, true},
        {"z 2e-6 apart: only the plan matches", {0, 0, 0}, {0, 0, 2e-6}, true, false, true},
        {"z 5e-5 apart", {5, 5, 0}, {5, 5, 5e-5}, true, false, true},
        {"NaN equals nothing", {kNaN, 0, 0}, {kNaN, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        const API_Coord a2 {c.a.x, c.a.y};
        const API_Coord b2 {c.b.x, c.b.y};
        EXPECT_EQ (geo::EqCoord (&a2, &b2), c.eq2D) << c.what;
        EXPECT_EQ (geo::EqCoord (&c.a, &c.b), c.eq3D) << c.what;
        EXPECT_EQ (geo::IsNear (c.a, c.b, 1e-4), c.near) << c.what;
    }
    // The tolerance holds for each axis on its own: the points are about 0.707 apart, more than
    // 0.6, yet count as near.
    EXPECT_TRUE (geo::IsNear (API_Coord {0, 0}, API_Coord {0.5, -0.5}, 0.6));
    // A difference of exactly 0.6 is already too much.
    EXPECT_FALSE (geo::IsNear (API_Coord {0, 0}, API_Coord {0.5, -0.6}, 0.6));
}

TEST (SupportGeometryPoints, VectorArithmetic)
{
    const API_Coord3D a {1, 2, 3};
    const API_Coord3D b {4, 6, 3};
    // The order of arguments matters: the result is b - a, here (3, 4, 0), whose length 5 is
    // checked below.
    const API_Coord3D d = geo::SubVector (a, b);        // from a to b
    EXPECT_EQ (d.x, 3.0);
    EXPECT_EQ (d.y, 4.0);
    EXPECT_EQ (d.z, 0.0);
    const API_Coord d2 = geo::SubVector (API_Coord {1, 2}, API_Coord {4, 6});
    EXPECT_EQ (d2.x, 3.0);
    EXPECT_EQ (d2.y, 4.0);
    // a - 2b: 1 - 8 = -7, 2 - 12 = -10 and 3 - 6 = -3.
    const API_Coord3D s = geo::AddVector (a, geo::MulVector (b, -2.0));
    EXPECT_EQ (s.x, -7.0);
    EXPECT_EQ (s.y, -10.0);
    EXPECT_EQ (s.z, -3.0);
    EXPECT_EQ (geo::VectLength (d), 5.0);
    EXPECT_EQ (geo::VectLength (d2), 5.0);
    EXPECT_EQ (geo::MultiScal (a, b), 4.0 + 12.0 + 9.0);
    EXPECT_EQ (geo::MultiScal (API_Coord {1, 2}, API_Coord {-2, 1}), 0.0);

    const API_Coord3D x {1, 0, 0};
    const API_Coord3D y {0, 1, 0};
    // x cross y gives +z, which fixes the right-handed order of the arguments.
    const API_Coord3D z = geo::MultiVect (x, y);
    EXPECT_EQ (z.z, 1.0);
    // CrossProd and MultiVect are two names for one product. They are compared with each other
    // first, then with the terms written out, which come to (-12, 9, -2).
    const API_Coord3D w = geo::CrossProd (a, b);
    const API_Coord3D v = geo::MultiVect (a, b);
    EXPECT_EQ (w.x, v.x);
    EXPECT_EQ (w.y, v.y);
    EXPECT_EQ (w.z, v.z);
    EXPECT_EQ (w.x, 2.0 * 3.0 - 3.0 * 6.0);
    EXPECT_EQ (w.y, 3.0 * 4.0 - 1.0 * 3.0);
    EXPECT_EQ (w.z, 1.0 * 6.0 - 2.0 * 4.0);
}

TEST (SupportGeometryPoints, UnitVectorKeepsTinyDirections)
{
    struct Case {
        const char* what;
        API_Coord3D v;
        API_Coord3D unit;
    };
    // There is no lower limit on the length: 1e-9 still has a direction, and only a true zero
    // gives zero instead of a division by 0. Squaring 3e200 would pass the largest double, about
    // 1.8e308, so the components have to be scaled before the length is taken.
    const Case cases[] = {
        {"tiny but not zero", {1e-9, 0, 0}, {1, 0, 0}},
        {"zero", {0, 0, 0}, {0, 0, 0}},
        {"3-4-0", {3, -4, 0}, {0.6, -0.8, 0}},
        {"huge components do not overflow", {3e200, 4e200, 0}, {0.6, 0.8, 0}},
    };
    for (const Case& c : cases) {
        const API_Coord3D u = geo::UnitVector (c.v);
        EXPECT_NEAR (u.x, c.unit.x, kTight) << c.what;
        EXPECT_NEAR (u.y, c.unit.y, kTight) << c.what;
        EXPECT_NEAR (u.z, c.unit.z, kTight) << c.what;
        // Every row has z = 0, so dropping it leaves the expected unit vector unchanged.
        const API_Coord u2 = geo::UnitVector (API_Coord {c.v.x, c.v.y});
        EXPECT_NEAR (u2.x, c.unit.x, kTight) << c.what;
        EXPECT_NEAR (u2.y, c.unit.y, kTight) << c.what;
    }
}

TEST (SupportGeometryPoints, ParallelVectors)
{
    struct Case {
        const char* what;
        API_Coord3D a;
        API_Coord3D b;
        bool parallel;
    };
    // The components of the cross product are tested against 1e-6, limit included. (1, 0, 0) with
    // (1, 1e-6, 0) gives a z component of 1e-6 and passes; (1, 0, 2e-6) gives a y component of
    // -2e-6 and fails. A zero vector has a zero product with anything and so counts as parallel.
    const Case cases[] = {
        {"same direction", {1, 2, 3}, {2, 4, 6}, true},
        {"opposite", {1, 0, 0}, {-5, 0, 0}, true},
        {"cross component exactly 1e-6", {1, 0, 0}, {1, 1e-6, 0}, true},
        {"cross component 2e-6", {1, 0, 0}, {1, 0, 2e-6}, false},
        {"zero vector", {0, 0, 0}, {1, 1, 1}, true},
        {"perpendicular", {1, 0, 0}, {0, 1, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (geo::ParallelVectors (c.a, c.b), c.parallel) << c.what;
}

TEST (SupportGeometryPoints, VectAngle)
{
    struct Case {
        const char* what;
        API_Coord3D a;
        API_Coord3D b;
        double angle;
    };
    // The cosine is cut to six decimals toward zero before the arc cosine, so 45 degrees goes
    // through 0.707106. Vectors shorter than 1e-5 and input that is not finite give 0. The
    // overflow rows are finite and must still give a proper angle: 1e300 squared does not fit a
    // double, and (1.5e308, 1.5e308) has a length of about 2.1e308, which does not fit either.
    const Case cases[] = {
        {"right angle", {1, 0, 0}, {0, 1, 0}, kPi / 2.0},
        {"opposite", {2, 0, 0}, {-3, 0, 0}, kPi},
        {"0.001 rad: cosine 0.9999995 cut to 0.999999", {1, 0, 0}, {std::cos (0.001), std::sin (0.001), 0},
         std::acos (0.999999)},
        {"cut toward zero on the negative side too", {1, 0, 0}, {-std::cos (0.001), std::sin (0.001), 0},
         std::acos (-0.999999)},
        {"45 degrees", {1, 0, 0}, {1, 1, 0}, std::acos (0.707106)},
        {"shorter than 1e-5", {0.9e-5, 0, 0}, {0, 1, 0}, 0.0},
        {"length 1e-5 counts", {1e-5, 0, 0}, {0, 1, 0}, kPi / 2.0},
        {"zero vector", {0, 0, 0}, {0, 1, 0}, 0.0},
        {"out of space: z", {0, 0, 1}, {1, 0, 0}, kPi / 2.0},
        {"NaN", {kNaN, 0, 0}, {0, 1, 0}, 0.0},
        {"infinity", {kInf, 0, 0}, {0, 1, 0}, 0.0},
        {"infinity on both", {kInf, kInf, 0}, {kInf, 0, 0}, 0.0},
        {"products that overflow", {1e300, 1e300, 0}, {-1e300, 1e300, 0}, kPi / 2.0},
        {"lengths that overflow", {1.5e308, 1.5e308, 0}, {1e308, 0, 0}, std::acos (0.707106)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR (geo::VectAngle (c.a, c.b), c.angle, kTight) << c.what;
        // Only rows lying in the plan can be repeated in 2D; without z, (0, 0, 1) would be a zero
        // vector and give 0 instead of pi/2.
        if (c.a.z == 0.0 && c.b.z == 0.0) {
            EXPECT_NEAR (geo::VectAngle (API_Coord {c.a.x, c.a.y}, API_Coord {c.b.x, c.b.y}), c.angle, kTight) << c.what;
        }
    }
    // The cut is coarse for small angles: 0.001 rad comes back as about 0.00141421, the arc cosine
    // of 0.999999.
    EXPECT_NEAR (geo::VectAngle (API_Coord {1, 0}, API_Coord {std::cos (0.001), std::sin (0.001)}), 0.00141421, 1e-8);
}

TEST (SupportGeometryPoints, DistancesAndSegments)
{
    EXPECT_EQ (geo::PointDistance (Geometry::Point2<double> (1, 1), Geometry::Point2<double> (4, 5)), 5.0);
    EXPECT_EQ (geo::PointDistance (API_Coord {1, 1}, API_Coord {4, 5}), 5.0);
    // The differences (2, 3, 6) give 4 + 9 + 36 = 49, so the root is exactly 7.
    EXPECT_EQ (geo::PointDistance (API_Coord3D {1, 1, 1}, API_Coord3D {3, 4, 7}), 7.0);
    EXPECT_EQ (geo::PointDistance (1, 1, 4, 5), 5.0);
    EXPECT_EQ (geo::PointDistance (1, 1, 1, 3, 4, 7), 7.0);

    // A point is on the segment if the detour through it is tiny or if it matches an end. At
    // 0.0005 off the middle each half grows by about 1.25e-7, a detour of 2.5e-7, and that is
    // accepted; 2.25e-6 is not. The point (2.00009, 0.00009, 0) has a detour of about 2.2e-4 and
    // gets in only because it matches the end.
    struct Case {
        const char* what;
        API_Coord3D p;
        bool on;
    };
    // The segment (0,0,0) - (2,0,0).
    const Case cases[] = {
        {"middle", {1, 0, 0}, true},
        {"1 cm off", {1, 0.01, 0}, false},
        {"beyond the end on the line", {2.5, 0, 0}, false},
        {"at an end", {2, 0, 0}, true},
        {"within 1e-4 of an end", {2.00009, 0.00009, 0}, true},
        {"0.5 mm off the middle", {1, 0.0005, 0}, true},   // detour 2.5e-7
        {"1.5 mm off the middle", {1, 0.0015, 0}, false},  // detour 2.25e-6
    };
    const API_Coord3D a {0, 0, 0};
    const API_Coord3D b {2, 0, 0};
    for (const Case& c : cases) {
        EXPECT_EQ (geo::PointOnSegment (a, b, c.p), c.on) << c.what;
        EXPECT_EQ (geo::PointOnSegment (API_Coord {a.x, a.y}, API_Coord {b.x, b.y}, API_Coord {c.p.x, c.p.y}), c.on)
            << c.what;
    }
    // In 3D the end matches only within 1e-6 in height.
    EXPECT_TRUE (geo::PointOnSegment (a, b, API_Coord3D {2, 0, 1e-6}));
    // Here the end does not match in height, and the detour of about 0.01 is far too long.
    EXPECT_FALSE (geo::PointOnSegment (a, b, API_Coord3D {2, 0, 0.01}));
}

TEST (SupportGeometryPoints, Rotations)
{
    struct Case {
        const char* what;
        API_Coord p;
        API_Coord c;
        double angle;
        API_Coord turned;
    };
    // Positive angles turn counter-clockwise. About (1, 1), the point (3, 1) has the offset (2,
    // 0), which a half turn makes (-2, 0), so it lands on (-1, 1).
    const Case cases[] = {
        {"quarter turn about the origin", {1, 0}, {0, 0}, kPi / 2.0, {0, 1}},
        {"negative angle turns clockwise", {1, 0}, {0, 0}, -kPi / 2.0, {0, -1}},
        {"half turn about (1, 1)", {3, 1}, {1, 1}, kPi, {-1, 1}},
        {"quarter turn about (2, 3)", {3, 3}, {2, 3}, kPi / 2.0, {2, 4}},
    };
    for (const Case& c : cases) {
        // The overloads take their arguments in different orders: this one wants the centre's x
        // and y, the angle and then the point, the next one the point, the centre and the angle.
        const API_Coord r1 = geo::RotatePoint (c.c.x, c.c.y, c.angle, c.p);
        const API_Coord r2 = geo::RotatePoint (c.p, c.c, c.angle);
        const Geometry::Point2<double> r3 = geo::RotatePoint (Geometry::Point2<double> (c.p.x, c.p.y), c.c, c.angle);
        EXPECT_NEAR (r1.x, c.turned.x, kTight) << c.what;
        EXPECT_NEAR (r1.y, c.turned.y, kTight) << c.what;
        EXPECT_NEAR (r2.x, c.turned.x, kTight) << c.what;
        EXPECT_NEAR (r2.y, c.turned.y, kTight) << c.what;
        EXPECT_NEAR (r3.GetX (), c.turned.x, kTight) << c.what;
        EXPECT_NEAR (r3.GetY (), c.turned.y, kTight) << c.what;
        // The overloads without a centre turn about the origin, so only rows centred there apply.
        if (c.c.x == 0.0 && c.c.y == 0.0) {
            const API_Coord r4 = geo::RotatePoint (c.p, c.angle);
            const Geometry::Point2<double> r5 = geo::RotatePoint (Geometry::Point2<double> (c.p.x, c.p.y), c.angle);
            EXPECT_NEAR (r4.x, c.turned.x, kTight) << c.what;
            EXPECT_NEAR (r4.y, c.turned.y, kTight) << c.what;
            EXPECT_NEAR (r5.GetX (), c.turned.x, kTight) << c.what;
            EXPECT_NEAR (r5.GetY (), c.turned.y, kTight) << c.what;
        }
    }

    struct AxisCase {
        const char* what;
        API_Coord3D (*turn) (const API_Coord3D&, double);
        API_Coord3D v;
        API_Coord3D turned;     // by a quarter turn
    };
    // The 5 marks the component along the axis, which must not change. X and Z turn in the
    // right-handed sense, but Y takes x to z and z to -x, the opposite sense, so a caller
    // combining axes has to mind its sign.
    const AxisCase axes[] = {
        {"X turns y to z", geo::RotateVector_X, {5, 1, 0}, {5, 0, 1}},
        {"X turns z to -y", geo::RotateVector_X, {5, 0, 1}, {5, -1, 0}},
        {"Y turns x to z", geo::RotateVector_Y, {1, 5, 0}, {0, 5, 1}},
        {"Y turns z to -x", geo::RotateVector_Y, {0, 5, 1}, {-1, 5, 0}},
        {"Z turns x to y", geo::RotateVector_Z, {1, 0, 5}, {0, 1, 5}},
        {"Z turns y to -x", geo::RotateVector_Z, {0, 1, 5}, {-1, 0, 5}},
    };
    for (const AxisCase& c : axes) {
        const API_Coord3D r = c.turn (c.v, kPi / 2.0);
        EXPECT_NEAR (r.x, c.turned.x, kTight) << c.what;
        EXPECT_NEAR (r.y, c.turned.y, kTight) << c.what;
        EXPECT_NEAR (r.z, c.turned.z, kTight) << c.what;
    }
}

} // namespace
