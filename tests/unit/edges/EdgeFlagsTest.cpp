// Edge flagging: connection, slope, side, neighbour and dihedral angle of every edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EdgeFixtures.hpp"
#include "PolySet.hpp"

namespace {

using edgetest::Contour3;
using edgetest::PolySet;

std::string ErrText (const Tiling& tiling)
{
    return tiling.GetErrText () != nullptr ? tiling.GetErrText () : "";
}

// Checks and flags a set; the checker stays for inspection.
class Flagged {
public:
    explicit Flagged (const std::vector<std::vector<Contour3>>& polygons) : set (polygons), tiling (Tiling::Silent {})
    {
        set.GiveTo (tiling);
        checked = tiling.CheckPolys ();
        flagged = checked && tiling.SetStatuses ();
    }
    const TileVertex_T& Edge (unsigned long i, unsigned long k) { return set.Vert (i, k); }

    PolySet set;
    Tiling  tiling;
    bool    checked = false;
    bool    flagged = false;
};

// Pitched planes of a gable roof, 45 degrees, eaves at z 3 and ridge (0..10, y 4) at z 7.
const Contour3 South = {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}};
const Contour3 North = {{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}};

class EdgeFlags : public edgetest::EdgeTest {};

TEST_F (EdgeFlags, ASinglePitchedPlane)
{
    Flagged f ({{South}});
    ASSERT_TRUE (f.flagged);
    struct Expected { int slope; int side; };
    const Expected edges[] = {{Slope_Horizontal, Side_Lower}, {Slope_FallLine, Side_NotSet},
                              {Slope_Horizontal, Side_Upper}, {Slope_FallLine, Side_NotSet}};
    for (unsigned long k = 0; k < 4; ++k) {
        SCOPED_TRACE (k);
        EXPECT_EQ (f.Edge (0, k).connType, Conn_Free);
        EXPECT_EQ (f.Edge (0, k).slopeType, edges[k].slope);
        EXPECT_EQ (f.Edge (0, k).horizSide, edges[k].side);
        EXPECT_EQ (f.Edge (0, k).neigPolyIndex, TileNoIndex);
        EXPECT_EQ (f.Edge (0, k).flags, 0u);
    }
    const TileVertex_T& closing = f.Edge (0, 4);
    EXPECT_EQ (closing.connType, Conn_NotSet);
    EXPECT_EQ (closing.slopeType, Slope_NotSet);
    EXPECT_EQ (closing.neigPolyIndex, TileNoIndex);
}

TEST_F (EdgeFlags, TheRidgeOfAGableIsSharedAndConvex)
{
    Flagged f ({{South}, {North}});
    ASSERT_TRUE (f.flagged);
    const TileVertex_T& first = f.Edge (0, 2);
    const TileVertex_T& second = f.Edge (1, 2);
    EXPECT_EQ (first.connType, Conn_Shared);
    EXPECT_EQ (second.connType, Conn_Shared);
    EXPECT_EQ (first.neigPolyIndex, 1u);
    EXPECT_EQ (first.neigEdgeIndex, 2u);
    EXPECT_EQ (second.neigPolyIndex, 0u);
    EXPECT_EQ (second.neigEdgeIndex, 2u);
    EXPECT_EQ (first.neigPolyType, TilePoly_Roof);
    EXPECT_EQ (first.flags, EdgeFlag_FirstOfPair);
    EXPECT_EQ (second.flags, EdgeFlag_SecondOfPair);
    EXPECT_NEAR (first.planeAngle, 1.5 * RoofTol::Pi, 1e-9);
    EXPECT_EQ (first.angleType, Angle_Convex);
    EXPECT_EQ (second.angleType, Angle_Convex);
}

