// Wall and fill passes on the inclined sides of an opening (code 53), and the section
// list when the host has no memory left.
#include <gtest/gtest.h>

#include "EdgeFixtures.hpp"
#include "gsroot/MemoryFailures.hpp"

namespace {

using edgetest::AddFill;
using edgetest::AddPlane;
using edgetest::AddWall;
using edgetest::Codes;
using edgetest::Contour;

// 45 degrees, eaves (0..10, y 0) at z 3, top edge (y 4) at z 7, with an opening whose
// top is notched: the roof reaches down into it between (5,3), (6,2) and (7,3).
const Contour Pitched = {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}};
const Contour Notched = {{4, 1, 4}, {5, 3, 6}, {6, 2, 5}, {7, 3, 6}, {8, 1, 4}};

class SectionRecode : public edgetest::EdgeTest {};

// An inclined opening side along a wall or fill becomes 242 where the roof falls
// towards it (the notch's side (5,3)-(6,2)) and 241 where it falls away ((7,3)-(8,1)).
TEST_F (SectionRecode, InclinedOpeningSidesByTheirFall)
{
    struct Case {
        const char* what;
        bool wall;
        std::vector<API_Coord> outline;
        std::vector<short> codes;
    };
    const Case cases[] = {
        {"a fill beside the notch", false, {{5, 3}, {6, 2}, {6, 3.5}}, {11, 21, 12, 21, -1, 53, 242, 53, 53, 51, -1}},
        {"a wall beside the notch", true, {{4.8, 3.2}, {6.2, 1.8}, {6.4, 2.0}, {5.0, 3.4}},
         {11, 21, 12, 21, -1, 53, 242, 53, 53, 51, -1}},
        {"a fill beside the opening's east side", false, {{7, 3}, {8, 1}, {9, 3}},
         {11, 21, 12, 21, -1, 53, 53, 53, 241, 51, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        Clear ();
        const auto p = AddPlane ({Pitched, Notched});
        ASSERT_TRUE (RoofStatusAll ());
        ASSERT_EQ (Codes (p), (std::vector<short> {11, 21, 12, 21, -1, 53, 53, 53, 53, 51, -1}));
        if (c.wall) {
            AddWall (c.outline, 0.0, 20.0);
            WallStatusAll ();
        } else {
            AddFill (c.outline);
            HatchStatusAll ();
        }
        EXPECT_EQ (Codes (p), c.codes);
    }
}

// A list that cannot grow keeps every record it had, and takes the next one once
// memory is back.
TEST_F (SectionRecode, AppendingWithoutMemoryKeepsTheList)
{
    MySections list;
    SectionConstruct (&list);
    {
        host::AllocationFailure noMemory;
        EXPECT_EQ (SectionAppend (&list, {0, 0}, {1, 0}, 0.0, 3.0), APIERR_MEMFULL);
    }
    EXPECT_EQ (list.count, 0u);
    EXPECT_EQ (list.sections, nullptr);

    ASSERT_EQ (SectionAppend (&list, {0, 0}, {1, 0}, 0.0, 3.0), NoError);
    ASSERT_EQ (SectionAppend (&list, {1, 0}, {1, 2}, -1.0, 4.0), NoError);
    const GSHandle before = list.sections;
    {
        host::AllocationFailure noMemory;
        EXPECT_EQ (SectionAppend (&list, {1, 2}, {0, 2}, 0.5, 2.5), APIERR_MEMFULL);
    }
    EXPECT_EQ (list.count, 2u);
    EXPECT_EQ (list.sections, before);
    EXPECT_EQ (BMGetHandleSize (list.sections), 2 * static_cast<Int32> (sizeof (MySection)));
    EXPECT_EQ (SectionAt (list, 0).end.x, 1.0);
    EXPECT_EQ (SectionAt (list, 1).end.y, 2.0);
    EXPECT_EQ (SectionAt (list, 1).bottom, -1.0);
    EXPECT_EQ (SectionAt (list, 1).top, 4.0);

    ASSERT_EQ (SectionAppend (&list, {1, 2}, {0, 2}, 0.5, 2.5), NoError);
    EXPECT_EQ (list.count, 3u);
    EXPECT_EQ (SectionAt (list, 2).begin.y, 2.0);
    SectionDestruct (&list);
}

} // namespace
