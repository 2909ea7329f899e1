// Edge classification: codes of single records, and of whole roofs through RoofStatusAll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EdgeFixtures.hpp"

namespace {

using edgetest::AddPlane;
using edgetest::Codes;
using edgetest::Contour;
using edgetest::SamePoint;

constexpr double Deg = RoofTol::Pi / 180.0;

// Upward unit normal of a plane of slope `slope` (degrees) falling towards plan direction `fall` (degrees).
RV_Vector3D Up (double slope, double fall)
{
    // The normal leans towards the fall, so its plan part points downhill. Up (45, 270) is about
    // (0, -0.71, 0.71), a plane that drops towards -y, and Up (45, 90) is its mirror, dropping
    // towards +y. A slope of 0 gives (0, 0, 1) whatever the fall.
    return {std::sin (slope * Deg) * std::cos (fall * Deg), std::sin (slope * Deg) * std::sin (fall * Deg),
            std::cos (slope * Deg)};
}

// Builds an edge record by hand, so the code tables can be tested without running the analysis
// that normally works out these types. Fields not set here stay zero from the empty braces, which
// leaves contourEnd false until a test sets it.
TileVertex_T Record (int conn, int slope, int side, int angle, bool hole = false)
{
    TileVertex_T r {};
    r.connType = conn;
    r.slopeType = slope;
    r.horizSide = side;
    r.angleType = angle;
    r.isHole = hole;
    // A shared record names plane 1 as its neighbour. The index is only filled in for consistency:
    // the tests hand the neighbour's normal to ClassifyEdge as a separate pointer.
    r.neigPolyIndex = conn == Conn_Shared ? 1 : TileNoIndex;
    return r;
}

TEST (EdgeClassificationCodes, FreeAndUnsetEdges)
{
    struct Case {
        const char* what;
        TileVertex_T record;
        short status;
        short geom;
    };
    // The closing record repeats the first vertex of a contour and starts no edge. It needs
    // contourEnd set, since Record has no parameter for it, and it must come out as -1 with the
    // geometry code left alone.
    TileVertex_T closing = Record (Conn_NotSet, Slope_NotSet, Side_NotSet, Angle_NotSet);
    closing.contourEnd = true;
    // 111 is the result when no rule fits: a level edge whose side is unknown cannot be told apart
    // as eaves (11) or top (12), and overlaps or three planes are not resolved here. The hole flag
    // alone moves the same inputs to another range: a low level edge goes from 11 to 51, and both
    // fall-line and oblique edges (21 and 22) become 53.
    const Case cases[] = {
        {"eaves", Record (Conn_Free, Slope_Horizontal, Side_Lower, 0), 11, 2},
        {"nearly horizontal top", Record (Conn_Free, Slope_NearHoriz, Side_Upper, 0), 12, 1},
        {"horizontal without side", Record (Conn_Free, Slope_Horizontal, Side_NotSet, 0), 111, GeomUnchanged},
        {"verge", Record (Conn_Free, Slope_FallLine, Side_NotSet, 0), 21, 3},
        {"oblique verge", Record (Conn_Free, Slope_Other, Side_NotSet, 0), 22, 4},
        {"closing record", closing, -1, GeomUnchanged},
        {"unresolved overlap", Record (Conn_NotSet, Slope_Horizontal, Side_Lower, 0), 111, GeomUnchanged},
        {"three planes", Record (Conn_Multiple, Slope_Horizontal, Side_Lower, 0), 111, GeomUnchanged},
        {"opening, low", Record (Conn_Free, Slope_Horizontal, Side_Lower, 0, true), 51, 21},
        {"opening, high", Record (Conn_Free, Slope_Horizontal, Side_Upper, 0, true), 52, 20},
        {"opening, side", Record (Conn_Free, Slope_FallLine, Side_NotSet, 0, true), 53, 22},
        {"opening, oblique side", Record (Conn_Free, Slope_Other, Side_NotSet, 0, true), 53, 22},
    };
    const RV_Vector3D nA = Up (45, 270);
    for (const Case& c : cases) {
        // None of these records is of a shared edge, so there is no neighbour normal to pass.
        const EdgeCodes codes = ClassifyEdge (c.record, nA, nullptr);
        EXPECT_EQ (codes.status, c.status) << c.what;
        EXPECT_EQ (codes.geom, c.geom) << c.what;
    }
}

TEST (EdgeClassificationCodes, SharedEdges)
{
    struct Case {
        const char* what;
        TileVertex_T record;
        RV_Vector3D nB;
        short status;
        short geom;
    };
    const RV_Vector3D nA = Up (45, 270);     // falls towards -y
    // Records with equal types are told apart by the angle between the two normals. For level
    // edges below a plane falling the same way, 15 degrees gives 32 and 5 degrees gives 33, convex
    // or concave, while the nearly flat 1 degree goes back to 32. For inclined edges, a quarter
    // turn in plan at slope 45 puts the normals 60 degrees apart and gives 41 or 42; a turn of 10
    // degrees puts them only about 7 degrees apart and gives 43.
    const Case cases[] = {
        {"ridge", Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Convex), Up (45, 90), 31, 10},
        {"gutter between planes falling towards each other", Record (Conn_Shared, Slope_Horizontal, Side_Lower, Angle_Concave),
         Up (45, 90), 111, GeomUnchanged},
        {"steeper plane above", Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Concave), Up (60, 270), 32, 11},
        {"flatter plane above, 15 degrees", Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Convex), Up (30, 270),
         32, 11},
        {"convex kink of 5 degrees", Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Convex), Up (40, 270), 33, 11},
        {"concave kink of 5 degrees", Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Concave), Up (50, 270), 33, 11},
        {"kink of 1 degree (nearly coplanar)", Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_NearFlat),
         Up (46, 270), 32, 11},
        {"hip", Record (Conn_Shared, Slope_Other, Side_NotSet, Angle_Convex), Up (45, 0), 41, 12},
        {"valley", Record (Conn_Shared, Slope_Other, Side_NotSet, Angle_Concave), Up (45, 180), 42, 13},
        {"convex bend of 10 degrees in plan", Record (Conn_Shared, Slope_Other, Side_NotSet, Angle_Convex), Up (45, 280),
         43, 14},
        {"concave bend of 10 degrees in plan", Record (Conn_Shared, Slope_Other, Side_NotSet, Angle_Concave),
         Up (45, 260), 43, 14},
        {"opening shared low", Record (Conn_Shared, Slope_Horizontal, Side_Lower, Angle_Convex, true), Up (60, 270), 54, 21},
        {"opening shared high", Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Concave, true), Up (14, 270), 55,
         20},
        {"opening shared side", Record (Conn_Shared, Slope_Other, Side_NotSet, Angle_Concave, true), Up (45, 180), 56, 22},
    };
    for (const Case& c : cases) {
        const EdgeCodes codes = ClassifyEdge (c.record, nA, &c.nB);
        EXPECT_EQ (codes.status, c.status) << c.what;
        EXPECT_EQ (codes.geom, c.geom) << c.what;
    }
}