// The second plane meets the first (45 degrees, falling towards -y) along y = 4, z = 7.
TEST_F (EdgeFlags, DihedralAngleClasses)
{
    auto upper = [] (double rise) {
        return Contour3 {{0, 4, 7}, {10, 4, 7}, {10, 8, 7 + rise}, {0, 8, 7 + rise}};
    };
    struct Case {
        const char* what;
        Contour3 other;
        double angle;
        int type;
    };
    const double deg = RoofTol::Pi / 180.0;
    // A joint the surface bends up at (concave) measures the bend itself, a convex
    // one pi plus the bend.
    const Case cases[] = {
        {"much steeper above: a valley", upper (8.0), (std::atan (2.0) - RoofTol::Pi / 4.0), Angle_Concave},
        {"coplanar", upper (4.0), RoofTol::Pi, Angle_Coplanar},
        {"one degree steeper above", upper (4.0 * std::tan (46.0 * deg)), 1.0 * deg, Angle_NearFlat},
        {"one degree flatter above", upper (4.0 * std::tan (44.0 * deg)), 181.0 * deg, Angle_NearFlat},
        {"ten degrees flatter above", upper (4.0 * std::tan (35.0 * deg)), 190.0 * deg, Angle_Convex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        Flagged f ({{South}, {c.other}});
        ASSERT_TRUE (f.flagged);
        const TileVertex_T& edge = f.Edge (0, 2);
        ASSERT_EQ (edge.connType, Conn_Shared);
        EXPECT_EQ (edge.angleType, c.type);
        EXPECT_NEAR (edge.planeAngle, c.angle, 1e-6);
    }
}

TEST_F (EdgeFlags, SlopeClassOfAnEdgeAcrossTheFallLine)
{
    // On the plane z = 3 + y, edge 0 runs 4 m along x while rising by `rise` in y and z;
    // nearly horizontal means a rise below 2.5 % of the length plus 1 cm (0.11 here).
    struct Case { double rise; int slope; };
    const Case cases[] = {{0.005, Slope_Horizontal}, {0.05, Slope_NearHoriz}, {0.2, Slope_Other}};
    for (const Case& c : cases) {
        SCOPED_TRACE (c.rise);
        Flagged f ({{{{0, 0, 3}, {4, c.rise, 3 + c.rise}, {4, 4, 7}, {0, 4, 7}}}});
        ASSERT_TRUE (f.flagged);
        EXPECT_EQ (f.Edge (0, 0).slopeType, c.slope);
        EXPECT_EQ (f.Edge (0, 0).horizSide, c.slope == Slope_Other ? Side_NotSet : Side_Lower);
    }
}

// A piece of a verge shorter than the horizontal bound's rise still runs along the fall
// line; one left level there (a node the sharing moved onto the eaves' height) does not.
TEST_F (EdgeFlags, AnEdgeAlongTheFallLineRisesWithThePlane)
{
    struct Case { const char* what; double y, z; int slope; };
    const Case cases[] = {{"rising with the plane", 0.009, 3.009, Slope_FallLine},
                          {"level", 0.015, 3.0, Slope_Horizontal}};
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        Flagged f ({{{{0, 0, 3}, {10, 0, 3}, {10, c.y, c.z}, {10, 4, 7}, {0, 4, 7}}}});
        ASSERT_TRUE (f.flagged);
        EXPECT_EQ (f.Edge (0, 1).slopeType, c.slope);
        EXPECT_EQ (f.Edge (0, 1).horizSide, c.slope == Slope_Horizontal ? Side_Lower : Side_NotSet);
    }
}

// An edge rising less than 1 cm is level unless it rises 15% of its length or more: a
// piece of a hip or valley a few centimetres long between skeleton nodes.
TEST_F (EdgeFlags, AShortEdgeRisingSteeplyIsNoLevelEdge)
{
    struct Case { double run, rise; int slope; };
    const Case cases[] = {{0.02, 0.004, Slope_Other}, {0.05, 0.009, Slope_Other}, {0.05, 0.006, Slope_Horizontal},
                          {0.5, 0.009, Slope_Horizontal}};
    for (const Case& c : cases) {
        SCOPED_TRACE (testing::Message () << c.run << " rising " << c.rise);
        // On the plane z = 3 + y: edge 0 runs `run` along x while rising `rise` in y and z.
        Flagged f ({{{{0, 0, 3}, {c.run, c.rise, 3 + c.rise}, {4, 4, 7}, {0, 4, 7}}}});
        ASSERT_TRUE (f.flagged);
        EXPECT_EQ (f.Edge (0, 0).slopeType, c.slope);
    }
}

