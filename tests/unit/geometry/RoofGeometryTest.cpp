// Vectors, planes, dihedral angles and plan sections of the roof model.
#include <gtest/gtest.h>

#include <cmath>

#include "RoofGeometry.hpp"

namespace {

// Expected angles are built from RoofTol::Pi itself, so a comparison within 1e-12 measures the
// angle and not a difference between two spellings of pi.
constexpr double kPi = RoofTol::Pi;
// This is an absolute bound and suits values of about 1 in size. Where the inputs are small whole
// numbers, which a double holds exactly, the tests below use EXPECT_EQ instead.
constexpr double kTight = 1e-12;

double Deg (double rad) { return rad * 180.0 / kPi; }

// All three components are checked even when the first one fails, because EXPECT does not return.
// A failure is reported at these lines and not at the caller's, so what has to name the table row.
void ExpectVector (const RV_Vector3D& v, double x, double y, double z, const char* what)
{
    EXPECT_NEAR (v.x, x, kTight) << what;
    EXPECT_NEAR (v.y, y, kTight) << what;
    EXPECT_NEAR (v.z, z, kTight) << what;
}

TEST (RoofGeometry, VectorArithmeticOnHostRecords)
{
    const API_Coord3D p {1.0, 2.0, 3.0};
    const API_Coord3D q {4.0, 6.0, 3.0};
    // The second argument minus the first, here (4 - 1, 6 - 2, 3 - 3). SubVector2D below subtracts
    // the other way round, so a change from 3D to 2D has to swap the arguments.
    const API_Coord3D d = SubVector (p, q);     // from p to q
    EXPECT_EQ (d.x, 3.0);
    EXPECT_EQ (d.y, 4.0);
    EXPECT_EQ (d.z, 0.0);
    EXPECT_EQ (PointDistance3 (p, q), 5.0);

    // The cross product is right-handed: x cross y gives +z and, below, z cross x gives +y. With
    // the arguments swapped both results would be -1.
    const API_Coord3D x = MultiVect (API_Coord3D {1, 0, 0}, API_Coord3D {0, 1, 0});
    EXPECT_EQ (x.z, 1.0);
    const API_Coord3D y = MultiVect (API_Coord3D {0, 0, 1}, API_Coord3D {1, 0, 0});
    EXPECT_EQ (y.y, 1.0);

    const API_Coord s = SubVector2D (API_Coord {5, 1}, API_Coord {2, 3});  // u - v
    EXPECT_EQ (s.x, 3.0);
    EXPECT_EQ (s.y, -2.0);
    // The 2D cross product, 1 * 1 - 0 * 0 = 1. It is positive when the second vector lies
    // counter-clockwise of the first.
    EXPECT_EQ (MulvVectors2D (API_Coord {1, 0}, API_Coord {0, 1}), 1.0);
    // A quarter turn counter-clockwise, (x, y) to (-y, x). The input already has length 1, so this
    // check does not settle whether other lengths are scaled.
    const API_Coord n = NormVector2D (API_Coord {1, 0});
    EXPECT_EQ (n.x, 0.0);
    EXPECT_EQ (n.y, 1.0);
}

TEST (RoofGeometry, VectAngleSnapsNearParallel)
{
    // The angle has no sign and does not depend on length: (1, 0, 0) with (-3, 0, 0) has the
    // cosine -3 / 3 = -1 and gives pi. In the row with 1e-7 the real angle is about 2e-7, far over
    // kTight, so the row passes only if the function snaps the angle to exactly 0.
    struct Case { RV_Vector3D u, v; double expected; };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, kPi / 2},
        {{1, 0, 0}, {-3, 0, 0}, kPi},
        {{1, 0, 0}, {2, 0, 0}, 0.0},
        {{1, 1e-7, 0}, {1, -1e-7, 0}, 0.0},      // cosine within 1e-5 of 1 counts as 1
        {{1, 1, 0}, {1, 0, 0}, kPi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR (VectAngle (c.u, c.v), c.expected, kTight) << c.u.x << " " << c.u.y << " / " << c.v.x << " " << c.v.y;
}

// Planes of a gable and a valley, both 30 degrees: their up normals are 60
// degrees apart. p -> q is the shared edge as the first plane's counter-clockwise
// outer contour runs it.
TEST (RoofGeometry, GetPlaneAngleTellsRidgeFromValley)
{
    // With sin 30 = 0.5 and cos 30 = 0.866 the product of the two normals is c * c - s * s = 0.75
    // - 0.25 = 0.5, the cosine of the 60 degrees that the expected values build on.
    const double s = std::sin (kPi / 6);
    const double c = std::cos (kPi / 6);
    const RV_Vector3D south (0, -s, c);     // plane south of the edge, falling to the south
    // The names tell which way a normal leans, not where the plane lies. In the valley row the
    // plane with this normal is south of the edge, since a counter-clockwise contour running west
    // has its inside on the left, and it rises southwards.
    const RV_Vector3D north (0, s, c);
    const RV_Vector3D east (4, 0, 3);
    const RV_Vector3D west (0, 0, 3);
    // u belongs to the plane whose contour runs p to q, w to its neighbour. From normals 60
    // degrees apart come 180 + 60 = 240 for a ridge, 60 for a valley and 360 - 60 = 300 for an
    // edge that does not follow the intersection; equal normals give 180. Swapping the planes
    // together with the edge's direction must not change the result.
    struct Case { const char* what; RV_Vector3D u, w, p, q; double expectedDeg; };
    const Case cases[] = {
        // A ridge: the south plane lies below its top edge, which it runs westwards.
        {"gable ridge",                  south, north, east, west, 240.0},
        {"gable ridge, other plane",     north, south, west, east, 240.0},
        // A valley: both planes rise away from the edge.
        {"valley",                       north, south, east, west, 60.0},
        {"coplanar",                     north, north, east, west, 180.0},
        // A 20 cm piece whose end the node sharing moved by a centimetre, 2.9 degrees off
        // the planes' common line: still a valley, and still a ridge.
        {"valley piece, an end moved",   north, south, RV_Vector3D (0.2, 0.01, 3), west, 60.0},
        {"ridge piece, an end moved",    south, north, RV_Vector3D (0.2, 0.01, 3), west, 240.0},
        // Edge across the planes' line of intersection: neither ridge nor valley.
        {"edge across the intersection", south, north, RV_Vector3D (0, 4, 3), RV_Vector3D (0, 0, 3), 300.0},
        {"edge 20 degrees off it",       north, south, RV_Vector3D (4, 4 * std::tan (kPi / 9), 3), west, 300.0},
    };
    // The last rows bracket the tolerance on the edge's direction: 2.9 degrees off still counts as
    // lying on the intersection, 20 degrees no longer does.
    for (const Case& k : cases)
        EXPECT_NEAR (Deg (GetPlaneAngle (k.u, k.w, k.p, k.q)), k.expectedDeg, 1e-9) << k.what;
}

// Set builds the normal (p - q) x (p - r) and up, its upward unit twin.
TEST (RoofGeometry, PlaneSet)
{
    const double r2 = std::sqrt (0.5);
    struct Case {
        const char* what;
        RV_Vector3D p, q, r;
        bool ok;
        RV_Vector3D normal, up;
    };
    // In the 45 degree row (1, 0, 0) x (0, 1, 1) = (0, -1, 1), which becomes (0, -r2, r2) at unit
    // length. Swapping q and r turns normal round but leaves up as it was. The slight slope gives
    // (0, -1, 100), divided by its length sqrt (10001).
    const Case cases[] = {
        {"flat, counter-clockwise", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, {0, 0, 1}, {0, 0, 1}},
        {"flat, clockwise",         {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true, {0, 0, -1}, {0, 0, 1}},
        {"45 degrees, facing -y",   {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, true, {0, -r2, r2}, {0, -r2, r2}},
        {"45 degrees, clockwise",   {0, 0, 0}, {0, 1, 1}, {1, 0, 0}, true, {0, r2, -r2}, {0, -r2, r2}},
        {"big, slight slope",       {0, 0, 0}, {10, 0, 0}, {0, 10, 0.1}, true, {0, -0.01 / std::sqrt (1.0001), 1 / std::sqrt (1.0001)}, {0, -0.01 / std::sqrt (1.0001), 1 / std::sqrt (1.0001)}},
    };
    for (const Case& c : cases) {
        // Each row needs a new plane: up outlives a call to Set, so a shared object could pass on
        // the side left by the row before.
        RV_Plane plane;
        EXPECT_EQ (plane.Set (c.p, c.q, c.r), c.ok) << c.what;
        ExpectVector (plane.normal, c.normal.x, c.normal.y, c.normal.z, c.what);
        ExpectVector (plane.up, c.up.x, c.up.y, c.up.z, c.what);
        EXPECT_NEAR (plane.up.GetLength (), 1.0, kTight) << c.what;
        ExpectVector (plane.point, c.p.x, c.p.y, c.p.z, c.what);
    }
}

// One plane object Set again and again remembers the last upward side it had:
// vertical and degenerate triples leave up alone.
TEST (RoofGeometry, PlaneSetKeepsUpAcrossVerticalAndDegenerateTriples)
{
    const double r2 = std::sqrt (0.5);
    RV_Plane plane;
    // Everything below compares with the up set here, (0, -r2, r2), so the test stops if this call
    // fails.
    ASSERT_TRUE (plane.Set (RV_Vector3D (0, 0, 0), RV_Vector3D (1, 0, 0), RV_Vector3D (0, 1, 1)));

    // Parallel edges have a zero cross product. Set returns false and clears normal, so normal and
    // up no longer describe the same triple.
    EXPECT_FALSE (plane.Set (RV_Vector3D (0, 0, 0), RV_Vector3D (1, 0, 0), RV_Vector3D (2, 0, 0)));   // collinear
    ExpectVector (plane.normal, 0, 0, 0, "collinear normal");
    ExpectVector (plane.up, 0, -r2, r2, "collinear up");

    // The cross product is 0.05 * 0.05 = 0.0025 long: not zero, yet refused. Small but real
    // triangles therefore fail as well as collinear ones.
    EXPECT_FALSE (plane.Set (RV_Vector3D (0, 0, 0), RV_Vector3D (0.05, 0, 0), RV_Vector3D (0, 0.05, 0)));   // too small
    ExpectVector (plane.up, 0, -r2, r2, "small triangle up");

    // (1, 0, 0) x (0, 0, 1) = (0, -1, 0) has no upward side. The call still returns true, so
    // success alone does not mean that up belongs to these three points.
    EXPECT_TRUE (plane.Set (RV_Vector3D (0, 0, 0), RV_Vector3D (1, 0, 0), RV_Vector3D (0, 0, 1)));   // vertical wall
    ExpectVector (plane.normal, 0, -1, 0, "vertical normal");
    ExpectVector (plane.up, 0, -r2, r2, "vertical up");

    // With no earlier side to remember, up stays the zero vector after a successful Set. Code that
    // uses up as a direction has to allow for that.
    RV_Plane fresh;
    EXPECT_TRUE (fresh.Set (RV_Vector3D (0, 0, 0), RV_Vector3D (1, 0, 0), RV_Vector3D (0, 0, 1)));
    ExpectVector (fresh.up, 0, 0, 0, "vertical on a new plane");
}

TEST (RoofGeometry, PlaneFromPointAndNormalHasUnitUp)
{
    const double r2 = std::sqrt (0.5);
    // The constructor scales the given normal to length 1, for example (4, 0, 3) / 5 = (0.8, 0,
    // 0.6), and turns up over when the normal points down. A normal 0.005 long counts as none and
    // leaves both vectors at zero.
    struct Case { const char* what; RV_Vector3D normal; RV_Vector3D expectedNormal, expectedUp; };
    const Case cases[] = {
        {"upward, long",   {0, -3, 3},  {0, -r2, r2}, {0, -r2, r2}},
        {"downward",       {0, 2, -2},  {0, r2, -r2}, {0, -r2, r2}},
        {"steep",          {4, 0, 3},   {0.8, 0, 0.6}, {0.8, 0, 0.6}},
        {"vertical plane", {0, 5, 0},   {0, 1, 0},    {0, 0, 0}},
        {"no normal",      {0, 0, 0.005}, {0, 0, 0},  {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The point is kept as given in every row, even where the normal is too short to define a
        // plane.
        const RV_Plane plane (RV_Vector3D (1, 2, 3), c.normal);
        ExpectVector (plane.point, 1, 2, 3, c.what);
        ExpectVector (plane.normal, c.expectedNormal.x, c.expectedNormal.y, c.expectedNormal.z, c.what);
        ExpectVector (plane.up, c.expectedUp.x, c.expectedUp.y, c.expectedUp.z, c.what);
    }
}

TEST (RoofGeometry, EqSurfComparesUpOnly)
{
    // a is the plane z = y and b is z = y + 4, wound so that its normal points down. Their up
    // vectors agree, so EqSurf calls them equal: it tells parallel roofs, not one common plane.
    RV_Plane a, b, c;
    a.Set (RV_Vector3D (0, 0, 0), RV_Vector3D (1, 0, 0), RV_Vector3D (0, 1, 1));
    b.Set (RV_Vector3D (5, 5, 9), RV_Vector3D (5, 6, 10), RV_Vector3D (6, 5, 9));   // parallel, other way round
    c.Set (RV_Vector3D (0, 0, 0), RV_Vector3D (1, 0, 0), RV_Vector3D (0, 1, 0));
    EXPECT_TRUE (RV_Plane::EqSurf (a, b));
    EXPECT_FALSE (RV_Plane::EqSurf (a, c));
}

TEST (RoofGeometry, CompareSections)
{
    // The results read from section A: which one contains the other, or in what order the ends
    // come along A. Ends closer than 0.001 count as the same, so sections that merely touch share
    // no length and give SectNone.
    struct Case { const char* what; API_Coord a1, a2, b1, b2; int expected; };
    const Case cases[] = {
        {"identical",                    {0, 0}, {2, 0}, {0, 0}, {2, 0}, SectIdentical},
        {"identical within 0.001",       {0, 0}, {2, 0}, {0.0009, 0}, {2, -0.0009}, SectIdentical},
        {"reversed",                     {0, 0}, {2, 0}, {2, 0}, {0, 0}, SectReversed},
        {"B inside A",                   {0, 0}, {2, 0}, {0, 0}, {1, 0}, SectBInsideA},
        {"B inside A, opposite",         {0, 0}, {4, 0}, {3, 0}, {1, 0}, SectBInsideAOpp},
        {"A inside B",                   {1, 0}, {2, 0}, {0, 0}, {3, 0}, SectAInsideB},
        {"A inside B, opposite",         {2, 0}, {1, 0}, {0, 0}, {3, 0}, SectAInsideBOpp},
        {"overlap a1 b1 a2 b2",          {0, 0}, {2, 0}, {1, 0}, {3, 0}, SectOverlapAThenB},
        {"overlap b1 a1 b2 a2",          {1, 0}, {3, 0}, {0, 0}, {2, 0}, SectOverlapBThenA},
        {"overlap, A ends inside B",     {0, 0}, {2, 0}, {3, 0}, {1, 0}, SectOverlapAEndsInB},
        {"overlap, A starts inside B",   {1, 0}, {3, 0}, {2, 0}, {0, 0}, SectOverlapAStartsInB},
        {"touching at one end",          {0, 0}, {2, 0}, {2, 0}, {3, 0}, SectNone},
        {"touching, opposite",           {0, 0}, {2, 0}, {3, 0}, {2, 0}, SectNone},
        {"apart on one line",            {0, 0}, {1, 0}, {2, 0}, {3, 0}, SectNone},
        {"parallel, 0.01 apart",         {0, 0}, {2, 0}, {0, 0.01}, {2, 0.01}, SectNone},
        {"crossing",                     {0, -1}, {0, 1}, {-1, 0}, {1, 0}, SectNone},
        {"diagonal, B inside A",         {0, 0}, {3, 3}, {1, 1}, {2, 2}, SectBInsideA},
        // Directions on both sides of angle 0 (just below and just above the x
        // axis) are one direction, not 2pi apart.
        {"x axis, tilted apart, overlap", {0, 0}, {2, -0.0004}, {1, -0.0002}, {3, 0}, SectOverlapAThenB},
        {"x axis, tilted apart, inside",  {0, 0}, {4, -0.0004}, {1, -0.0002}, {3, -0.0001}, SectBInsideA},
        {"x axis, tilted apart, A in B",  {1, 0.0001}, {3, 0.0002}, {0, 0.0004}, {4, 0}, SectAInsideB},
    };
    for (const Case& c : cases)
        EXPECT_EQ (CompareSections (&c.a1, &c.a2, &c.b1, &c.b2), c.expected) << c.what;
}

TEST (RoofGeometry, ComputeFiPtrRange)
{
    // Directions run from a to b in the range from 0 up to, but not including, 2pi. From (1, 1) to
    // (1, 0) the direction is (0, -1), which gives 3pi / 2 and not -pi / 2.
    struct Case { API_Coord b; double expected; };
    const API_Coord a {1, 1};
    const Case cases[] = {
        {{2, 1}, 0.0},
        {{1, 2}, kPi / 2},
        {{0, 1}, kPi},
        {{1, 0}, 3 * kPi / 2},
        {{2, 1 - 1e-4}, 2 * kPi - std::atan2 (1e-4, 1.0)},   // just below the x axis: just below 2pi
    };
    for (const Case& c : cases) {
        EXPECT_NEAR (ComputeFiPtr (&a, &c.b), c.expected, kTight) << c.b.x << ", " << c.b.y;
        EXPECT_NEAR (Angle2D (a, c.b), c.expected, kTight);
    }
}

TEST (RoofGeometry, SetVectorUpScalesTheChosenAxis)
{
    // The whole vector is divided by the chosen component, which becomes 1: (2, 4, -8) / -8 =
    // (-0.25, -0.5, 1). A negative component therefore reverses the vector.
    struct Case { RV_Vector3D v; RV_VECTORDIR dir; RV_Vector3D expected; };
    const RV_Vector3D untouched (7, 7, 7);
    const Case cases[] = {
        {{2, 4, 8}, RV_VECTORDIR_X, {1, 2, 4}},
        {{2, 4, 8}, RV_VECTORDIR_Y, {0.5, 1, 2}},
        {{2, 4, -8}, RV_VECTORDIR_Z, {-0.25, -0.5, 1}},
        {{1, 2, 0}, RV_VECTORDIR_Z, untouched},
        {{1, 2, 0.9e-5}, RV_VECTORDIR_Z, untouched},
        {{1, 2, 3}, static_cast<RV_VECTORDIR> (4), untouched},
    };
    for (const Case& c : cases) {
        RV_Vector3D out = untouched;
        // The result is true even where nothing was written, for a component near zero or an
        // unknown direction. Callers cannot learn from it whether out was set, hence the start
        // value of 7s.
        EXPECT_TRUE (SetVectorUp (c.v, &out, c.dir));
        ExpectVector (out, c.expected.x, c.expected.y, c.expected.z, "SetVectorUp");
    }
}

TEST (RoofGeometry, GetTwist)
{
    // In these rows the result is 1 where y and z have the same sign and -1 where they differ, and
    // 0 is kept for vectors too short to judge.
    struct Case { RV_Vector3D v; short expected; };
    const Case cases[] = {
        {{0.005, 0.005, 0.005}, 0},     // too short
        {{1, 1, 1}, 1},
        {{1, -1, -1}, 1},
        {{1, -1, 1}, -1},
        {{1, 0.005, 0}, 1},             // small components count as 0: 0 == 0
        {{1, 0, 1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ (GetTwist (c.v), c.expected) << c.v.x << " " << c.v.y << " " << c.v.z;
}

TEST (RoofGeometry, PlanesOfHostRecords)
{
    // The normal stays at its raw length: (1, 0, 0) x (0, 1, 1) = (0, -1, 1). D is -(0 * 0 - 1 * 0
    // + 1 * 1) = -1, so the plane is z = y + 1.
    const Plane plane = GetAPlane (API_Coord3D {0, 0, 1}, API_Coord3D {1, 0, 1}, API_Coord3D {0, 1, 2});
    EXPECT_EQ (plane.A, 0.0);
    EXPECT_EQ (plane.B, -1.0);
    EXPECT_EQ (plane.C, 1.0);
    EXPECT_EQ (plane.D, -1.0);

    API_Coord3D out {9, 9, 9};
    // The projection is vertical, not perpendicular: x and y stay and z becomes 3 + 1 = 4. Here 0
    // means success.
    EXPECT_EQ (ProjectPointToPlane (API_Coord3D {5, 3, 0}, plane, &out), 0);
    EXPECT_DOUBLE_EQ (out.z, 4.0);
    EXPECT_EQ (out.x, 5.0);

    // This wall has C = 0, so no height can be worked out from x and y. The call returns 1 and
    // out.z becomes the point's own 2, not the 4 left from before.
    Plane wall = GetAPlane (API_Coord3D {0, 0, 0}, API_Coord3D {1, 0, 0}, API_Coord3D {0, 0, 1});
    EXPECT_EQ (ProjectPointToPlane (API_Coord3D {5, 3, 2}, wall, &out), 1);
    EXPECT_EQ (out.z, 2.0);

    API_Coord3D hit {9, 9, 9};
    // Going straight down from (2, 1, 10) the line meets z = y + 1 at height 2. The next line is
    // horizontal along x, runs parallel to the plane and is refused with 1.
    EXPECT_EQ (LinePlaneIntersect (Line_ {{2, 1, 10}, {0, 0, -1}}, plane, &hit), 0);
    EXPECT_DOUBLE_EQ (hit.z, 2.0);
    EXPECT_EQ (LinePlaneIntersect (Line_ {{2, 1, 10}, {1, 0, 0}}, plane, &hit), 1);
    EXPECT_DOUBLE_EQ (hit.z, 2.0);       // unchanged
}

TEST (RoofGeometry, Polygon3DArea)
{
    // A 2 x 3 rectangle on a 45 degree plane z = y: plan area 6, true area 6 sqrt(2).
    const API_Coord3D sloped[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 3}, {0, 3, 3}, {0, 0, 0}};
    // In plan this rectangle is only a line. Its area of 4 * 2 = 8 can be found only by measuring
    // along the given normal.
    const API_Coord3D wall[] = {{0, 0, 0}, {0, 4, 0}, {0, 4, 2}, {0, 0, 2}, {0, 0, 0}};
    const API_Coord3D flatCw[] = {{0, 0, 5}, {0, 1, 5}, {1, 1, 5}, {1, 0, 5}, {0, 0, 5}};
    // n counts the corners without the closing point, so each array holds n + 1 points. The normal
    // may have any length but zero. The area is negative when the contour runs clockwise as seen
    // against the normal.
    struct Case { const char* what; long n; const API_Coord3D* v; API_Coord3D normal; double expected; };
    const Case cases[] = {
        {"sloped",          4, sloped, {0, -1, 1}, 6 * std::sqrt (2.0)},
        {"wall, along x",   4, wall,   {1, 0, 0}, 8.0},
        {"flat, clockwise", 4, flatCw, {0, 0, 1}, -1.0},
        {"two points",      2, sloped, {0, -1, 1}, 0.0},
        {"no normal",       4, sloped, {0, 0, 0}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR (Polygon3DArea (c.n, c.v, c.normal), c.expected, kTight) << c.what;
}

TEST (RoofGeometry, ArcsOfChords)
{
    // The sign of the angle gives the turn from a to b. A turn of 0.0005 counts as straight and a
    // chord 0.001 long as no chord; both return false and set the centre to (0, 0), which the
    // start value of 9 makes visible.
    struct Case { const char* what; API_Coord a, b; double angle; bool ok; API_Coord centre; };
    const Case cases[] = {
        {"quarter, counter-clockwise", {1, 0}, {0, 1}, kPi / 2, true, {0, 0}},
        {"quarter, clockwise",         {0, 1}, {1, 0}, -kPi / 2, true, {0, 0}},
        {"half circle",                {-1, 0}, {1, 0}, kPi, true, {0, 0}},
        {"straight",                   {-1, 0}, {1, 0}, 0.0005, false, {0, 0}},
        {"no chord",                   {1, 1}, {1, 1.001}, kPi / 2, false, {0, 0}},
    };
    for (const Case& c : cases) {
        API_Coord centre {9, 9};
        EXPECT_EQ (MyArcGetOrigo (&c.a, &c.b, c.angle, &centre), c.ok) << c.what;
        EXPECT_NEAR (centre.x, c.centre.x, kTight) << c.what;
        EXPECT_NEAR (centre.y, c.centre.y, kTight) << c.what;
    }

    double fi1 = 0, fi2 = 0, r = 0;
    API_Coord centre {};
    // About the centre (0, 0) the chord's start lies at angle 0 and its end at pi / 2, with radius
    // 1. The centre itself is not compared here.
    EXPECT_TRUE (LineToArc (API_Coord {1, 0}, API_Coord {0, 1}, kPi / 2, &fi1, &fi2, &r, &centre));
    EXPECT_NEAR (fi1, 0.0, kTight);
    EXPECT_NEAR (fi2, kPi / 2, kTight);
    EXPECT_NEAR (r, 1.0, kTight);
    EXPECT_TRUE (LineToArc (API_Coord {0, 1}, API_Coord {1, 0}, -kPi / 2, &fi1, &fi2, &r, &centre));
    EXPECT_NEAR (fi1, 0.0, kTight);      // taken from the end: the arc still runs counter-clockwise
    EXPECT_NEAR (fi2, kPi / 2, kTight);
}

} // namespace
