// Wall and fill sections: splits at section ends and heights, re-codes, the side test.
#include <gtest/gtest.h>

#include <algorithm>

#include "EdgeFixtures.hpp"

namespace {

using edgetest::AddBoxWall;
using edgetest::AddFill;
using edgetest::AddPlane;
using edgetest::AddWall;
using edgetest::Codes;
using edgetest::Contour;
using edgetest::SamePoint;

// 45 degrees, eaves (0..10, y 0) at z 3, top edge (y 4) at z 7.
const Contour Pitched = {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}};

GS::UIndex Classified (const std::vector<Contour>& contours)
{
    const GS::UIndex p = AddPlane (contours);
    EXPECT_TRUE (RoofStatusAll ());
    return p;
}

void ExpectStarts (GS::UIndex plane, const std::vector<API_Coord3D>& expected)
{
    const auto vertices = edgetest::Vertices (plane);
    ASSERT_EQ (vertices.size (), expected.size ());
    for (size_t k = 0; k < expected.size (); ++k)
        EXPECT_TRUE (SamePoint (vertices[k], expected[k], 1e-9)) << "vertex " << k;
}

class Sections : public edgetest::EdgeTest {};

TEST_F (Sections, AppendedSectionsReadBack)
{
    MySections list;
    SectionConstruct (&list);
    EXPECT_EQ (list.count, 0u);
    EXPECT_EQ (list.sections, nullptr);
    ASSERT_EQ (SectionAppend (&list, {0, 0}, {1, 0}, 2.0, 5.0), NoError);
    ASSERT_EQ (SectionAppend (&list, {1, 0}, {1, 1}, -1.0, 3.0), NoError);
    EXPECT_EQ (list.count, 2u);
    EXPECT_EQ (BMGetHandleSize (list.sections), 96);
    EXPECT_EQ (SectionAt (list, 1).begin.x, 1.0);
    EXPECT_EQ (SectionAt (list, 1).end.y, 1.0);
    EXPECT_EQ (SectionAt (list, 1).bottom, -1.0);
    EXPECT_EQ (SectionAt (list, 0).top, 5.0);
    SectionDestruct (&list);
    EXPECT_EQ (list.count, 0u);
    EXPECT_EQ (list.sections, nullptr);
}

TEST_F (Sections, EavesAgainstAWallDependOnTheWallsTop)
{
    struct Case { double height; short eaves; };
    // Eaves at z 3: against a wall up to 4, not against one that ends at 3 or 2.5.
    const Case cases[] = {{4.0, 131}, {3.0, 11}, {2.5, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE (c.height);
        Clear ();
        const auto p = Classified ({Pitched});
        AddBoxWall (-1, -0.3, 11, 0, 0.0, c.height);
        EXPECT_EQ (WallStatusAll (), 1u);
        EXPECT_EQ (Codes (p), (std::vector<short> {c.eaves, 21, 12, 21, -1}));
    }
}

TEST_F (Sections, AShortWallSplitsTheEavesInThree)
{
    const auto p = Classified ({Pitched});
    AddBoxWall (3, -0.3, 7, 0, 0.0, 4.0);
    WallStatusAll ();
    ExpectStarts (p, {{0, 0, 3}, {3, 0, 3}, {7, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}, {0, 0, 3}});
    EXPECT_EQ (Codes (p), (std::vector<short> {11, 131, 11, 21, 12, 21, -1}));
    EXPECT_EQ (roofs[p].geomStatus.Std (), (std::vector<short> {2, 2, 2, 3, 1, 3, 0}));
    // Unfolded positions follow the split: 3 and 7 m along the eaves.
    EXPECT_NEAR (std::fabs (roofs[p].poly2D[1].x - roofs[p].poly2D[0].x), 3.0, 1e-9);
    EXPECT_NEAR (std::fabs (roofs[p].poly2D[2].x - roofs[p].poly2D[0].x), 7.0, 1e-9);
    EXPECT_NEAR (roofs[p].poly2D[2].y, roofs[p].poly2D[0].y, 1e-9);
}

// Split points go in along the edge, whichever way the section runs.
TEST_F (Sections, SplitPointsFollowTheEdgeWhicheverWayTheSectionRuns)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE (reversed);
        Clear ();
        const auto p = Classified ({Pitched});
        if (reversed)
            AddWall ({{7, 0}, {3, 0}, {3, -0.3}, {7, -0.3}}, 0.0, 4.0);
        else
            AddWall ({{3, 0}, {7, 0}, {7, -0.3}, {3, -0.3}}, 0.0, 4.0);
        WallStatusAll ();
        ExpectStarts (p, {{0, 0, 3}, {3, 0, 3}, {7, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}, {0, 0, 3}});
    }
}

