// Plane joints: shared vertices along common stretches, joint groups, CommonEdge.
#include <gtest/gtest.h>

#include "EdgeFixtures.hpp"
#include "PlaneJoints.hpp"

namespace {

using edgetest::AddPlane;
using edgetest::SamePoint;
using edgetest::Vertices;

void ExpectVertices (GS::UIndex plane, const std::vector<API_Coord3D>& expected)
{
    const auto actual = Vertices (plane);
    ASSERT_EQ (actual.size (), expected.size ());
    for (size_t k = 0; k < expected.size (); ++k)
        EXPECT_TRUE (SamePoint (actual[k], expected[k], 1e-9)) << "vertex " << k;
}

class PlaneJoints : public edgetest::EdgeTest {};

TEST_F (PlaneJoints, PlanesSharingAFullEdgeFormOneGroup)
{
    const auto a = AddPlane ({{{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}}});
    const auto b = AddPlane ({{{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}}});
    RoofFindJoint (a);
    RoofFindJoint (b);
    EXPECT_EQ (roofs[a].dummyGroup, 1u);
    EXPECT_EQ (roofs[b].dummyGroup, 1u);
    EXPECT_EQ (nDummyGroup, 1u);
    EXPECT_EQ (roofs[a].vertices.GetSize (), 5u);
    EXPECT_EQ (roofs[b].vertices.GetSize (), 5u);
}

TEST_F (PlaneJoints, ACornerInsideAnEdgeSplitsItAndTheSplitKeepsTheEdgesData)
{
    // A 4 m edge of the small plane lies on the middle of the big plane's 10 m eaves.
    const auto big = AddPlane ({{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}});
    const auto small = AddPlane ({{{3, -2, 0}, {7, -2, 0}, {7, 0, 0}, {3, 0, 0}}});
    roofs[big].status[0] = 42;
    roofs[big].geomStatus[0] = 7;
    RoofFindJoint (big);
    ExpectVertices (big, {{0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}});
    EXPECT_EQ (roofs[big].status[1], 42);
    EXPECT_EQ (roofs[big].status[2], 42);
    EXPECT_EQ (roofs[big].geomStatus[2], 7);
    // Unfolded positions are interpolated along the split edge (a flat plane: plan positions).
    EXPECT_NEAR (roofs[big].poly2D[1].x, roofs[big].poly2D[0].x + 3.0 * (roofs[big].poly2D[3].x - roofs[big].poly2D[0].x) / 10.0, 1e-9);
    EXPECT_NEAR (roofs[big].poly2D[2].x, roofs[big].poly2D[0].x + 7.0 * (roofs[big].poly2D[3].x - roofs[big].poly2D[0].x) / 10.0, 1e-9);
    EXPECT_EQ (roofs[small].dummyGroup, roofs[big].dummyGroup);
    EXPECT_EQ (roofs[small].vertices.GetSize (), 5u);
}

TEST_F (PlaneJoints, PlanesTouchingAtACornerAtAnAngleStayApart)
{
    const auto a = AddPlane ({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}});
    const auto b = AddPlane ({{{4, 4, 0}, {8, 6, 0}, {6, 8, 0}}});
    RoofFindJoint (a);
    RoofFindJoint (b);
    EXPECT_NE (roofs[a].dummyGroup, roofs[b].dummyGroup);
    EXPECT_EQ (roofs[a].vertices.GetSize (), 5u);
    EXPECT_EQ (roofs[b].vertices.GetSize (), 4u);
}

TEST_F (PlaneJoints, GroupsMergeThroughAThirdPlane)
{
    // A and B each share an edge with C, not with each other.
    const auto a = AddPlane ({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}});
    const auto b = AddPlane ({{{8, 0, 0}, {12, 0, 0}, {12, 4, 0}, {8, 4, 0}}});
    const auto c = AddPlane ({{{4, 0, 0}, {8, 0, 0}, {8, 4, 0}, {4, 4, 0}}});
    for (auto p : {a, b, c})
        RoofFindJoint (p);
    EXPECT_EQ (roofs[a].dummyGroup, 1u);
    EXPECT_EQ (roofs[b].dummyGroup, 1u);
    EXPECT_EQ (roofs[c].dummyGroup, 1u);
    EXPECT_EQ (nDummyGroup, 2u);
}

