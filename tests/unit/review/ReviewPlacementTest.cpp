// Placing the review objects of a run: one per joint group, each edge once.
#include "ReviewFixture.hpp"

namespace {

using namespace reviewtest;

bool SamePoint (const V& a, const V& b)
{
    return std::fabs (a.x - b.x) < 1e-9 && std::fabs (a.y - b.y) < 1e-9 && std::fabs (a.z - b.z) < 1e-9;
}

// Two planes sharing their ridge give it once, with the first plane's code; the second
// plane's ridge may lie a few millimetres off, as joined vertices do.
TEST_F (Review, SharedEdgeIsCarriedOnceWithTheFirstPlanesCode)
{
    for (double dy : {0.0, 0.005}) {
        host::Project ().Clear ();
        LoadProject (placetest::Project (""));
        host::Project ().GoToStory (1);
        Use ({South ({11, 21, 31, 21, -1}, 1), North ({11, 21, 41, 21, -1}, 1, dy)});
        ASSERT_TRUE (Place ());
        ASSERT_EQ (ReviewObjects ().size (), 1u);
        ASSERT_EQ (dummies.count, 1);
        const DummyRecord record = Record (0);
        EXPECT_EQ (record.group, 1);
        EXPECT_EQ (record.edgeCount, 7);
        EXPECT_EQ (record.story, 1);
        EXPECT_DOUBLE_EQ (record.origin.x, 0.0);
        EXPECT_DOUBLE_EQ (record.origin.y, 0.0);
        EXPECT_DOUBLE_EQ (record.level, 0.0);   // z 3 on story 1 at level 3

        const API_Element element = Object (record.guid);
        EXPECT_EQ (element.header.floorInd, 1);
        EXPECT_DOUBLE_EQ (element.object.level, 0.0);
        const std::vector<Row> rows = Rows (record.guid);
        EXPECT_EQ (Codes (rows), (std::vector<int> {8, 7, 2, 7, 8, 7, 7})) << "dy " << dy;
        EXPECT_TRUE (SamePoint (rows[2].from, {10, 4, 7}) && SamePoint (rows[2].to, {0, 4, 7}));
        for (const Row& r : rows)
            EXPECT_EQ (r.now, r.placed);
        // The placed review objects are selected.
        EXPECT_EQ (host::Project ().Selection (), (std::vector<API_Guid> {record.guid}));
        ASSERT_TRUE (Delete ());
        FreeDummies ();
    }
}

// The step from a contour's closing vertex to the hole is no edge; the hole's edges are.
TEST_F (Review, HoleGivesItsEdgesButNoEdgeBetweenContours)
{
    Use ({Plane ({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 2, 0}},
                 {11, 21, 12, 21, -1, 51, 53, 53, -1}, 1)});
    ASSERT_TRUE (Place ());
    ASSERT_EQ (dummies.count, 1);
    const std::vector<Row> rows = Rows (Record (0).guid);
    EXPECT_EQ (Codes (rows), (std::vector<int> {8, 7, 4, 7, 13, 13, 13}));
    for (const Row& r : rows)
        EXPECT_FALSE (SamePoint (r.from, {0, 0, 0}) && SamePoint (r.to, {2, 2, 0}));
    // On story 1 (level 3) an object at z 0 stands 3 below its story.
    EXPECT_DOUBLE_EQ (Object (Record (0).guid).object.level, -3.0);
}

// A group whose planes all have one vertex gets no object: fewer records than groups.
TEST_F (Review, GroupWithoutEdgesPlacesNothing)
{
    Use ({Plane ({{1, 1, 1}}, {11}, 1), Plane ({{2, 2, 2}}, {11}, 1), South ({11, 21, 31, 21, -1}, 2)});
    ASSERT_TRUE (Place ());
    ASSERT_EQ (ReviewObjects ().size (), 1u);
    ASSERT_EQ (dummies.count, 1);
    EXPECT_EQ (Record (0).group, 2);
    EXPECT_EQ (Record (0).edgeCount, 4);
}

// A review object that cannot be made takes those already made with it.
int creates = 0;
GSErrCode SecondCreateFails (API_Element* element, API_ElementMemo* memo)
{
    if (++creates == 2)
        return APIERR_MEMFULL;
    return host::GetFunctionTable ().ACAPI_Element_Create (element, memo);
}

TEST_F (Review, FailedPlacementLeavesNoReviewObject)
{
    Use ({South ({11, 21, 31, 21, -1}, 1), North ({11, 21, 31, 21, -1}, 2), South ({11, 21, 31, 21, -1}, 3)});
    creates = 0;
    patch.Table ().ACAPI_Element_Create = &SecondCreateFails;
    patch.Apply ();
    EXPECT_FALSE (Place ());
    EXPECT_EQ (creates, 2);
    EXPECT_TRUE (ReviewObjects ().empty ());
    EXPECT_EQ (dummies.count, 0);
    EXPECT_EQ (dummies.records, nullptr);
    EXPECT_TRUE (Shown ("Could not place the edge review object"));
}

// Deleting leaves every other object alone.
TEST_F (Review, DeleteDummiesTakesOnlyReviewObjects)
{
    LoadProject (placetest::Project (placetest::TileObject ("T1", placetest::GableNodes, placetest::GableStat, 5,
                                                            R"("position": [0, 0], "level": 3.001)")));
    Use ({South ({11, 21, 31, 21, -1}, 1), North ({11, 21, 31, 21, -1}, 2)});
    ASSERT_TRUE (Place ());
    ASSERT_EQ (ReviewObjects ().size (), 2u);
    ASSERT_TRUE (Delete ());
    EXPECT_TRUE (ReviewObjects ().empty ());
    EXPECT_TRUE (Exists (Guid ("T1")));
}

} // namespace