TEST_F (Sections, AVergeIsSplitAtTheWallsTop)
{
    // West verge (0,4,7) -> (0,0,3) along a wall 5 m high.
    const auto p = Classified ({Pitched});
    AddBoxWall (-0.3, -1, 0, 5, 0.0, 5.0);
    WallStatusAll ();
    ExpectStarts (p, {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}, {0, 2, 5}, {0, 0, 3}});
    EXPECT_EQ (Codes (p), (std::vector<short> {11, 21, 12, 21, 141, -1}));
}

TEST_F (Sections, AVergePassingAWallGetsBothHeightsInOrder)
{
    // East verge (10,0,3) -> (10,4,7) past a wall from z 4 to 6.
    const auto p = Classified ({Pitched});
    AddBoxWall (10, -1, 10.3, 5, 4.0, 2.0);
    WallStatusAll ();
    ExpectStarts (p, {{0, 0, 3}, {10, 0, 3}, {10, 1, 4}, {10, 3, 6}, {10, 4, 7}, {0, 4, 7}, {0, 0, 3}});
    EXPECT_EQ (Codes (p), (std::vector<short> {11, 21, 141, 21, 12, 21, -1}));
}

TEST_F (Sections, AFillAlongTheEavesRecodesThemWhateverTheHeights)
{
    const auto p = Classified ({Pitched});
    AddFill ({{-1, -1}, {11, -1}, {11, 0}, {-1, 0}});
    HatchFindJoint (p, 0);
    EXPECT_EQ (Codes (p)[0], 131);
    EXPECT_EQ (HatchStatusAll (), 1u);
    EXPECT_EQ (Codes (p), (std::vector<short> {131, 21, 12, 21, -1}));
}

TEST_F (Sections, AFillSplitsAndRecodesOpeningEdges)
{
    const Contour hole = {{6, 1, 4}, {6, 2, 5}, {7, 2, 5}, {7, 1, 4}};
    const auto p = Classified ({Pitched, hole});
    // The fill's outline runs along the opening's low edge from x 6.5 on, and up its east side.
    AddFill ({{6.5, 1}, {7, 1}, {7, 2}, {6.5, 2}});
    HatchStatusAll ();
    ExpectStarts (p, {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}, {0, 0, 3},
                      {6, 1, 4}, {6, 2, 5}, {6.5, 2, 5}, {7, 2, 5}, {7, 1, 4}, {6.5, 1, 4}, {6, 1, 4}});
    EXPECT_EQ (Codes (p), (std::vector<short> {11, 21, 12, 21, -1, 53, 52, 232, 241, 231, 51, -1}));
}

TEST_F (Sections, OnlyFreeAndOpeningEdgesMeetWalls)
{
    const auto a = AddPlane ({Pitched});
    const auto b = AddPlane ({{{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}}});
    ASSERT_TRUE (RoofStatusAll ());
    // A wall along the ridge, half its length, up to z 10.
    AddBoxWall (2, 3.9, 6, 4, 0.0, 10.0);
    WallStatusAll ();
    EXPECT_EQ (Codes (a), (std::vector<short> {11, 21, 31, 21, -1}));
    EXPECT_EQ (Codes (b), (std::vector<short> {11, 21, 31, 21, -1}));
}

