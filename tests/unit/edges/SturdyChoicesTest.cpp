// Three places where the analysis takes the sturdier way: the edge flagging scans
// every edge to the end, the plane joints take a corner within 0.01 of an edge's end
// for that end, and removing a vertex lowers the count even when the list cannot shrink.
#include <gtest/gtest.h>

#include <string>

#include "EdgeFixtures.hpp"
#include "PlaneJoints.hpp"
#include "PolySet.hpp"
#include "gsroot/MemoryFailures.hpp"

namespace {

using edgetest::AddPlane;
using edgetest::Contour3;
using edgetest::PolySet;

class SturdyChoices : public edgetest::EdgeTest {};

// Square A's edge (4,0)-(4,4) is crossed by an edge of B before C, which shares it,
// is compared: the edge still finds C as its neighbour.
TEST_F (SturdyChoices, AnEdgeCrossedByOnePlaneStillFindsThePlaneItShares)
{
    const Contour3 a = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const Contour3 b = {{2, 1, 0}, {6, 1, 0}, {6, 3, 0}, {2, 3, 0}};
    const Contour3 c = {{4, 0, 0}, {8, 0, 0}, {8, 4, 0}, {4, 4, 0}};
    PolySet set ({{a}, {b}, {c}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    ASSERT_TRUE (tiling.CheckPolys ());
    ASSERT_TRUE (tiling.SetStatuses ()) << (tiling.GetErrText () != nullptr ? tiling.GetErrText () : "");

    const TileVertex_T& shared = set.Vert (0, 1);
    ASSERT_EQ (shared.pos.x, 4.0);
    ASSERT_EQ (shared.pos.y, 0.0);
    EXPECT_EQ (shared.connType, Conn_Shared);
    EXPECT_EQ (shared.neigPolyIndex, 2u);
    EXPECT_EQ (shared.neigEdgeIndex, 3u);
    EXPECT_EQ (shared.angleType, Angle_Coplanar);
}

// A corner of another plane on the edge's line, that plane's edge running on past the
// edge's end: within 0.01 of the end the corner is that end (no 5 mm edge is made,
// the planes join over their common stretch); farther in, the edge is split there.
TEST_F (SturdyChoices, ACornerNextToAnEdgesEndIsThatEnd)
{
    struct Case {
        const char* what;
        double corner;          // x of the other plane's corner on the edge (0,0)-(10,0)
        GS::UIndex vertices;    // of the edge's plane afterwards
        bool joined;
    };
    const Case cases[] = {
        {"5 mm before the end", 9.995, 5, true},
        {"5 mm after the start", 0.005, 5, true},
        {"exactly on the end: the planes only touch", 10.0, 5, false},
        {"2 cm before the end", 9.98, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        Clear ();
        const auto p = AddPlane ({{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}});
        // The other plane's edge runs from the corner on past the nearer end.
        const double from = c.corner < 5.0 ? -3.0 : c.corner;
        const double to = c.corner < 5.0 ? c.corner : 13.0;
        const auto k = AddPlane ({{{to, 0, 0}, {from, 0, 0}, {from, -4, 0}, {to, -4, 0}}});
        RoofFindJoint (p);
        EXPECT_EQ (roofs[p].vertices.GetSize (), c.vertices);
        EXPECT_EQ (roofs[p].dummyGroup == roofs[k].dummyGroup && roofs[k].dummyGroup != 0, c.joined);
        for (GS::UIndex i = 0; i + 1 < roofs[p].vertices.GetSize (); ++i)
            EXPECT_GE (PointDistance3 (roofs[p].vertices[i], roofs[p].vertices[i + 1]), 0.01) << "edge " << i;
    }
}

// When the host cannot shrink the block, the record is still gone: the count falls,
// the rest moves down, and the failure is in the error text.
TEST_F (SturdyChoices, RemovingAVertexLowersTheCountWhenTheListCannotShrink)
{
    PolySet set ({{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    const Int32 blockBefore = BMGetHandleSize (set.Poly (0).verts);
    bool removed = false;
    {
        host::AllocationFailure noMemory;
        removed = tiling.RemoveVertex (0, 1);
    }
    EXPECT_TRUE (removed);
    EXPECT_EQ (set.Poly (0).nVerts, 4u);
    EXPECT_EQ (set.Positions (0), (std::vector<RV_Vector3D> {{0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}));
    EXPECT_TRUE (set.Vert (0, 3).contourEnd);
    EXPECT_EQ (BMGetHandleSize (set.Poly (0).verts), blockBefore);
    EXPECT_EQ (tiling.nErrors, 1u);
    EXPECT_EQ (std::string (tiling.GetErrText ()), "Memory full error!\n");

    // The checks go on from the lower count: the triangle left is oriented and measured.
    EXPECT_TRUE (tiling.CountSubPolys ());
    EXPECT_TRUE (tiling.CheckPlanarity (0, false));
    EXPECT_TRUE (tiling.VertexOrder (0));
    EXPECT_DOUBLE_EQ (set.Poly (0).area, 8.0);
}

} // namespace
