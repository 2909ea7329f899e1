// Support-library geometry: arc centres, distances from lines, projections onto a
// segment, collinearity, directions and angle normalisation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "utils/Geometry.hpp"

namespace {

namespace geo = vemrox::geo;

// Feeds tables of named cases to the vemrox::geo line, arc and angle functions and compares the
// results with values worked out by hand. Every test declares its own local Case type, loops over
// its rows and streams the row's name into the failure message, so a failure points at one row.
// Many rows sit just on either side of a tolerance and fix which side counts as inside. The tests
// share only the constants below, so they can run in any order.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTight = 1e-12;
// std::nan is not a constexpr function, so this constant is plain const and is set at run time.
const double kNaN = std::nan ("");

TEST (SupportGeometryLines, ArcCentres)
{
    struct Case {
        const char* what;
        API_Coord a;
        API_Coord b;
        double angle;
        bool found;         // ArcGetOrigo
        API_Coord centre;
        bool tightFound;    // GetArcOrigo
        API_Coord tightCentre;
    };
    // GetArcOrigo still computes a centre here, while ArcGetOrigo already answers with the chord's
    // midpoint (0, 0).
    const double nearHalf = kPi - 5e-5;     // a half circle only for the looser test
    // The centre lies half a chord divided by tan (angle / 2) away from the chord. The chord is 2
    // long, so a quarter arc gives 1 / tan (pi/4) = 1, and nearHalf gives 1 / t, about 2.5e-5.
    const double t = std::tan (nearHalf / 2.0);
    // With both ends on the x axis the centre is always at x = 0, and the sign of the angle
    // decides whether it lies above or below the chord. Refused rows expect (0, 0), not an
    // untouched output.
    const Case cases[] = {
        {"quarter arc counter-clockwise", {-1, 0}, {1, 0}, kPi / 2.0, true, {0, 1}, true, {0, 1}},
        {"quarter arc clockwise", {-1, 0}, {1, 0}, -kPi / 2.0, true, {0, -1}, true, {0, -1}},
        {"half circle", {-1, 0}, {1, 0}, kPi, true, {0, 0}, true, {0, 0}},
        {"5e-5 short of a half circle", {-1, 0}, {1, 0}, nearHalf, true, {0, 0}, true, {0, 1.0 / t}},
        {"no angle", {-1, 0}, {1, 0}, 0.0, false, {0, 0}, false, {0, 0}},
        {"angle below 1e-5", {-1, 0}, {1, 0}, -0.9e-5, false, {0, 0}, false, {0, 0}},
        {"NaN angle", {-1, 0}, {1, 0}, kNaN, false, {0, 0}, false, {0, 0}},
        {"NaN point", {kNaN, 0}, {1, 0}, kPi / 2.0, false, {0, 0}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        // Starts away from every expected centre, so a refused row passes only if the function
        // itself writes (0, 0).
        API_Coord centre {7, 7};
        EXPECT_EQ (geo::ArcGetOrigo (&c.a, &c.b, c.angle, &centre), c.found) << c.what;
        EXPECT_NEAR (centre.x, c.centre.x, kTight) << c.what;
        EXPECT_NEAR (centre.y, c.centre.y, kTight) << c.what;
        // Set again because the first call has overwritten it; otherwise GetArcOrigo could leave
        // the centre alone and still pass.
        centre = {7, 7};
        EXPECT_EQ (geo::GetArcOrigo (&c.a, &c.b, c.angle, &centre), c.tightFound) << c.what;
        EXPECT_NEAR (centre.x, c.tightCentre.x, kTight) << c.what;
        EXPECT_NEAR (centre.y, c.tightCentre.y, kTight) << c.what;
    }

    // Off the origin: the centre is as far from both ends, and on the left of a -> b
    // for a counter-clockwise arc.
    const API_Coord a {3, 1};
    const API_Coord b {5, 4};
    API_Coord centre {};
    // An ASSERT, because the checks below mean nothing without a centre.
    ASSERT_TRUE (geo::ArcGetOrigo (&a, &b, 1.0, &centre));
    EXPECT_NEAR (geo::PointDistance (centre, a), geo::PointDistance (centre, b), 1e-12);
    // Negative means left of a -> b, the same sign rule as in the DistanceFromLine table.
    EXPECT_LT (geo::PointDistFromLine2 (a.x, a.y, b.x, b.y, centre.x, centre.y), 0.0);
    // The chord seen from the centre spans the angle.
    EXPECT_NEAR (geo::VectAngle (geo::SubVector (centre, a), geo::SubVector (centre, b)), 1.0, 1e-6);
}

TEST (SupportGeometryLines, DistanceFromLine)
{
    struct Case {
        const char* what;
        double x1, y1, x2, y2, px, py;
        double signedDistance;      // PointDistFromLine2
    };
    // Positive is right of the direction from the first point to the second. In the 3-4-5 row the
    // cross product of (3, 4) and (4, -3) is -25, which over the length 5 gives a distance of 5 on
    // the right. Two equal points have no side, so that result is a plain distance: (2, 2) to (5,
    // 6) is 5.
    const Case cases[] = {
        {"right of a line along x", 0, 0, 1, 0, 5, -2, 2},
        {"left of a line along x", 0, 0, 1, 0, -5, 2, -2},
        {"on the line, beyond its points", 0, 0, 1, 1, 7, 7, 0},
        {"slanted 3-4-5", 0, 0, 3, 4, 4, -3, 5},
        {"line not through the origin", 1, 1, 1, 3, 4, 2, 3},
        {"two equal points: distance from the point", 2, 2, 2, 2, 5, 6, 5},
        {"two equal points, p on them", 2, 2, 2, 2, 2, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR (geo::PointDistFromLine2 (c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.signedDistance, kTight) << c.what;
        // The unsigned function must agree with the signed one in size on every row, including the
        // two with equal points.
        EXPECT_NEAR (geo::PointDistFromLine (c.x1, c.y1, c.x2, c.y2, c.px, c.py), std::fabs (c.signedDistance), kTight)
            << c.what;
    }
}

TEST (SupportGeometryLines, ProjectionOntoSector)
{
    struct Case {
        const char* what;
        API_Coord p;
        API_Sector s;
        API_Coord foot;
    };
    // The foot is not clamped to the sector: (1, 5) lands on (3, 3), beyond the end (2, 2). A
    // difference of 0.00009 in x counts as vertical and gives (0, 5), where the exact foot would
    // be about (0.000225, 5.000045). The steep row, 0.001 wide, is already projected exactly: the
    // parameter along (0.001, 1) is -0.001 / 1.000001, which gives the foot listed.
    const Case cases[] = {
        {"diagonal", {1, 5}, {{0, 0}, {2, 2}}, {3, 3}},
        {"vertical", {1, 5}, {{0, 0}, {0, 2}}, {0, 5}},
        {"nearly vertical takes the start's x", {1, 5}, {{0, 0}, {0.00009, 2}}, {0, 5}},
        {"horizontal takes the end's y", {7, 5}, {{0, 0}, {2, 0.00009}}, {7, 0.00009}},
        {"steep line", {0, 0}, {{1, 0}, {1.001, 1}}, {0.999999000001, -0.000999999000001}},
        {"point on the line stays", {4, 7}, {{0, -1}, {1, 1}}, {4, 7}},
    };
    for (const Case& c : cases) {
        const API_Coord f = geo::ProjectPointOntoSector (c.p, c.s);
        EXPECT_NEAR (f.x, c.foot.x, 1e-9) << c.what;
        EXPECT_NEAR (f.y, c.foot.y, 1e-9) << c.what;
    }
}

TEST (SupportGeometryLines, MinimalProjectedSector)
{
    struct Case {
        const char* what;
        API_Sector s;
        API_Sector t;
        API_Sector part;
    };
    // The result is t's ends projected onto s and limited to s: (12, 3) falls on (12, 0) and is
    // pulled back to (10, 0). It keeps t's direction, so a t running the other way gives a part
    // from 8 down to 2. In the slanted row (0, 2) falls on (1, 1), and (6, 6) is cut back to (4,
    // 4).
    const Case cases[] = {
        {"t starts inside s and ends beyond it", {{0, 0}, {10, 0}}, {{2, 1}, {12, 3}}, {{2, 0}, {10, 0}}},
        {"t inside s", {{0, 0}, {10, 0}}, {{3, 5}, {6, -5}}, {{3, 0}, {6, 0}}},
        {"t covers s", {{0, 0}, {10, 0}}, {{-4, 1}, {14, 1}}, {{0, 0}, {10, 0}}},
        {"t runs the other way", {{0, 0}, {10, 0}}, {{8, 1}, {2, 1}}, {{8, 0}, {2, 0}}},
        {"slanted s", {{0, 0}, {4, 4}}, {{0, 2}, {6, 6}}, {{1, 1}, {4, 4}}},
        {"vertical s", {{1, 0}, {1, 10}}, {{5, -3}, {5, 4}}, {{1, 0}, {1, 4}}},
    };
    for (const Case& c : cases) {
        const API_Sector r = geo::GetMinimalProjectedSector (c.s, c.t);
        EXPECT_NEAR (r.c1.x, c.part.c1.x, kTight) << c.what;
        EXPECT_NEAR (r.c1.y, c.part.c1.y, kTight) << c.what;
        EXPECT_NEAR (r.c2.x, c.part.c2.x, kTight) << c.what;
        EXPECT_NEAR (r.c2.y, c.part.c2.y, kTight) << c.what;
    }

    const API_Sector swapped = geo::SwapEnds (API_Sector {{1, 2}, {3, 4}});
    // Exact comparison is fine here, since swapping does no arithmetic.
    EXPECT_EQ (swapped.c1.x, 3.0);
    EXPECT_EQ (swapped.c1.y, 4.0);
    EXPECT_EQ (swapped.c2.x, 1.0);
    EXPECT_EQ (swapped.c2.y, 2.0);
}

TEST (SupportGeometryLines, IsOneLine)
{
    struct Case {
        const char* what;
        API_Coord a;
        API_Coord b;
        API_Coord c;
        double eps;
        bool oneLine;
    };
    // The cross product of b - a and c - a is what gets compared with eps: (1, 0) and (5, 0.01)
    // give 0.01, below 0.011. The boundary row uses 0.5 because it is exact in binary, so rounding
    // cannot blur the strict comparison. Points that coincide give 0 and count as one line.
    const Case cases[] = {
        {"on a diagonal", {0, 0}, {1, 1}, {5, 5}, 1e-9, true},
        {"c off by a cross product of 0.01", {0, 0}, {1, 0}, {5, 0.01}, 0.011, true},
        {"exactly eps is not below it", {0, 0}, {1, 0}, {5, 0.5}, 0.5, false},
        {"a corner", {0, 0}, {1, 0}, {0, 1}, 0.5, false},
        {"all three the same", {2, 2}, {2, 2}, {2, 2}, 1e-9, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ (geo::IsOneLine (c.a, c.b, c.c, c.eps), c.oneLine) << c.what;
        // The Point2 overload has to give the same answer for the same coordinates.
        EXPECT_EQ (geo::IsOneLine (Geometry::Point2<double> (c.a.x, c.a.y), Geometry::Point2<double> (c.b.x, c.b.y),
                                   Geometry::Point2<double> (c.c.x, c.c.y), c.eps),
                   c.oneLine)
            << c.what;
    }
}

TEST (SupportGeometryLines, Directions)
{
    struct Case {
        const char* what;
        API_Coord a;
        API_Coord b;
        double unsignedFi;
        double signedFi;
    };
    // The two forms differ only below the x axis: south is 3pi/2 unsigned and -pi/2 signed, while
    // west is +pi in both. The 1e-5 limit applies to each component, not to the length, as
    // (0.9e-5, -0.9e-5) is about 1.27e-5 long and still has no direction. In the last row, adding
    // 2pi to -1e-20 rounds to 2pi itself, so the unsigned form must come back as 0.
    const Case cases[] = {
        {"east", {0, 0}, {1, 0}, 0, 0},
        {"north", {1, 1}, {1, 3}, kPi / 2.0, kPi / 2.0},
        {"west", {0, 0}, {-1, 0}, kPi, kPi},
        {"south", {0, 0}, {0, -1}, 3.0 * kPi / 2.0, -kPi / 2.0},
        {"south-east", {1, 1}, {2, 0}, 7.0 * kPi / 4.0, -kPi / 4.0},
        {"no direction below 1e-5", {0, 0}, {0.9e-5, -0.9e-5}, 0, 0},
        {"a hair below east stays in range", {0, 0}, {1, -1e-20}, 0, -1e-20},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR (geo::ComputeFiPtr (&c.a, &c.b, false), c.unsignedFi, kTight) << c.what;
        EXPECT_NEAR (geo::ComputeFiPtr (&c.a, &c.b, true), c.signedFi, kTight) << c.what;
        const double fi = geo::ComputeFiPtr (&c.a, &c.b, false);
        // The comparison above would accept a tiny negative angle; this holds the result to the
        // half-open range.
        EXPECT_TRUE (fi >= 0.0 && fi < 2.0 * kPi) << c.what << " " << fi;
    }
}

TEST (SupportGeometryLines, NormalizeRad0To2PI)
{
    struct Case {
        const char* what;
        double angle;
        double normal;
    };
    // The row at -1e-20 would round to exactly 2pi if a turn were simply added, so 0 is expected.
    // The last row is just short of 13 turns and must stay just under 2pi, not wrap to 0.
    const Case cases[] = {
        {"-pi/2", -kPi / 2.0, 3.0 * kPi / 2.0},
        {"2pi", 2.0 * kPi, 0.0},
        {"in range stays", 1.0, 1.0},
        {"several turns", 1.0 + 6.0 * kPi, 1.0},
        {"several turns back", 1.0 - 6.0 * kPi, 1.0},
        {"a hair below 0", -1e-20, 0.0},
        {"a hair below 13 turns", 81.68140899333461, 2.0 * kPi},
    };
    for (const Case& c : cases) {
        // NormalizeRad0To2PI changes its argument in place, and the row is const, so it works on a
        // copy.
        double a = c.angle;
        geo::NormalizeRad0To2PI (a);
        EXPECT_NEAR (a, c.normal, 1e-9) << c.what;
        // Needed beside the tolerance check, which would let exactly 2pi pass in the last row.
        EXPECT_TRUE (a >= 0.0 && a < 2.0 * kPi) << c.what << " " << a;
    }
}

} // namespace
