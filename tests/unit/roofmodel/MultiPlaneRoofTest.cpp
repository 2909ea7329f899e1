// Multi-plane roofs read into planes: one plane per skeleton face, every plane flat, and
// neighbouring planes meeting in exactly the same vertices.
#include "RoofProjects.hpp"

#include <cmath>

namespace {

using namespace roofmodel;

constexpr double Tan30 = 0.57735026918962576;
constexpr double Cos30 = 0.86602540378443865;

class MultiPlaneRoofTest : public ::testing::Test {
protected:
    void TearDown () override { RoofDestruct (); }

    // Every vertex of a plane lies on the plane through its first three distinct vertices.
    static void ExpectFlat (const myRoof_T& plane, GS::UIndex index)
    {
        const API_Coord3D& a = plane.vertices[0];
        const API_Coord3D n = NewellNormal (plane.vertices);
        const double len = std::sqrt (n.x * n.x + n.y * n.y + n.z * n.z);
        ASSERT_GT (len, 0.0);
        for (const API_Coord3D& v : plane.vertices) {
            const double d = ((v.x - a.x) * n.x + (v.y - a.y) * n.y + (v.z - a.z) * n.z) / len;
            EXPECT_NEAR (d, 0.0, 1e-9) << "plane " << index;
        }
    }

    // Vertices of two planes that are nearly the same are exactly the same.
    static void ExpectSharedVerticesEqual ()
    {
        for (GS::UIndex a = 0; a < roofs.GetSize (); ++a)
            for (GS::UIndex b = a + 1; b < roofs.GetSize (); ++b)
                for (const API_Coord3D& p : roofs[a].vertices)
                    for (const API_Coord3D& q : roofs[b].vertices)
                        if (std::fabs (p.x - q.x) < 0.01 && std::fabs (p.y - q.y) < 0.01 && std::fabs (p.z - q.z) < 0.01) {
                            EXPECT_EQ (p.x, q.x);
                            EXPECT_EQ (p.y, q.y);
                            EXPECT_EQ (p.z, q.z);
                        }
    }

    static int PlanesWithVertex (double x, double y, double z)
    {
        int count = 0;
        for (const myRoof_T& plane : roofs) {
            for (const API_Coord3D& v : plane.vertices) {
                if (std::fabs (v.x - x) < 1e-9 && std::fabs (v.y - y) < 1e-9 && std::fabs (v.z - z) < 1e-9) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    static double TotalArea ()
    {
        double area = 0.0;
        for (const myRoof_T& plane : roofs)
            area += plane.netArea;
        return area;
    }
};

TEST_F (MultiPlaneRoofTest, HipRoofGivesTwoTrapezoidsAndTwoTriangles)
{
    host::ProjectState state = BaseState ();
    state.elements.push_back (PolyRoof (1, Rectangle (0, 0, 10, 6)));
    UseProject (state);

    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    SCOPED_TRACE (DescribePlanes ());
    ASSERT_EQ (roofs.GetSize (), 4u);

    int trapezoids = 0, triangles = 0;
    for (GS::UIndex i = 0; i < roofs.GetSize (); ++i) {
        const myRoof_T& plane = roofs[i];
        trapezoids += plane.vertices.GetSize () == 5 ? 1 : 0;
        triangles += plane.vertices.GetSize () == 4 ? 1 : 0;
        EXPECT_NEAR (plane.slope, Pi / 6.0, 1e-9);
        EXPECT_TRUE (plane.turned);
        EXPECT_EQ (plane.roofGuid, RoofGuid (1));
        ExpectFlat (plane, i);
    }
    EXPECT_EQ (trapezoids, 2);
    EXPECT_EQ (triangles, 2);

    // The ridge from (3,3) to (7,3), shared by the two trapezoids and one triangle each.
    const double ridge = 3.0 + 3.0 * Tan30;
    EXPECT_EQ (PlanesWithVertex (3, 3, ridge), 3);
    EXPECT_EQ (PlanesWithVertex (7, 3, ridge), 3);
    ExpectSharedVerticesEqual ();
    EXPECT_NEAR (TotalArea (), 60.0 / Cos30, 1e-9);
}

TEST_F (MultiPlaneRoofTest, LShapedRoofHasItsValley)
{
    host::Polygon outline;
    outline.contours.push_back ({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
    host::ProjectState state = BaseState ();
    state.elements.push_back (PolyRoof (1, outline));
    UseProject (state);

    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    SCOPED_TRACE (DescribePlanes ());
    ASSERT_EQ (roofs.GetSize (), 6u);
    for (GS::UIndex i = 0; i < roofs.GetSize (); ++i)
        ExpectFlat (roofs[i], i);
    // The valley starts at the inner corner, between the planes of its two eaves.
    EXPECT_EQ (PlanesWithVertex (4, 4, 3), 2);
    ExpectSharedVerticesEqual ();
    EXPECT_NEAR (TotalArea (), 64.0 / Cos30, 1e-9);
}

} // namespace