TEST_F (Sections, NoPlaneNoPass)
{
    AddBoxWall (0, 0, 1, 1, 0.0, 3.0);
    EXPECT_EQ (WallStatusAll (), 0u);
    EXPECT_EQ (HatchStatusAll (), 0u);
}

// ---------------------------------------------------------------- side test

// Plane z = 3 + y (falling towards -y) with an oblique edge 0 from (0,2) to (10,0).
const Contour LowOblique = {{0, 2, 5}, {10, 0, 3}, {10, 8, 11}, {0, 8, 11}};
// The same plane with an oblique edge 2 from (10,6) to (0,8).
const Contour HighOblique = {{0, 0, 3}, {10, 0, 3}, {10, 6, 9}, {0, 8, 11}};

TEST_F (Sections, SideTestOfObliqueVerges)
{
    struct Case {
        const char* what;
        Contour contour;
        std::vector<API_Coord> wall;
        size_t edge;
        short code;
    };
    const Case cases[] = {
        {"the plane falls towards the wall", LowOblique, {{-1, 2.2}, {11, -0.2}, {11, -0.5}, {-1, 1.9}}, 0, 142},
        {"the plane falls away from the wall", HighOblique, {{11, 5.8}, {-1, 8.2}, {-1, 8.5}, {11, 6.1}}, 2, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        for (size_t shift = 0; shift < 4; ++shift) {
            SCOPED_TRACE (shift);
            Clear ();
            Contour rotated = c.contour;
            std::rotate (rotated.begin (), rotated.begin () + shift, rotated.end ());
            const auto p = Classified ({rotated});
            const size_t edge = (c.edge + 4 - shift) % 4;
            ASSERT_EQ (Codes (p)[edge], 22);
            AddWall (c.wall, 0.0, 20.0);
            WallStatusAll ();
            EXPECT_EQ (Codes (p)[edge], c.code);
        }
    }
}

TEST_F (Sections, DegenerateSideTestsFail)
{
    const auto p = Classified ({Pitched});
    struct Case {
        const char* what;
        MySection section;
        unsigned int edge;
    };
    const Case cases[] = {
        {"the fall runs along the section (a verge)", {{0, -1}, {0, 5}, 0, 10}, 3},
        {"a section of no length", {{1, 0}, {1, 0}, 0, 10}, 0},
        {"the closing vertex", {{-1, 0}, {11, 0}, 0, 10}, 4},
        {"an index past the plane", {{-1, 0}, {11, 0}, 0, 10}, 9},
    };
    for (const Case& c : cases)
        EXPECT_FALSE (SectionSideTest (p, c.edge, c.section)) << c.what;
    EXPECT_FALSE (SectionSideTest (p + 1, 0, cases[0].section));

    // A flat plane falls nowhere.
    const auto flat = AddPlane ({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}});
    roofs[flat].status = GS::Array<short> {21, 21, 21, 21, -1};
    EXPECT_FALSE (SectionSideTest (flat, 0, MySection {{-1, -1}, {5, -1}, 0, 10}));
}

// A plane reaching y = 1e16: there the plan arithmetic finds the section's ends on
// an edge they are not on, and each split would ask for the next.
TEST_F (Sections, PassesThatWouldSplitWithoutEndStopAtTheirBound)
{
    struct Case {
        const char* what;
        bool        wall;
    };
    const Case cases[] = {{"a wall", true}, {"a fill", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        Clear ();
        const auto p = Classified ({{{0, 0, 2.4}, {8, 0, 2.4}, {8, 1e16, 4.0}, {0, 1e16, 4.0}}});
        const std::vector<API_Coord> outline {{-1, 4}, {9, 4}, {9, 4.3}, {-1, 4.3}};
        if (c.wall)
            AddWall (outline, 0.0, 6.0);
        else
            AddFill (outline);
        EXPECT_EQ (c.wall ? WallStatusAll () : HatchStatusAll (), SectionPassAborted);
        // Four sections add at most eight vertices to an edge before the pass gives up.
        EXPECT_LE (roofs[p].vertices.GetSize (), 5u + MaxSplitsPerSection * 4u + 1u);
    }
}

} // namespace