TEST (EdgeClassificationCodes, ANeighbourOutOfRangeIsNeverRead)
{
    // With a null neighbour the code must come from the record alone. A convex upper edge, which
    // the table above splits into 31, 32 and 33 by the neighbour's normal, falls to 31; the
    // concave one has no such default and gives 111, as does an inclined edge with no angle type.
    const RV_Vector3D nA = Up (45, 270);
    EXPECT_EQ (ClassifyEdge (Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Convex), nA, nullptr).status, 31);
    EXPECT_EQ (ClassifyEdge (Record (Conn_Shared, Slope_Horizontal, Side_Upper, Angle_Concave), nA, nullptr).status, 111);
    EXPECT_EQ (ClassifyEdge (Record (Conn_Shared, Slope_Other, Side_NotSet, Angle_NotSet), nA, nullptr).status, 111);
}

// ---------------------------------------------------------------- whole roofs

struct EdgeCode3 {
    API_Coord3D start;
    short       code;
};

// Compares a whole plane, vertex by vertex, with the code stored at the start vertex of each edge.
// The expected list includes the closing repeat of each contour, so a four-cornered plane needs
// five entries, the last with code -1.
void ExpectEdges (GS::UIndex plane, const std::vector<EdgeCode3>& expected)
{
    SCOPED_TRACE ("plane " + std::to_string (plane));
    const auto vertices = edgetest::Vertices (plane);
    const auto codes = Codes (plane);
    // A fatal assertion leaves this helper at once, so the loop does not index past the end of a
    // shorter vertex list. It does not end the calling test, which goes on to its next plane.
    ASSERT_EQ (vertices.size (), expected.size ());
    for (size_t k = 0; k < expected.size (); ++k) {
        EXPECT_TRUE (SamePoint (vertices[k], expected[k].start)) << "vertex " << k;
        EXPECT_EQ (codes[k], expected[k].code) << "edge " << k;
    }
    EXPECT_EQ (roofs[plane].geomStatus.GetSize (), expected.size ());
    // AddPlane leaves poly2D one entry longer than the vertex list, so this holds only once the
    // outline has been brought to one entry per vertex, like the other arrays.
    EXPECT_EQ (roofs[plane].poly2D.GetSize (), expected.size ());
    EXPECT_EQ (roofs[plane].edgeObjects.GetSize (), expected.size ());
}

