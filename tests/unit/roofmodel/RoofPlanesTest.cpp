// The plane list: wrapping vertex access, inserted vertices, and the counters.
#include "RoofProjects.hpp"

namespace {

// Each point gives one entry in each of five parallel arrays. Status 1, geomStatus 2 and a guid
// other than APINULLGuid act as markers, so the zero entries of InsertRoofPoint can be told from
// those pushed here.
myRoof_T PlaneOf (std::initializer_list<API_Coord3D> points)
{
    myRoof_T plane;
    for (const API_Coord3D& p : points) {
        plane.vertices.Push (p);
        plane.status.Push (1);
        plane.poly2D.Push ({p.x, p.y});
        plane.edgeObjects.Push (APIGuidFromString ("00000000-0000-0000-0000-0000000000E1"));
        plane.geomStatus.Push (2);
    }
    return plane;
}

class RoofPlanesTest : public ::testing::Test {
protected:
    void SetUp () override { RoofConstruct (); }
    void TearDown () override { RoofDestruct (); }
};

TEST_F (RoofPlanesTest, GetRoofPointWrapsBothIndices)
{
    // Planes of three and two vertices, so the index has to wrap by the size of the plane the
    // wrapped row selects: row 3 of 2 is plane 1, where index 1 has x = 6.
    roofs.Push (PlaneOf ({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    roofs.Push (PlaneOf ({{5, 5, 5}, {6, 5, 5}}));
    struct Case { unsigned long row, index; double x; } cases[] = {
        {0, 0, 0}, {0, 2, 1}, {0, 3, 0}, {0, 4, 1},    // index n is vertex 0
        {1, 1, 6}, {1, 2, 5},
        {2, 0, 0}, {3, 1, 6},                           // row = plane count is plane 0
    };
    for (const Case& c : cases)
        EXPECT_EQ (GetRoofPoint (c.row, c.index).x, c.x) << c.row << "/" << c.index;
}

TEST_F (RoofPlanesTest, GetRoofPointWithoutPlaneOrVertexIsTheOrigin)
{
    // An empty list leaves no count to wrap row 3 by, so the origin is the answer; the plane
    // without vertices below is the same case for the index.
    const API_Coord3D none = GetRoofPoint (3, 7);
    EXPECT_EQ (none.x, 0.0);
    EXPECT_EQ (none.y, 0.0);
    EXPECT_EQ (none.z, 0.0);
    roofs.Push (myRoof_T ());
    const API_Coord3D empty = GetRoofPoint (0, 2);
    EXPECT_EQ (empty.x, 0.0);
    EXPECT_EQ (empty.y, 0.0);
    EXPECT_EQ (empty.z, 0.0);
}

TEST_F (RoofPlanesTest, InsertRoofPointAddsZeroEntriesToEveryArray)
{
    roofs.Push (PlaneOf ({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
    // Moves old vertices 1 and 2 up to 2 and 3. Index 4 then equals the size and appends, so the
    // zero entries are 1 and 4, and the old vertex with x = 4 is at 2.
    InsertRoofPoint (0, 1);
    InsertRoofPoint (0, 4);     // at the end
    const myRoof_T& p = roofs[0];
    ASSERT_EQ (p.vertices.GetSize (), 5u);
    for (GS::UIndex i : {1u, 4u}) {
        EXPECT_EQ (p.vertices[i].x, 0.0);
        EXPECT_EQ (p.status[i], 0);
        EXPECT_EQ (p.poly2D[i].x, 0.0);
        EXPECT_EQ (p.edgeObjects[i], APINULLGuid);
        EXPECT_EQ (p.geomStatus[i], 0);
    }
    EXPECT_EQ (p.vertices[2].x, 4.0);
    EXPECT_EQ (p.status.GetSize (), 5u);
    EXPECT_EQ (p.poly2D.GetSize (), 5u);
    EXPECT_EQ (p.edgeObjects.GetSize (), 5u);
    EXPECT_EQ (p.geomStatus.GetSize (), 5u);
}

TEST_F (RoofPlanesTest, ClearSelectedKeepsThePlanesAndDestructEmptiesThem)
{
    roofs.Push (PlaneOf ({{0, 0, 0}}));
    roofs[0].selected = 1;
    nSelRoofs = 1;
    nDummyGroup = 4;
    clearSelected ();
    EXPECT_EQ (roofs.GetSize (), 1u);
    EXPECT_EQ (roofs[0].selected, 0);
    EXPECT_EQ (nSelRoofs, 0u);
    EXPECT_EQ (nDummyGroup, 4u);
    // TearDown calls this a second time, so it has to work on a list that is already empty.
    RoofDestruct ();
    EXPECT_TRUE (roofs.IsEmpty ());
    EXPECT_EQ (nDummyGroup, 0u);
}

} // namespace