// The edge from a contour's closing vertex to the next contour's first vertex is no
// edge, neither of the plane walked nor of the plane compared with.
TEST_F (PlaneJoints, EdgesBetweenContoursAreNeverCompared)
{
    // K's pseudo-edge runs (0,0,0) -> (4,4,0); P's edge (-1,-1,0) -> (6,6,0) lies along it.
    const auto k = AddPlane ({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{4, 4, 0}, {4, 6, 0}, {6, 6, 0}, {6, 4, 0}}});
    const auto p = AddPlane ({{{-1, -1, 0}, {6, 6, 0}, {-1, 8, 0}}});
    RoofFindJoint (p);
    EXPECT_EQ (roofs[p].vertices.GetSize (), 4u);
    RoofFindJoint (k);
    EXPECT_EQ (roofs[k].vertices.GetSize (), 10u);
    EXPECT_NE (roofs[p].dummyGroup, roofs[k].dummyGroup);
}

// A corner 2.4 cm beside the middle of a 10 m edge passes a test by directions
// alone (the unit vectors from the two ends are opposite within 0.01), but it
// does not lie on the edge: no vertex goes there.
TEST_F (PlaneJoints, ACornerBesideAnEdgeIsNotInserted)
{
    const auto p = AddPlane ({{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}});
    AddPlane ({{{5, 0.024, 0}, {7, 0.024, 0}, {7, -2, 0}, {5, -2, 0}}});
    RoofFindJoint (p);
    EXPECT_EQ (roofs[p].vertices.GetSize (), 5u);

    // Within a millimetre of the line the corner is on the edge.
    const auto q = AddPlane ({{{0, 10, 0}, {10, 10, 0}, {10, 16, 0}, {0, 16, 0}}});
    AddPlane ({{{5, 10.001, 0}, {7, 10.001, 0}, {7, 8, 0}, {5, 8, 0}}});
    RoofFindJoint (q);
    EXPECT_EQ (roofs[q].vertices.GetSize (), 7u);
}

// Corners of two planes lie within a centimetre of an edge, one either side of it, but each
// more than a centimetre off the piece the other leaves: both go in, whichever plane comes
// first.
TEST_F (PlaneJoints, EveryCornerBesideAnEdgeGoesInWhicheverPlaneComesFirst)
{
    const std::vector<API_Coord3D> below = {{0, -0.009, 0}, {0, -2, 0}, {3, -2, 0}, {3, -0.009, 0}};
    const std::vector<API_Coord3D> above = {{6, 0.009, 0}, {10, 0, 0}, {10, -2, 0}, {6, -2, 0}};
    for (const bool belowFirst : {true, false}) {
        SCOPED_TRACE (belowFirst ? "below first" : "above first");
        roofs.Clear ();
        const auto plane = AddPlane ({{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}});
        AddPlane ({belowFirst ? below : above});
        AddPlane ({belowFirst ? above : below});
        RoofFindJoint (plane);
        ExpectVertices (plane, {{0, 0, 0}, {3, -0.009, 0}, {6, 0.009, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}});
    }
}

TEST_F (PlaneJoints, OutOfRangeAndDegeneratePlanesAreSafe)
{
    RoofFindJoint (0);
    RoofFindJoint (7);
    EXPECT_EQ (nDummyGroup, 0u);

    myRoof_T empty;
    roofs.Push (empty);
    myRoof_T single;
    single.vertices.Push (API_Coord3D {1, 1, 1});
    single.status.Push (0);
    roofs.Push (single);
    AddPlane ({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}});
    for (unsigned int p = 0; p < 3; ++p)
        RoofFindJoint (p);
    EXPECT_EQ (roofs[0].dummyGroup, 1u);
    EXPECT_EQ (roofs[1].dummyGroup, 2u);
    EXPECT_EQ (roofs[2].dummyGroup, 3u);
    RoofFindJoint (3);
    EXPECT_EQ (nDummyGroup, 3u);
}

TEST_F (PlaneJoints, CommonEdge)
{
    EXPECT_FALSE (CommonEdge (0, 0, 0, 0));
    const auto a = AddPlane ({{{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}}});
    const auto b = AddPlane ({{{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}}});
    struct Case { unsigned long a, b, c, d; bool common; };
    const Case cases[] = {
        {a, 2, b, 2, true},     // the ridge, run both ways
        {b, 2, a, 2, true},
        {a, 1, a, 1, true},     // an edge with itself
        {a, 0, b, 0, false},
        {a, 5, a, 0, true},     // edge index = vertex count: the edge from vertex 0
        {a + 2, 2, b, 2, true}, // plane indices wrap too
    };
    for (const Case& c : cases)
        EXPECT_EQ (CommonEdge (c.a, c.b, c.c, c.d), c.common) << c.a << "/" << c.b << " - " << c.c << "/" << c.d;

    myRoof_T empty;
    roofs.Push (empty);
    EXPECT_FALSE (CommonEdge (2, 0, a, 0));
}

} // namespace