// The planes live in the global `roofs`. The base fixture empties it and both section lists before
// and after each test, so plane indices start from 0 in each one.
class EdgeClassification : public edgetest::EdgeTest {};

TEST_F (EdgeClassification, GableRoof)
{
    // Both planes rise 4 over a run of 4 and meet at y = 4. Both contours run counterclockwise in
    // plan, so the ridge is walked in opposite directions: from (10, 4) in the first plane and
    // from (0, 4) in the second.
    const auto a = AddPlane ({{{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}}});
    const auto b = AddPlane ({{{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}}});
    ASSERT_TRUE (RoofStatusAll ());
    ExpectEdges (a, {{{0, 0, 3}, 11}, {{10, 0, 3}, 21}, {{10, 4, 7}, 31}, {{0, 4, 7}, 21}, {{0, 0, 3}, -1}});
    ExpectEdges (b, {{{10, 8, 3}, 11}, {{0, 8, 3}, 21}, {{0, 4, 7}, 31}, {{10, 4, 7}, 21}, {{10, 8, 3}, -1}});
    // The closing entry keeps the 0 that AddPlane put there, because its geometry code is
    // GeomUnchanged.
    const std::vector<short> geoms = {2, 3, 10, 3, 0};
    EXPECT_EQ (roofs[a].geomStatus.Std (), geoms);
    EXPECT_EQ (roofs[a].dummyGroup, roofs[b].dummyGroup);
}

TEST_F (EdgeClassification, HipRoof)
{
    // All four planes rise 3 over a run of 3, so each hip runs at 45 degrees in plan. A hip is
    // stored twice, once in each plane it borders, and both copies must read 41.
    const auto front = AddPlane ({{{0, 0, 0}, {10, 0, 0}, {7, 3, 3}, {3, 3, 3}}});
    const auto back = AddPlane ({{{10, 6, 0}, {0, 6, 0}, {3, 3, 3}, {7, 3, 3}}});
    const auto left = AddPlane ({{{0, 6, 0}, {0, 0, 0}, {3, 3, 3}}});
    const auto right = AddPlane ({{{10, 0, 0}, {10, 6, 0}, {7, 3, 3}}});
    ASSERT_TRUE (RoofStatusAll ());
    ExpectEdges (front, {{{0, 0, 0}, 11}, {{10, 0, 0}, 41}, {{7, 3, 3}, 31}, {{3, 3, 3}, 41}, {{0, 0, 0}, -1}});
    ExpectEdges (back, {{{10, 6, 0}, 11}, {{0, 6, 0}, 41}, {{3, 3, 3}, 31}, {{7, 3, 3}, 41}, {{10, 6, 0}, -1}});
    ExpectEdges (left, {{{0, 6, 0}, 11}, {{0, 0, 0}, 41}, {{3, 3, 3}, 41}, {{0, 6, 0}, -1}});
    ExpectEdges (right, {{{10, 0, 0}, 11}, {{10, 6, 0}, 41}, {{7, 3, 3}, 41}, {{10, 0, 0}, -1}});
}

