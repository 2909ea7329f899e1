// The direction of a plane read from a roof: its fall angle, its reference line and
// its unfolding, for planes falling each of the four ways, obliquely, and for a flat
// roof. Expectations come from the roof's rising direction, not from the reader's angle.
#include "RoofProjects.hpp"

#include <cmath>

namespace roofmodel {
namespace {

struct DirectionCase {
    const char* what;
    API_Coord   rising;         // unit plan direction in which the plane rises
    double      slope;          // radians
    double      fallAngle;      // expected, radians
};

// A square of side 6 whose base line starts at (2, 1) and runs at right angles to
// `rising`, the plane rising to its left.
host::ProjectElement SquareRoof (const DirectionCase& c)
{
    const API_Coord r = c.rising;
    const API_Coord along = {r.y, -r.x};        // r turned clockwise: the base line
    const double side = 6.0;
    const host::Point2 p0 {2.0, 1.0};
    const host::Point2 p1 {p0.x + side * along.x, p0.y + side * along.y};
    const host::Point2 p2 {p1.x + side * r.x, p1.y + side * r.y};
    const host::Point2 p3 {p0.x + side * r.x, p0.y + side * r.y};
    host::Polygon outline;
    outline.contours.push_back ({p0, p1, p2, p3});
    host::ProjectElement e = PlaneRoof (1, outline, c.slope);
    e.roof.baseLine[0] = p0;
    e.roof.baseLine[1] = p1;
    e.roof.posSign = true;
    return e;
}

class PlaneDirection : public ::testing::Test {
protected:
    void TearDown () override { RoofDestruct (); }
};

TEST_F (PlaneDirection, FallAngleReferenceLineAndUnfoldingFollowTheFall)
{
    const double s30 = Pi / 6.0;
    const double c30 = std::cos (s30);
    const DirectionCase cases[] = {
        {"falls towards -y", {0, 1}, s30, 2.0 * Pi},
        {"falls towards +y", {0, -1}, s30, Pi},
        {"falls towards +x", {-1, 0}, s30, Pi / 2.0},
        {"falls towards -x", {1, 0}, s30, 1.5 * Pi},
        {"falls obliquely, towards -x and -y", {c30, 0.5}, s30, 5.0 * Pi / 3.0},
        // phi beyond pi: the fall angle passes 2 pi rather than wrapping to a small one.
        {"falls obliquely, towards +x and -y", {-0.6, 0.8}, s30, 2.0 * Pi + std::asin (0.6)},
        {"steep, falling towards +x", {-1, 0}, 1.2, Pi / 2.0},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE (c.what);
        host::ProjectState state = BaseState ();
        state.elements.push_back (SquareRoof (c));
        UseProject (state);
        ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
        ASSERT_EQ (roofs.GetSize (), 1u);
        const myRoof_T& plane = roofs[0];

        EXPECT_NEAR (plane.slope, c.slope, 1e-9);
        EXPECT_TRUE (plane.turned);
        EXPECT_NEAR (plane.fallAngle, c.fallAngle, 1e-9);
        EXPECT_NEAR (plane.netArea, 36.0 / std::cos (c.slope), 1e-9);

        // The reference line runs along the contour lines, the plane rising to its left.
        const API_Coord ref = {plane.refLine[1].x - plane.refLine[0].x, plane.refLine[1].y - plane.refLine[0].y};
        const double refLength = std::hypot (ref.x, ref.y);
        ASSERT_GT (refLength, 0.0);
        EXPECT_NEAR (ref.x / refLength, -c.rising.y, 1e-9);
        EXPECT_NEAR (ref.y / refLength, c.rising.x, 1e-9);
        EXPECT_EQ (plane.refLine[0].x, plane.origin.x);
        EXPECT_EQ (plane.refLine[0].y, plane.origin.y);

        // Unfolded: x' along the reference line, y' down the fall line in true length.
        const GS::UIndex n = plane.vertices.GetSize ();
        ASSERT_EQ (plane.poly2D.GetSize (), n + 1);
        for (GS::UIndex i = 0; i < n; ++i) {
            const double dx = plane.vertices[i].x - plane.origin.x;
            const double dy = plane.vertices[i].y - plane.origin.y;
            EXPECT_NEAR (plane.poly2D[i].x, -c.rising.y * dx + c.rising.x * dy, 1e-9) << "vertex " << i;
            EXPECT_NEAR (plane.poly2D[i].y, -(c.rising.x * dx + c.rising.y * dy) / std::cos (c.slope), 1e-9)
                << "vertex " << i;
        }
    }
}

TEST_F (PlaneDirection, AFlatRoofUnfoldsToItsPlanShape)
{
    host::ProjectState state = BaseState ();
    state.elements.push_back (SquareRoof ({"flat", {0.6, 0.8}, 0.0, 0.0}));
    UseProject (state);
    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    ASSERT_EQ (roofs.GetSize (), 1u);
    const myRoof_T& plane = roofs[0];

    EXPECT_EQ (plane.slope, 0.0);
    EXPECT_TRUE (std::signbit (plane.slope));       // -0.0: never turned
    EXPECT_FALSE (plane.turned);
    EXPECT_EQ (plane.fallAngle, 0.0);
    EXPECT_EQ (plane.refLine[0].x, plane.refLine[1].x);
    EXPECT_EQ (plane.refLine[0].y, plane.refLine[1].y);
    EXPECT_NEAR (plane.netArea, 36.0, 1e-9);
    for (GS::UIndex i = 0; i < plane.vertices.GetSize (); ++i) {
        EXPECT_NEAR (plane.poly2D[i].x, plane.vertices[i].x - plane.origin.x, 1e-12) << "vertex " << i;
        EXPECT_NEAR (plane.poly2D[i].y, plane.vertices[i].y - plane.origin.y, 1e-12) << "vertex " << i;
    }
}

} // namespace
} // namespace roofmodel
