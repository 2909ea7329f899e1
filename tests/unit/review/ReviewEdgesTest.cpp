// The edges of each joint group, found from the planes listed by group once.
#include <gtest/gtest.h>

#include <vector>

#include "ReviewEdges.hpp"
#include "RoofPlanes.hpp"

namespace {

// A triangle at height z from (x, 0), its edges coded 11, 21, 31.
myRoof_T Triangle (double x, double z, unsigned long group)
{
    myRoof_T plane;
    for (const API_Coord3D& v : {API_Coord3D {x, 0, z}, API_Coord3D {x + 1, 0, z}, API_Coord3D {x, 1, z}, API_Coord3D {x, 0, z}})
        plane.vertices.Push (v);
    for (short code : {11, 21, 31, -1})
        plane.status.Push (code);
    plane.dummyGroup = group;
    return plane;
}

TEST (ReviewEdges, GroupsListedOnceGiveTheEdgesOfEachGroupAsTheGroupNumberDoes)
{
    // Groups interleaved; the second plane of group 2 repeats the first's edges; group 0
    // (none yet) and group 9 (beyond the count) stay out.
    GS::Array<myRoof_T> planes;
    for (const myRoof_T& p : {Triangle (0, 0, 2), Triangle (5, 0, 1), Triangle (0, 0, 2), Triangle (0, 3, 2),
                              Triangle (8, 0, 0), Triangle (9, 0, 9), Triangle (7, 0, 3)})
        planes.Push (p);
    const std::vector<std::vector<GS::UIndex>> byGroup = PlanesByReviewGroup (planes, 3);
    const std::vector<std::vector<GS::UIndex>> expected {{}, {1}, {0, 2, 3}, {6}};
    EXPECT_EQ (byGroup, expected);
    for (unsigned long group = 1; group <= 3; ++group) {
        const std::vector<ReviewEdge> listed = CollectReviewEdges (planes, byGroup[group]);
        const std::vector<ReviewEdge> numbered = CollectReviewEdges (planes, group);
        ASSERT_EQ (listed.size (), numbered.size ()) << group;
        for (size_t i = 0; i < listed.size (); ++i) {
            EXPECT_TRUE (SameEdge (listed[i].from, listed[i].to, numbered[i].from, numbered[i].to)) << group << " " << i;
            EXPECT_EQ (listed[i].code, numbered[i].code) << group << " " << i;
        }
    }
    EXPECT_EQ (CollectReviewEdges (planes, byGroup[2]).size (), 6u);
}

} // namespace