TEST_F (EdgeClassification, Valley)
{
    // z = max (x, y): the two planes rise away from their common edge.
    const auto a = AddPlane ({{{0, 0, 0}, {4, 4, 4}, {0, 4, 4}}});
    // This plane is z = x and the other is z = y, so the diagonal is the lowest line of both.
    // Their edges at x = 4 and y = 4 are level and free at the top (12), and the two edges on the
    // axes follow the fall (21).
    const auto b = AddPlane ({{{0, 0, 0}, {4, 0, 4}, {4, 4, 4}}});
    ASSERT_TRUE (RoofStatusAll ());
    ExpectEdges (a, {{{0, 0, 0}, 42}, {{4, 4, 4}, 12}, {{0, 4, 4}, 21}, {{0, 0, 0}, -1}});
    ExpectEdges (b, {{{0, 0, 0}, 21}, {{4, 0, 4}, 12}, {{4, 4, 4}, 42}, {{0, 0, 0}, -1}});
}

// Two planes falling the same way, meeting in a horizontal kink of about 5 degrees.
TEST_F (EdgeClassification, KinksGive33ConvexOrConcave)
{
    struct Case {
        const char* what;
        Contour upper;
        Contour lower;
    };
    // The slopes come from rises of 0.7 and 0.9 over a run of 2, about 19.3 and 24.2 degrees, so
    // the kink is 4.9 degrees in both cases. Swapping which plane lies above turns convex into
    // concave.
    const Case cases[] = {
        {"convex: flatter above", {{0, 2, 3.3}, {8, 2, 3.3}, {8, 4, 4.0}, {0, 4, 4.0}},
         {{0, 0, 2.4}, {8, 0, 2.4}, {8, 2, 3.3}, {0, 2, 3.3}}},
        {"concave: steeper above", {{0, 2, 2.7}, {8, 2, 2.7}, {8, 4, 3.6}, {0, 4, 3.6}},
         {{0, 0, 2.0}, {8, 0, 2.0}, {8, 2, 2.7}, {0, 2, 2.7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        // The fixture clears only between tests. Planes left from the previous case would share
        // edges with the new ones and change their codes.
        RoofDestruct ();
        const auto u = AddPlane ({c.upper});
        const auto l = AddPlane ({c.lower});
        ASSERT_TRUE (RoofStatusAll ());
        EXPECT_EQ (Codes (u), (std::vector<short> {33, 21, 12, 21, -1}));
        EXPECT_EQ (Codes (l), (std::vector<short> {11, 21, 33, 21, -1}));
    }
}

// Two 45-degree planes whose eaves bend by 10 degrees in plan share an inclined
// edge about 7 degrees from flat: 43 on an outer corner and on an inner one.
TEST_F (EdgeClassification, PlanBendsGive43ConvexOrConcave)
{
    for (const double turn : {10.0, -10.0}) {
        SCOPED_TRACE (turn);
        RoofDestruct ();
        const double t = 4.0;
        // The shared edge must run along the bisector of the two eaves, or the planes would not
        // both slope at 45 degrees. A turn of +10 gives 95 degrees and an outer corner, a turn of
        // -10 gives 85 degrees and an inner one.
        const double bisector = (90.0 + turn / 2.0) * Deg;
        // The height equals the distance from the first eaves, t * sin (bisector), which is what
        // 45 degrees requires. By symmetry the point is equally far from the second eaves, so it
        // lies in both planes.
        const API_Coord3D h {t * std::cos (bisector), t * std::sin (bisector), t * std::sin (bisector)};
        const double c = std::cos (turn * Deg);
        const double s = std::sin (turn * Deg);
        const API_Coord3D e2 {10 * c, 10 * s, 0};
        // Steps from the end of the second eaves at right angles into the roof by h.z and up by
        // the same amount, which keeps this plane at 45 degrees too.
        const API_Coord3D e2top {e2.x - h.z * s, e2.y + h.z * c, h.z};
        const auto first = AddPlane ({{{-10, 0, 0}, {0, 0, 0}, h, {-10, h.y, h.z}}});
        const auto second = AddPlane ({{{0, 0, 0}, e2, e2top, h}});
        ASSERT_TRUE (RoofStatusAll ());
        EXPECT_EQ (Codes (first)[1], 43);
        EXPECT_EQ (Codes (second)[3], 43);
        EXPECT_EQ (roofs[first].geomStatus[1], 14);
    }
}

TEST_F (EdgeClassification, LeanToAgainstASteeperPlaneAndAGutter)
{
    // The lean-to (about 14 degrees) meets a 45-degree plane above it; both fall towards -y.
    const auto lean = AddPlane ({{{0, 0, 6.5}, {4, 0, 6.5}, {4, 2, 7}, {0, 2, 7}}});
    const auto steep = AddPlane ({{{0, 2, 7}, {4, 2, 7}, {4, 5, 10}, {0, 5, 10}}});
    // A plane falling the other way meets the lean-to's eaves in a gutter.
    const auto other = AddPlane ({{{0, -3, 9.5}, {4, -3, 9.5}, {4, 0, 6.5}, {0, 0, 6.5}}});
    ASSERT_TRUE (RoofStatusAll ());
    // An unclassified edge does not fail the run: RoofStatusAll has returned true, and both planes
    // of the gutter carry 111.
    EXPECT_EQ (Codes (lean)[0], 111);
    EXPECT_EQ (Codes (lean)[2], 32);
    EXPECT_EQ (Codes (steep)[0], 32);
    EXPECT_EQ (Codes (other)[2], 111);
}

// Two planes falling towards a level edge they share: a gutter, unclassified. One only a
// few centimetres long is what is left of a valley across a neck whose nodes were joined,
// and reads as a valley; a ridge that short stays a ridge.
TEST_F (EdgeClassification, AGutterAFewCentimetresLongIsAValley)
{
    struct Case {
        const char* what;
        double      length;
        double      rise;   // of each plane, 2 m from the shared edge
        short       code;
    };
    // The rise sets the kind of edge: +1 lifts the far edges to 5, so both planes drain to the
    // shared edge, and -1 lowers them to 3 and makes it a ridge. Only the gutter depends on
    // length, changing somewhere between 2 and 10 cm.
    const Case cases[] = {
        {"a gutter 2 cm long", 0.02, 1.0, 42},
        {"a gutter 10 cm long", 0.1, 1.0, 111},
        {"a gutter 4 m long", 4.0, 1.0, 111},
        {"a ridge 2 cm long", 0.02, -1.0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        RoofDestruct ();
        const double w = c.length, top = 4.0 + c.rise;
        const auto a = AddPlane ({{{0, 0, 4}, {w, 0, 4}, {w, 2, top}, {0, 2, top}}});
        const auto b = AddPlane ({{{0, -2, top}, {w, -2, top}, {w, 0, 4}, {0, 0, 4}}});
        ASSERT_TRUE (RoofStatusAll ());
        EXPECT_EQ (Codes (a)[0], c.code);
        EXPECT_EQ (Codes (b)[2], c.code);
    }
}

TEST_F (EdgeClassification, APlaneWithAnOpening)
{
    const auto a = AddPlane ({{{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}}, {{6, 1, 4}, {6, 2, 5}, {7, 2, 5}, {7, 1, 4}}});
    ASSERT_TRUE (RoofStatusAll ());
    // The opening's codes follow the outer contour's closing entry, so they start at index 5. Its
    // first edge climbs from y = 1 to y = 2 (53), then come the high edge (52), the other side
    // (53) and the low edge (51), then its own closing -1.
    EXPECT_EQ (Codes (a), (std::vector<short> {11, 21, 12, 21, -1, 53, 52, 53, 51, -1}));
    EXPECT_EQ (roofs[a].geomStatus.Std (), (std::vector<short> {2, 3, 1, 3, 0, 22, 20, 22, 21, 0}));
}

TEST_F (EdgeClassification, AnEdgeSharedByThreePlanesFailsTheClassification)
{
    const std::vector<Contour> planes = {{{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}},
                                         {{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}},
                                         {{0, 4, 7}, {10, 4, 7}, {10, 6, 12}, {0, 6, 12}}};
    // next_permutation stops after the last order, so the list must start sorted for all six to be
    // tried. The failure must not depend on which plane is read first.
    std::vector<int> order = {0, 1, 2};
    do {
        SCOPED_TRACE (::testing::PrintToString (order));
        RoofDestruct ();
        for (int p : order)
            AddPlane ({planes[p]});
        // `status` holds the reader's bits before the analysis and the edge codes after it. A
        // failed run must leave the bits in place, so the last entry is still the closing bit and
        // not -1.
        EXPECT_FALSE (RoofStatusAll ());
        for (GS::UIndex p = 0; p < 3; ++p)
            EXPECT_EQ (Codes (p).back (), RoofVertexClosing);     // not classified: the reading bits stay
    } while (std::next_permutation (order.begin (), order.end ()));
}

// The codes belong to the edges, not to where a contour happens to start.
TEST_F (EdgeClassification, ARotatedStartVertexGivesTheSameCodes)
{
    const Contour south = {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}};
    const Contour north = {{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}};
    const Contour hole = {{6, 1, 4}, {6, 2, 5}, {7, 2, 5}, {7, 1, 4}};
    std::vector<std::vector<short>> reference;
    for (size_t shift = 0; shift < 4; ++shift) {
        SCOPED_TRACE (shift);
        RoofDestruct ();
        Contour rotated = south;
        std::rotate (rotated.begin (), rotated.begin () + shift, rotated.end ());
        Contour rotatedHole = hole;
        // The opening is rotated by 3 - shift, against the outer contour, so its start vertex
        // moves independently of the outer one. AddPlane also takes the plane's origin from the
        // first outer vertex, so the reference line moves with each shift.
        std::rotate (rotatedHole.begin (), rotatedHole.begin () + (3 - shift), rotatedHole.end ());
        const auto a = AddPlane ({rotated, rotatedHole});
        AddPlane ({north});
        ASSERT_TRUE (RoofStatusAll ());
        std::vector<short> outer (4);
        std::vector<short> opening (4);
        for (size_t k = 0; k < 4; ++k) {
            // Undoes the rotation. With shift 1 the contour starts at (10, 0), so its first code,
            // 21, goes back to slot 1 and the eaves code, read last, to slot 0. The opening is
            // undone in the same way, reading from index 5 to pass the outer contour and its
            // closing entry.
            outer[(k + shift) % 4] = Codes (a)[k];
            opening[(k + 3 - shift) % 4] = Codes (a)[5 + k];
        }
        // The first round is only compared with itself here; the checks after the loop tie it to
        // the actual codes.
        if (reference.empty ())
            reference = {outer, opening};
        EXPECT_EQ (outer, reference[0]);
        EXPECT_EQ (opening, reference[1]);
    }
    EXPECT_EQ (reference[0], (std::vector<short> {11, 21, 31, 21}));
    EXPECT_EQ (reference[1], (std::vector<short> {53, 52, 53, 51}));
}

TEST_F (EdgeClassification, NoPlaneNoClassification)
{
    EXPECT_FALSE (RoofStatusAll ());
}

} // namespace

namespace {

// Code of the edge of `plane` that starts at `from` (plan position), or 0.
short CodeFrom (GS::UIndex plane, double x, double y)
{
    const std::vector<API_Coord3D> v = edgetest::Vertices (plane);
    const std::vector<short> codes = Codes (plane);
    // The closing entry is left out because it repeats the first vertex but starts no edge. The
    // match is much tighter than SamePoint's 1e-3, as the vertices here lie only centimetres
    // apart; a vertex that had moved would give 0 and fail the comparison.
    for (size_t k = 0; k + 1 < v.size () && k < codes.size (); ++k)
        if (std::fabs (v[k].x - x) < 1e-9 && std::fabs (v[k].y - y) < 1e-9)
            return codes[k];
    return 0;
}

// Between skeleton nodes a centimetre or two apart, a piece of a valley rises less than
// the horizontal bound; it is still a valley of the planes it parts, and a ridge that
// short stays a ridge.
class ShortSharedEdges : public edgetest::EdgeTest {};

TEST_F (ShortSharedEdges, AValleyPieceOfTwoCentimetresIsAValley)
{
    const double t = std::tan (30.0 * Deg);
    // The piece climbs at about 22 degrees, so it is its tiny rise, not its angle, that makes it
    // look level. The planes are z = 3 + y * t and z = 3 + x * t, both rising away from it.
    const double d = 0.012;     // 1.7 cm in plan, rising 0.7 cm
    const auto a = AddPlane ({{{-1, 0, 3}, {0, 0, 3}, {d, d, 3 + d * t}, {-1, d, 3 + d * t}}});
    const auto b = AddPlane ({{{0, 0, 3}, {0, -1, 3}, {d, -1, 3 + d * t}, {d, d, 3 + d * t}}});
    ASSERT_TRUE (RoofStatusAll ());
    EXPECT_EQ (CodeFrom (a, 0, 0), 42);
    EXPECT_EQ (CodeFrom (b, d, d), 42);
}

TEST_F (ShortSharedEdges, ARidgeOfTwoCentimetresIsARidge)
{
    const double t = std::tan (30.0 * Deg);
    const auto a = AddPlane ({{{0, -1, 3}, {0.02, -1, 3}, {0.02, 0, 3 + t}, {0, 0, 3 + t}}});
    const auto b = AddPlane ({{{0.02, 1, 3}, {0, 1, 3}, {0, 0, 3 + t}, {0.02, 0, 3 + t}}});
    ASSERT_TRUE (RoofStatusAll ());
    // The two planes walk the ridge in opposite directions, so its start is x = 0.02 in one and x
    // = 0 in the other.
    EXPECT_EQ (CodeFrom (a, 0.02, 0), 31);
    EXPECT_EQ (CodeFrom (b, 0, 0), 31);
}

} // namespace

namespace {

class SurveyCoordinates : public edgetest::EdgeTest {};

// A plane of a square centimetre or two far from the origin keeps its area and its
// orientation: the analysis of a building at survey coordinates must not fail over it.
TEST_F (SurveyCoordinates, SmallPlanesKeepTheirAreaAndOrientation)
{
    const double t = std::tan (30.0 * Deg);
    // Steps of 10.3 degrees go once round the circle, and after the first none lines up with an
    // axis, so rounding falls differently on each triangle.
    for (int turn = 0; turn < 36; ++turn) {
        // A triangle of 1.9 by 1.9 cm rising at 30 degrees, turned by 10 degrees a step.
        const double c = std::cos (turn * 10.3 * Deg), s = std::sin (turn * 10.3 * Deg);
        // u runs along the eaves and v up the slope. The plan area is about 1.8e-4 square metres,
        // while products of these coordinates are near 3e12, where neighbouring doubles are about
        // 5e-4 apart: an area summed from raw products would be lost in rounding.
        const auto at = [&] (double u, double v) -> API_Coord3D {
            return {2500123.4567 + c * u - s * v, 1200654.3217 + s * u + c * v, 3.0 + v * t};
        };
        Clear ();
        const auto a = AddPlane ({{at (0, 0), at (0.019, 0), at (0.0095, 0.019)}});
        ASSERT_TRUE (RoofStatusAll ()) << "turned " << turn * 10.3;
        // Edge 0 is level at v = 0 with the plane rising from it, so it must read as eaves at each
        // turn; a plane whose orientation was lost could not be relied on to give its lower side.
        EXPECT_EQ (Codes (a)[0], 11) << "turned " << turn * 10.3;
    }
}

} // namespace