TEST_F (EdgeFlags, AnEdgeSharedByThreePlanesFailsInEveryOrder)
{
    const Contour3 steep = {{0, 4, 7}, {10, 4, 7}, {10, 6, 12}, {0, 6, 12}};
    std::vector<Contour3> planes = {South, North, steep};
    std::vector<int> order = {0, 1, 2};
    do {
        SCOPED_TRACE (::testing::PrintToString (order));
        Flagged f ({{planes[order[0]]}, {planes[order[1]]}, {planes[order[2]]}});
        ASSERT_TRUE (f.checked);
        EXPECT_FALSE (f.flagged);
        EXPECT_NE (ErrText (f.tiling).find ("Multiple (morer than 2) connecting polygon edges found at polygon 0, edge "),
                   std::string::npos);
    } while (std::next_permutation (order.begin (), order.end ()));
}

TEST_F (EdgeFlags, APolygonCrossingItselfStopsTheFlagging)
{
    // Edge 2 (6,4) -> (2,-2) crosses edge 0 at (10/3, 0).
    Flagged f ({{{{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {2, -2, 0}}}});
    ASSERT_TRUE (f.checked);
    EXPECT_FALSE (f.flagged);
    EXPECT_NE (ErrText (f.tiling).find ("Intersecting polygon edges found at polygon 0, edge 2"), std::string::npos);
    const auto crossings = recorder.WithPen (CrossingMarkerPen);
    ASSERT_FALSE (crossings.empty ());
    for (const auto& mark : crossings) {
        EXPECT_NEAR (mark.x, 10.0 / 3.0, 1e-9);
        EXPECT_NEAR (mark.y, 0.0, 1e-9);
    }
}

TEST_F (EdgeFlags, AnEdgeCrossingAnotherPlanesEdgeIsNeitherFreeNorShared)
{
    // Edge 1 of the first square, (4,0) -> (4,4), crosses the second square's edge at (4,2).
    Flagged f ({{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}}, {{{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}}}});
    ASSERT_TRUE (f.flagged);
    EXPECT_EQ (f.Edge (0, 0).connType, Conn_Free);
    EXPECT_EQ (f.Edge (0, 1).connType, Conn_NotSet);
    EXPECT_EQ (f.Edge (0, 1).neigPolyIndex, TileNoIndex);
}

TEST_F (EdgeFlags, FlatPolygonAndHoleSides)
{
    Flagged f ({{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}}}});
    ASSERT_TRUE (f.flagged);
    for (unsigned long k = 0; k < 10; ++k) {
        if (k == 4 || k == 9)
            continue;
        SCOPED_TRACE (k);
        EXPECT_EQ (f.Edge (0, k).slopeType, Slope_FallLine);
        EXPECT_EQ (f.Edge (0, k).horizSide, k < 4 ? Side_Lower : Side_Upper);
    }
}

TEST_F (EdgeFlags, TheLowEdgeOfAnOpeningIsItsLowerEdge)
{
    const Contour3 hole = {{6, 1, 4}, {6, 2, 5}, {7, 2, 5}, {7, 1, 4}};
    Flagged f ({{South, hole}});
    ASSERT_TRUE (f.flagged);
    EXPECT_EQ (f.Edge (0, 6).horizSide, Side_Upper);    // (6,2,5) -> (7,2,5)
    EXPECT_EQ (f.Edge (0, 8).horizSide, Side_Lower);    // (7,1,4) -> (6,1,4)
    EXPECT_TRUE (f.Edge (0, 8).isHole);
}

} // namespace
