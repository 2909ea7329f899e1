// Whole scenes: roofs, walls and fills of small houses, classified and passed
// through both section passes as a tiling run does. Coordinates in metres.
#include <gtest/gtest.h>

#include <sstream>

#include "EdgeFixtures.hpp"

namespace {

using edgetest::AddBoxWall;
using edgetest::AddPlane;
using edgetest::Codes;
using edgetest::SamePoint;

// Each scene builds its planes, runs the analysis once and then compares whole contours against
// lists of these records. A record holds the point where an edge starts and the code expected for
// that edge; the edge ends at the next record's point. Points where walls split an edge are listed
// too, and every contour or hole ends by repeating its first point with code -1.
struct Edge {
    API_Coord3D start;
    short       code;
};

// Vertex k is printed beside code k, so both lists must cover the same records, split points and
// closing records included.
std::string Describe (GS::UIndex plane)
{
    std::ostringstream text;
    const auto vertices = edgetest::Vertices (plane);
    const auto codes = Codes (plane);
    for (size_t k = 0; k < vertices.size (); ++k)
        text << "  (" << vertices[k].x << ", " << vertices[k].y << ", " << vertices[k].z << ") " << codes[k] << "\n";
    return text.str ();
}

void ExpectPlane (GS::UIndex plane, const std::vector<Edge>& expected)
{
    // The dump is built before any check, so a failure shows the whole contour as classified.
    SCOPED_TRACE ("plane " + std::to_string (plane) + ":\n" + Describe (plane));
    const auto vertices = edgetest::Vertices (plane);
    const auto codes = Codes (plane);
    // A missing or extra split point shifts all later records, so a wrong count ends the
    // comparison here, which also keeps the indexing below in range.
    ASSERT_EQ (vertices.size (), expected.size ());
    for (size_t k = 0; k < expected.size (); ++k) {
        EXPECT_TRUE (SamePoint (vertices[k], expected[k].start)) << "vertex " << k;
        EXPECT_EQ (codes[k], expected[k].code) << "edge " << k;
    }
}

class EdgeScenes : public edgetest::EdgeTest {
protected:
    // A failed assertion leaves only this method: walls and hatches are then skipped, but the
    // calling test goes on to its plane checks.
    void Analyse ()
    {
        ASSERT_TRUE (RoofStatusAll ());
        WallStatusAll ();
        HatchStatusAll ();
    }
    // The first plane is the reference, so at least one must have been added for this to check
    // anything.
    void ExpectOneGroup ()
    {
        for (const myRoof_T& plane : roofs)
            EXPECT_EQ (plane.dummyGroup, roofs[0].dummyGroup);
    }
};

// S1: two-bay gable house with a firewall, a skylight and a wall at eave height.
TEST_F (EdgeScenes, S1GableHouseWithFirewall)
{
    const auto a = AddPlane ({{{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}},
                              {{6, 1, 4}, {6, 2, 5}, {7, 2, 5}, {7, 1, 4}}});
    const auto b = AddPlane ({{{10, 8, 3}, {0, 8, 3}, {0, 4, 7}, {10, 4, 7}}});
    const auto c = AddPlane ({{{0, 8, 3}, {10, 8, 3}, {10, 12, 7}, {0, 12, 7}}});
    const auto d = AddPlane ({{{10, 16, 3}, {0, 16, 3}, {0, 12, 7}, {10, 12, 7}}});
    // The wall's face lies on the verges at x = 0 and its top is at 5.5. Plane a rises as z = 3 +
    // y, so its verge is split at y = 2.5: 141 below, 21 above.
    AddBoxWall (-0.25, -0.5, 0, 16.5, 0.0, 5.5);   // firewall
    // Its ends at x = 1 and x = 9 split the eave of plane a into three pieces, all still 11.
    AddBoxWall (1, 0, 9, 0.3, 0.0, 3.0);           // south wall
    Analyse ();

    ExpectPlane (a, {{{0, 0, 3}, 11}, {{1, 0, 3}, 11}, {{9, 0, 3}, 11}, {{10, 0, 3}, 21}, {{10, 4, 7}, 31},
                     {{0, 4, 7}, 21}, {{0, 2.5, 5.5}, 141}, {{0, 0, 3}, -1},
                     {{6, 1, 4}, 53}, {{6, 2, 5}, 52}, {{7, 2, 5}, 53}, {{7, 1, 4}, 51}, {{6, 1, 4}, -1}});
    ExpectPlane (b, {{{10, 8, 3}, 111}, {{0, 8, 3}, 141}, {{0, 5.5, 5.5}, 21}, {{0, 4, 7}, 31}, {{10, 4, 7}, 21},
                     {{10, 8, 3}, -1}});
    ExpectPlane (c, {{{0, 8, 3}, 111}, {{10, 8, 3}, 21}, {{10, 12, 7}, 31}, {{0, 12, 7}, 21}, {{0, 10.5, 5.5}, 141},
                     {{0, 8, 3}, -1}});
    ExpectPlane (d, {{{10, 16, 3}, 11}, {{0, 16, 3}, 141}, {{0, 13.5, 5.5}, 21}, {{0, 12, 7}, 31}, {{10, 12, 7}, 21},
                     {{10, 16, 3}, -1}});
    ExpectOneGroup ();
}

// S3: lean-to annex against a house wall, with a kink and a low garden wall.
TEST_F (EdgeScenes, S3LeanToWithConvexKink)
{
    // The slope is 0.7 / 2 = 0.35 here and 0.9 / 2 = 0.45 on the plane below, so the roof flattens
    // at y = 2.
    const auto u = AddPlane ({{{0, 2, 3.3}, {8, 2, 3.3}, {8, 4, 4.0}, {0, 4, 4.0}}});
    const auto l = AddPlane ({{{0, 0, 2.4}, {8, 0, 2.4}, {8, 2, 3.3}, {0, 2, 3.3}}});
    edgetest::AddWall ({{-1, 4}, {9, 4}, {9, 4.3}, {-1, 4.3}}, 0.0, 6.0);          // house wall
    edgetest::AddWall ({{-0.2, 0.5}, {0, 0.5}, {0, 3.5}, {-0.2, 3.5}}, 0.0, 3.0);   // garden wall
    Analyse ();

    ExpectPlane (u, {{{0, 2, 3.3}, 33}, {{8, 2, 3.3}, 21}, {{8, 4, 4}, 132}, {{0, 4, 4}, 21}, {{0, 2, 3.3}, -1}});
    // The garden wall starts at y = 0.5, where z = 2.4 + 0.45 * 0.5 = 2.625, and its top at 3.0
    // meets the plane at y = 0.6 / 0.45 = 4/3. Only the piece between is 141.
    ExpectPlane (l, {{{0, 0, 2.4}, 11}, {{8, 0, 2.4}, 21}, {{8, 2, 3.3}, 33}, {{0, 2, 3.3}, 21},
                     {{0, 4.0 / 3.0, 3.0}, 141}, {{0, 0.5, 2.625}, 21}, {{0, 0, 2.4}, -1}});
    ExpectOneGroup ();
}

TEST_F (EdgeScenes, S3LeanToWithConcaveKink)
{
    const auto u = AddPlane ({{{0, 2, 2.7}, {8, 2, 2.7}, {8, 4, 3.6}, {0, 4, 3.6}}});
    const auto l = AddPlane ({{{0, 0, 2.0}, {8, 0, 2.0}, {8, 2, 2.7}, {0, 2, 2.7}}});
    edgetest::AddWall ({{-1, 4}, {9, 4}, {9, 4.3}, {-1, 4.3}}, 0.0, 6.0);
    edgetest::AddWall ({{-0.2, 0.5}, {0, 0.5}, {0, 3.5}, {-0.2, 3.5}}, 0.0, 3.0);
    Analyse ();
    // The slopes are swapped, 0.45 above 0.35, yet the kink keeps code 33. Fixed indices work
    // because the garden wall touches only the verges at x = 0, which come last in both contours.
    EXPECT_EQ (Codes (u)[0], 33);
    EXPECT_EQ (Codes (l)[2], 33);
}

// S4: shed roof with chimney, flap window, gable dormer and shed dormer.
TEST_F (EdgeScenes, S4ShedRoofWithDormers)
{
    const auto m = AddPlane ({{{0, 0, 3}, {12, 0, 3}, {12, 6, 9}, {0, 6, 9}},
                              {{2, 3, 6}, {2, 3.6, 6.6}, {2.6, 3.6, 6.6}, {2.6, 3, 6}},
                              {{3.5, 1, 4}, {3.5, 2, 5}, {5, 2, 5}, {5, 1, 4}},
                              {{6, 1, 4}, {6, 2, 5}, {7, 3, 6}, {8, 2, 5}, {8, 1, 4}},
                              {{9, 2, 5}, {9, 4, 7}, {11, 4, 7}, {11, 2, 5}}});
    // The two dormer planes meet the main plane z = 3 + y along the slanted hole edges: (6, 2, 5)
    // and (7, 3, 6) lie on both. Those edges are 42 here and 56 in the main plane.
    const auto d1 = AddPlane ({{{6, 2, 5}, {6, 1, 5}, {7, 1, 6}, {7, 3, 6}}});
    const auto d2 = AddPlane ({{{8, 1, 5}, {8, 2, 5}, {7, 3, 6}, {7, 1, 6}}});
    // Only the upper edge, at y = 4 and z = 7, lies on the main plane; the lower one hangs 1.5
    // above the hole's low edge, which therefore stays 51.
    const auto s = AddPlane ({{{9, 2, 6.5}, {11, 2, 6.5}, {11, 4, 7}, {9, 4, 7}}});
    // The flap shares the hole's low edge and rises 0.866 over 0.5, about 60 degrees, so that edge
    // is 54 instead of 51.
    const auto f = AddPlane ({{{3.5, 1, 4}, {5, 1, 4}, {5, 1.5, 4.866}, {3.5, 1.5, 4.866}}});
    // Chimney walls on story 0, 0.15 thick and 10 high.
    AddBoxWall (2.0, 3.0, 2.6, 3.15, 0.0, 10.0);
    // The four walls line the inside of the opening and overlap at its corners, so their faces cut
    // each side 0.15 from both ends, at y = 3.15 and 3.45 and at x = 2.15 and 2.45.
    AddBoxWall (2.0, 3.45, 2.6, 3.6, 0.0, 10.0);
    AddBoxWall (2.0, 3.0, 2.15, 3.6, 0.0, 10.0);
    AddBoxWall (2.45, 3.0, 2.6, 3.6, 0.0, 10.0);
    // Dormer walls on story 1 (level 3.0), 2.0 high.
    AddBoxWall (6, 0.85, 8, 1.0, 3.0, 2.0);
    AddBoxWall (5.85, 1.0, 6.0, 2.0, 3.0, 2.0);
    AddBoxWall (8.0, 1.0, 8.15, 2.0, 3.0, 2.0);
    Analyse ();

    ExpectPlane (m, {{{0, 0, 3}, 11}, {{12, 0, 3}, 21}, {{12, 6, 9}, 12}, {{0, 6, 9}, 21}, {{0, 0, 3}, -1},
                     // chimney: every side split in three by the walls
                     {{2, 3, 6}, 241}, {{2, 3.15, 6.15}, 241}, {{2, 3.45, 6.45}, 241},
                     {{2, 3.6, 6.6}, 232}, {{2.15, 3.6, 6.6}, 232}, {{2.45, 3.6, 6.6}, 232},
                     {{2.6, 3.6, 6.6}, 241}, {{2.6, 3.45, 6.45}, 241}, {{2.6, 3.15, 6.15}, 241},
                     {{2.6, 3, 6}, 231}, {{2.45, 3, 6}, 231}, {{2.15, 3, 6}, 231}, {{2, 3, 6}, -1},
                     // flap window
                     {{3.5, 1, 4}, 53}, {{3.5, 2, 5}, 52}, {{5, 2, 5}, 53}, {{5, 1, 4}, 54}, {{3.5, 1, 4}, -1},
                     // gable dormer
                     {{6, 1, 4}, 241}, {{6, 2, 5}, 56}, {{7, 3, 6}, 56}, {{8, 2, 5}, 241}, {{8, 1, 4}, 231},
                     {{6, 1, 4}, -1},
                     // shed dormer
                     {{9, 2, 5}, 53}, {{9, 4, 7}, 55}, {{11, 4, 7}, 53}, {{11, 2, 5}, 51}, {{9, 2, 5}, -1}});
    ExpectPlane (d1, {{{6, 2, 5}, 11}, {{6, 1, 5}, 21}, {{7, 1, 6}, 31}, {{7, 3, 6}, 42}, {{6, 2, 5}, -1}});
    ExpectPlane (d2, {{{8, 1, 5}, 11}, {{8, 2, 5}, 42}, {{7, 3, 6}, 31}, {{7, 1, 6}, 21}, {{8, 1, 5}, -1}});
    ExpectPlane (s, {{{9, 2, 6.5}, 11}, {{11, 2, 6.5}, 21}, {{11, 4, 7}, 32}, {{9, 4, 7}, 21}, {{9, 2, 6.5}, -1}});
    ExpectPlane (f, {{{3.5, 1, 4}, 32}, {{5, 1, 4}, 21}, {{5, 1.5, 4.866}, 12}, {{3.5, 1.5, 4.866}, 21},
                     {{3.5, 1, 4}, -1}});
    ExpectOneGroup ();
}

} // namespace
