// Single- and multi-plane roofs as 3D models.
#include "ModelChecks.hpp"

#include "model3d/RoofModel.hpp"
#include "model3d/Tolerances.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>

using namespace host::model3d;
using namespace model3dtest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg30 = kPi / 6.0;
const double kTan30 = std::tan (kDeg30);

// Material numbers of the faces. Build's callback hands them through unchanged, so a face's iumat
// tells whether it is top, wall or bottom.
constexpr Int32 kTop = 1, kSide = 2, kBottom = 3;

// Runs counter-clockwise from (x0, y0) as long as x0 < x1 and y0 < y1. The contour is open: Closed
// adds the repeated first point, and several tests pass it without one.
Contour2 Rect (double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Plan polygons as memos hold them: each contour closed by a repeat of its first point.
Contour2 Closed (Contour2 c)
{
    c.push_back (c.front ());
    return c;
}

// Fills the input for one plane through the line from-to, rising by angle, in radians, on the side
// posSign picks: true is left of the line, false right. The plane's height at the line is level
// plus storyLevel.
RoofInput PlaneRoof (std::vector<Contour2> outline, API_Coord from, API_Coord to, bool posSign, double angle,
                     double thickness, double level, double storyLevel)
{
    RoofInput input;
    input.roof.roofClass = API_PlaneRoofID;
    input.roof.shellBase.thickness = thickness;
    input.roof.shellBase.level = level;
    input.roof.u.planeRoof.baseLine[0] = from;
    input.roof.u.planeRoof.baseLine[1] = to;
    input.roof.u.planeRoof.posSign = posSign;
    input.roof.u.planeRoof.angle = angle;
    input.outline = std::move (outline);
    input.storyLevel = storyLevel;
    input.materials = {API_AttributeIndex (kTop), API_AttributeIndex (kSide), API_AttributeIndex (kBottom)};
    return input;
}

// Fills the input for planes rising from the pivot polygon's edges. Each level is a pair of its
// height above the roof's level and its angle in radians. The roof's level is fixed at 3.0, the z
// of the pivot corners in the tests below. With no contour the outline stays empty, and the planes
// end at the pivot polygon unless an overhang is set.
RoofInput PolyRoof (std::vector<Contour2> pivot, std::vector<std::pair<double, double>> levels, double thickness,
                    std::vector<Contour2> contour = {})
{
    RoofInput input;
    input.roof.roofClass = API_PolyRoofID;
    input.roof.shellBase.thickness = thickness;
    input.roof.shellBase.level = 3.0;
    input.roof.u.polyRoof.levelNum = static_cast<Int32> (levels.size ());
    for (size_t i = 0; i < levels.size (); ++i)
        input.roof.u.polyRoof.levelData[i] = {levels[i].first, levels[i].second};
    input.pivot = std::move (pivot);
    input.outline = std::move (contour);
    input.materials = {API_AttributeIndex (kTop), API_AttributeIndex (kSide), API_AttributeIndex (kBottom)};
    return input;
}

// Builds a roof that must succeed. The check is an EXPECT because gtest's ASSERT macros return
// without a value and cannot stand in a function that returns a Body; after a failure the test
// goes on with whatever body holds.
Body Build (const RoofInput& input, std::vector<std::string>* notes = nullptr)
{
    Body body;
    EXPECT_EQ (BuildRoofBody (input, [] (API_AttributeIndex s) { return s.ToInt32_Deprecated (); }, body, notes), NoError);
    return body;
}

// Compares axis by axis, so it serves for positions and unit normals alike. A NaN coordinate is
// near nothing, since its comparison is false.
bool Near (const API_Coord3D& a, const API_Coord3D& b, double tolerance = 1e-9)
{
    return std::fabs (a.x - b.x) <= tolerance && std::fabs (a.y - b.y) <= tolerance && std::fabs (a.z - b.z) <= tolerance;
}

// The vertex index at a position, 0 if none.
Int32 FindVertex (const Body& body, const API_Coord3D& p, double tolerance = 1e-9)
{
    for (size_t i = 0; i < body.vertices.size (); ++i) {
        if (Near (body.vertices[i], p, tolerance))
            return static_cast<Int32> (i + 1);
    }
    return 0;
}

std::vector<Int32> AllVertices (const Body& body, const Polygon& polygon)
{
    std::vector<Int32> all;
    for (const auto& contour : Contours (body, polygon))
        all.insert (all.end (), contour.begin (), contour.end ());
    return all;
}

bool Uses (const Body& body, const Polygon& polygon, Int32 vertex)
{
    const std::vector<Int32> all = AllVertices (body, polygon);
    return std::find (all.begin (), all.end (), vertex) != all.end ();
}

// The expected unit normal of a plane rising at angle towards plan direction (dx, dy).
API_Coord3D Rising (double dx, double dy, double angle)
{
    // The horizontal part points against the rise: for (0, 1) at 30 degrees this is (0, -0.5,
    // 0.866). The length is 1 only if (dx, dy) has length 1.
    return {-dx * std::sin (angle), -dy * std::sin (angle), std::cos (angle)};
}

size_t CountMaterial (const Body& body, Int32 material)
{
    return static_cast<size_t> (std::count_if (body.polygons.begin (), body.polygons.end (),
                                               [&] (const Polygon& p) { return p.iumat == material; }));
}

} // namespace

// ---------------------------------------------------------------- single-plane roofs

TEST (RoofModelPlane, TopFaceRisesFromThePivotLineTowardsItsSide)
{
    const double top = 3.0 + 6.0 * kTan30;   // 6.4641
    struct Case {
        const char* label;
        API_Coord   from, to;
        bool        posSign;
    };
    // One roof, its pivot line given both ways round.
    const Case cases[] = {
        {"rises left of (0,0)->(10,0)", {0, 0}, {10, 0}, true},
        {"rises right of (10,0)->(0,0)", {10, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        // Adds the case's label to failures reported from inside the helpers too, which know
        // nothing of the case.
        SCOPED_TRACE (c.label);
        // Level 2.0 and story level 1.0 must add up to the expected z of 3 along the pivot line.
        const Body body = Build (PlaneRoof ({Closed (Rect (0, 0, 10, 6))}, c.from, c.to, c.posSign, kDeg30, 0.0, 2.0, 1.0));
        CheckBody (body);
        const auto tops = TopPolygons (body, kTop);
        // An ASSERT, because tops[0] is read next and a failed EXPECT would go on to it.
        ASSERT_EQ (tops.size (), 1u);
        const auto contours = Contours (body, *tops[0]);
        ASSERT_EQ (contours.size (), 1u);
        ASSERT_EQ (contours[0].size (), 4u);
        const API_Coord3D expected[] = {{0, 0, 3}, {10, 0, 3}, {10, 6, top}, {0, 6, top}};
        for (const API_Coord3D& p : expected)
            EXPECT_TRUE (Uses (body, *tops[0], FindVertex (body, p, 1e-12))) << p.x << " " << p.y << " " << p.z;
        // Ties the computed height to a number worked out beforehand, so that a wrong kTan30
        // cannot pass by being on both sides of the comparison.
        EXPECT_NEAR (top, 6.4641, 1e-4);
        // Both cases expect the same normal: turning the line round and switching posSign cancel
        // out.
        EXPECT_TRUE (Near (NormalOf (body, *tops[0]), Rising (0, 1, kDeg30), 1e-15));
        // Without thickness the roof is its top face alone.
        EXPECT_EQ (body.polygons.size (), 1u);
    }
}

TEST (RoofModelPlane, ThickRoofWithTwoHolesIsAClosedSolid)
{
    const double thickness = 0.3;
    const RoofInput input = PlaneRoof ({Closed (Rect (0, 0, 10, 6)), Closed (Rect (2, 2, 3, 3)), Closed (Rect (6, 3, 7, 4))},
                                       {0, 0}, {10, 0}, true, kDeg30, thickness, 3.0, 0.0);
    const Body body = Build (input);
    CheckBody (body);
    CheckClosed (body);

    const auto tops = TopPolygons (body, kTop);
    ASSERT_EQ (tops.size (), 1u);
    const auto contours = Contours (body, *tops[0]);
    ASSERT_EQ (contours.size (), 3u);
    EXPECT_EQ (contours[1].size (), 4u);
    EXPECT_EQ (contours[2].size (), 4u);
    // A corner of the first hole, 3 m from the pivot line, so its z is 3 + 1.732 = 4.732: hole
    // corners follow the slope like outer ones.
    EXPECT_TRUE (Uses (body, *tops[0], FindVertex (body, {2, 3, 3 + 3 * kTan30})));

    // One bottom with the same holes, vertically thickness / cos below; one wall per edge.
    EXPECT_EQ (CountMaterial (body, kBottom), 1u);
    EXPECT_EQ (CountMaterial (body, kSide), 12u);
    // The thickness is measured square to the slope, so straight down it is 0.3 / 0.866 = 0.3464.
    // At (10, 6) the bottom is at 6.4641 - 0.3464 = 6.1177.
    const double drop = thickness / std::cos (kDeg30);
    EXPECT_NE (FindVertex (body, {10, 6, 3 + 6 * kTan30 - drop}), 0);
    for (const Polygon& p : body.polygons) {
        if (p.iumat == kSide) {
            // The bottom lies straight below the top, so the walls stand upright and z is compared
            // with 0 exactly.
            EXPECT_EQ (NormalOf (body, p).z, 0.0);
        }
        if (p.iumat == kBottom) {
            EXPECT_EQ (Contours (body, p).size (), 3u);
        }
    }
}

// Runs outlines with stray points through the builder and counts what is left in the top face:
// points on a straight run, repeated points and holes without area go, while a real corner stays
// even at the end of a 5 mm edge.
TEST (RoofModelPlane, OutlineFaultsGiveClosedContoursWithoutShortOrZeroEdges)
{
    struct Case {
        const char*           label;
        std::vector<Contour2> outline;
        size_t                outerVertices;
        size_t                contours;
        // False where a corner belongs to two contours: there the upright edge bounds two walls of
        // the outline and two of the hole, four faces and not two.
        bool                  manifold = true;
    };
    // The last case has four contours, of which the empty one and the one running out and back are
    // dropped, leaving the outline and one hole.
    const Case cases[] = {
        // The last edge, from (0.004, 0.003) back to (0, 0), is 5 mm long.
        {"last edge shorter than 0.01", {{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0.004, 0.003}, {0, 0}}}, 5, 1},
        {"closing point a hair off the first", {{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {1e-9, 0}}}, 4, 1},
        {"points on a straight run and doubled", {{{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}}, 4, 1},
        // The hole's first corner is the outer contour's last corner.
        {"hole on the outer contour's last corner", {Closed (Rect (0, 0, 10, 6)), {{0, 6}, {2, 4}, {1, 3}, {0, 6}}}, 4, 2, false},
        {"empty and degenerate holes", {Closed (Rect (0, 0, 10, 6)), {}, {{1, 1}, {2, 2}, {1, 1}}, Closed (Rect (2, 2, 3, 3))}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        const Body body = Build (PlaneRoof (c.outline, {0, 0}, {10, 0}, true, kDeg30, 0.25, 3.0, 0.0));
        CheckBody (body);
        CheckClosed (body, c.manifold);
        const auto tops = TopPolygons (body, kTop);
        ASSERT_EQ (tops.size (), 1u);
        const auto contours = Contours (body, *tops[0]);
        ASSERT_EQ (contours.size (), c.contours);
        EXPECT_EQ (contours[0].size (), c.outerVertices);
    }
}

TEST (RoofModelPlane, ImpossibleInputIsRefused)
{
    struct Case {
        const char*           label;
        std::vector<Contour2> outline;
        double                angle;
        API_Coord             to;
        GSErrCode             expected;
    };
    // Faults of the polygon give APIERR_BADPOLY, faults of the numbers APIERR_BADPARS. A plane at
    // 90 degrees has no single height over a plan point, and a pivot line of zero length has no
    // side to rise towards.
    const Case cases[] = {
        {"no outline", {}, kDeg30, {10, 0}, APIERR_BADPOLY},
        {"outline without area", {{{0, 0}, {5, 0}, {10, 0}}}, kDeg30, {10, 0}, APIERR_BADPOLY},
        {"vertical plane", {Rect (0, 0, 10, 6)}, kPi / 2, {10, 0}, APIERR_BADPARS},
        {"sloped without a pivot line", {Rect (0, 0, 10, 6)}, kDeg30, {0, 0}, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        Body body;
        EXPECT_EQ (BuildRoofBody (PlaneRoof (c.outline, {0, 0}, c.to, true, c.angle, 0.3, 0, 0),
                                  [] (API_AttributeIndex) { return 1; }, body), c.expected);
    }
}

// ---------------------------------------------------------------- multi-plane roofs

TEST (RoofModelPoly, HipRoofHasTwoTrapezoidsTwoTrianglesAndTheRidge)
{
    const Body body = Build (PolyRoof ({Closed (Rect (0, 0, 10, 6))}, {{0.0, kDeg30}}, 0.0));
    CheckBody (body);
    const auto tops = TopPolygons (body, kTop);
    ASSERT_EQ (tops.size (), 4u);
    EXPECT_EQ (body.polygons.size (), 4u);

    // The short side is 6, so the planes from the long edges meet 3 m in, at 3 + 1.732 = 4.732.
    // The ridge runs from x = 3 to 10 - 3 = 7.
    const double ridge = 3.0 + 3.0 * kTan30;
    const Int32 r1 = FindVertex (body, {3, 3, ridge});
    const Int32 r2 = FindVertex (body, {7, 3, ridge});
    ASSERT_NE (r1, 0);
    ASSERT_NE (r2, 0);
    struct Plane {
        API_Coord3D              normal;
        std::vector<API_Coord3D> corners;
    };
    const Plane planes[] = {
        {Rising (0, 1, kDeg30), {{0, 0, 3}, {10, 0, 3}, {7, 3, ridge}, {3, 3, ridge}}},
        {Rising (0, -1, kDeg30), {{10, 6, 3}, {0, 6, 3}, {3, 3, ridge}, {7, 3, ridge}}},
        {Rising (1, 0, kDeg30), {{0, 6, 3}, {0, 0, 3}, {3, 3, ridge}}},
        {Rising (-1, 0, kDeg30), {{10, 0, 3}, {10, 6, 3}, {7, 3, ridge}}},
    };
    for (const Plane& plane : planes) {
        const Polygon* found = nullptr;
        for (const Polygon* p : tops) {
            // Planes are matched by normal, so the order in which the builder returns them does
            // not matter.
            if (Near (NormalOf (body, *p), plane.normal, 1e-12))
                found = p;
        }
        ASSERT_NE (found, nullptr);
        const auto contours = Contours (body, *found);
        ASSERT_EQ (contours.size (), 1u);
        EXPECT_EQ (contours[0].size (), plane.corners.size ());
        for (const API_Coord3D& corner : plane.corners)
            EXPECT_TRUE (Uses (body, *found, FindVertex (body, corner))) << corner.x << " " << corner.y;
    }
}

TEST (RoofModelPoly, LShapeHasAValleyBetweenTheInnerCornersPlanes)
{
    const Contour2 outline {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    const Body body = Build (PolyRoof ({Closed (outline)}, {{0.0, kDeg30}}, 0.25));
    CheckBody (body);
    CheckClosed (body);
    const auto tops = TopPolygons (body, kTop);
    ASSERT_EQ (tops.size (), 6u);

    // The valley runs from the inner corner (4,4) up to (2,2); the planes on either side of
    // it rise from the two edges that meet at the inner corner.
    const Int32 inner = FindVertex (body, {4, 4, 3});
    // Halfway across the 4 m wide arms, where z is 3 + 1.1547 = 4.1547. The valley and the hip
    // from (0, 0) both end here, so hipTop below is the same vertex.
    const Int32 valleyTop = FindVertex (body, {2, 2, 3 + 2 * kTan30});
    ASSERT_NE (inner, 0);
    ASSERT_NE (valleyTop, 0);
    std::vector<const Polygon*> valleyPlanes;
    for (const Polygon* p : tops) {
        if (Uses (body, *p, inner) && Uses (body, *p, valleyTop))
            valleyPlanes.push_back (p);
    }
    ASSERT_EQ (valleyPlanes.size (), 2u);
    const API_Coord3D n0 = NormalOf (body, *valleyPlanes[0]);
    const API_Coord3D n1 = NormalOf (body, *valleyPlanes[1]);
    // The two planes can come in either order, so each normal is looked for in both. Since the two
    // normals differ, one plane cannot satisfy both checks.
    EXPECT_TRUE (Near (n0, Rising (0, -1, kDeg30), 1e-12) || Near (n1, Rising (0, -1, kDeg30), 1e-12));
    EXPECT_TRUE (Near (n0, Rising (-1, 0, kDeg30), 1e-12) || Near (n1, Rising (-1, 0, kDeg30), 1e-12));
    // A valley folds upwards: every vertex of either plane lies on or above the other plane.
    // (At a hip, such as the one from the outer corner (0,0), they lie below.)
    const auto above = [&] (const Polygon& of, const API_Coord3D& n, Int32 onBoth) {
        // The dot product with the unit normal gives the signed distance from the plane, positive
        // above it. Any corner shared by the two planes will do as the origin.
        const API_Coord3D& origin = Vertex (body, onBoth);
        double lowest = 0.0;
        for (Int32 v : AllVertices (body, of)) {
            const API_Coord3D& p = Vertex (body, v);
            lowest = std::min (lowest, (p.x - origin.x) * n.x + (p.y - origin.y) * n.y + (p.z - origin.z) * n.z);
        }
        // Lets rounding push a shared corner slightly below the plane without failing the test.
        return lowest > -1e-9;
    };
    EXPECT_TRUE (above (*valleyPlanes[0], n1, inner));
    EXPECT_TRUE (above (*valleyPlanes[1], n0, inner));

    const Int32 outer = FindVertex (body, {0, 0, 3});
    const Int32 hipTop = FindVertex (body, {2, 2, 3 + 2 * kTan30});
    std::vector<const Polygon*> hipPlanes;
    for (const Polygon* p : tops) {
        if (Uses (body, *p, outer) && Uses (body, *p, hipTop))
            hipPlanes.push_back (p);
    }
    ASSERT_EQ (hipPlanes.size (), 2u);
    // The counter-check: at a hip the same test must fail, which shows that it can tell the two
    // folds apart.
    EXPECT_FALSE (above (*hipPlanes[0], NormalOf (body, *hipPlanes[1]), outer));
}

// Holds several shapes to one rule: each outline edge gives one plane, one bottom and one wall.
// All planes have the same tilt, whichever way the edge or the outline runs.
TEST (RoofModelPoly, AnyOutlineGivesPlanarFacesSharingVerticesAndAClosedSolid)
{
    struct Case {
        const char* label;
        Contour2    outline;
        size_t      planes;
    };
    const Case cases[] = {
        {"rectangle", Rect (0, 0, 10, 6), 4},
        {"square (one apex)", Rect (0, 0, 8, 8), 4},
        {"L shape", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 6},
        {"U shape", {{0, 0}, {12, 0}, {12, 9}, {8, 9}, {8, 4}, {4, 4}, {4, 9}, {0, 9}}, 8},
        {"T shape", {{0, 6}, {4, 6}, {4, 0}, {8, 0}, {8, 6}, {12, 6}, {12, 10}, {0, 10}}, 8},
        {"skewed quadrilateral", {{0, 0}, {9, 1}, {11, 7}, {1, 5}}, 4},
        {"clockwise input", {{0, 0}, {0, 6}, {10, 6}, {10, 0}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        const Body body = Build (PolyRoof ({Closed (c.outline)}, {{0.0, kDeg30}}, 0.3));
        CheckBody (body);
        CheckClosed (body);
        EXPECT_EQ (TopPolygons (body, kTop).size (), c.planes);
        EXPECT_EQ (CountMaterial (body, kBottom), c.planes);
        EXPECT_EQ (CountMaterial (body, kSide), c.outline.size ());
        for (const Polygon* p : TopPolygons (body, kTop))
            EXPECT_NEAR (NormalOf (body, *p).z, std::cos (kDeg30), 1e-12);
    }
}

TEST (RoofModelPoly, CourtyardHoleRaisesPlanesAwayFromIt)
{
    const Body body = Build (PolyRoof ({Closed (Rect (0, 0, 10, 10)), Closed (Rect (3, 3, 7, 7))}, {{0.0, kDeg30}}, 0.2));
    CheckBody (body);
    CheckClosed (body);
    // Four planes rise inwards from the outer edges and four outwards from the hole's edges. The
    // ring is 3 m wide, so they meet 1.5 m from either, at 3 + 0.866 = 3.866.
    EXPECT_EQ (TopPolygons (body, kTop).size (), 8u);
    // The ring's top runs round at (1.5, 1.5) ... (8.5, 8.5).
    EXPECT_NE (FindVertex (body, {1.5, 1.5, 3 + 1.5 * kTan30}), 0);
    EXPECT_NE (FindVertex (body, {8.5, 8.5, 3 + 1.5 * kTan30}), 0);
}

TEST (RoofModelPoly, PlanesRunDownAndOutToAnOverhangingContour)
{
    const double eave = 3.0 - 0.5 * kTan30;
    const double ridge = 3.0 + 3.0 * kTan30;
    // The same roof asked for in two ways: a contour polygon 0.5 m out all round, and an overhang
    // of 0.5 alone. Both must pass the same checks, with the eaves at 3 - 0.2887 = 2.7113.
    RoofInput byContour = PolyRoof ({Closed (Rect (0, 0, 10, 6))}, {{0.0, kDeg30}}, 0.2, {Closed (Rect (-0.5, -0.5, 10.5, 6.5))});
    RoofInput byOverhang = PolyRoof ({Closed (Rect (0, 0, 10, 6))}, {{0.0, kDeg30}}, 0.2);
    byOverhang.roof.u.polyRoof.overHang = 0.5;
    for (const RoofInput* input : {&byContour, &byOverhang}) {
        SCOPED_TRACE (input == &byContour ? "contour polygon" : "overhang without contour polygon");
        const Body body = Build (*input);
        CheckBody (body);
        CheckClosed (body);
        const auto tops = TopPolygons (body, kTop);
        ASSERT_EQ (tops.size (), 4u);
        // The pivot corners are no vertices: the hips run straight on to the contour's corners.
        EXPECT_EQ (FindVertex (body, {0, 0, 3}), 0);
        const Int32 corner = FindVertex (body, {-0.5, -0.5, eave});
        const Int32 hipTop = FindVertex (body, {3, 3, ridge});
        ASSERT_NE (corner, 0);
        ASSERT_NE (hipTop, 0);
        size_t sharing = 0;
        for (const Polygon* p : tops)
            sharing += Uses (body, *p, corner) && Uses (body, *p, hipTop) ? 1 : 0;
        EXPECT_EQ (sharing, 2u);
        EXPECT_EQ (CountMaterial (body, kSide), 4u);
    }
}

TEST (RoofModelPoly, UnevenOverhangKeepsTheHipsAndOneWallPerContourEdge)
{
    // 1 m out at the gables, 0.5 m at the eaves: the hips continued meet the eaves' contour
    // edges before the gables' contour corners.
    const Body body = Build (PolyRoof ({Closed (Rect (0, 0, 10, 6))}, {{0.0, kDeg30}}, 0.2, {Closed (Rect (-1, -0.5, 11, 6.5))}));
    CheckBody (body);
    CheckClosed (body);
    ASSERT_EQ (TopPolygons (body, kTop).size (), 4u);
    // The hip leaves (0, 0) along the diagonal and meets the line y = -0.5 at (-0.5, -0.5), 0.5 m
    // out from both pivot edges, so z is 2.7113.
    EXPECT_NE (FindVertex (body, {-0.5, -0.5, 3.0 - 0.5 * kTan30}), 0);
    // The contour's corner belongs to the gable plane, 1 m out from the edge at x = 0, so z is 3 -
    // 0.577 = 2.4226.
    EXPECT_NE (FindVertex (body, {-1, -0.5, 3.0 - 1.0 * kTan30}), 0);
    // Each long wall runs under three planes, the eaves plane and a piece of both gable planes,
    // yet stays one polygon: the count is the contour's 4 edges.
    EXPECT_EQ (CountMaterial (body, kSide), 4u);
}

TEST (RoofModelPoly, ContourThatDoesNotFitLeavesThePlanesAtThePivotPolygon)
{
    std::vector<std::string> notes;
    // The contour lies inside the pivot polygon, where planes running down and out cannot reach
    // it. Build still expects NoError: the contour is passed over and a note is left.
    const Body body = Build (PolyRoof ({Closed (Rect (0, 0, 10, 6))}, {{0.0, kDeg30}}, 0.2, {Closed (Rect (1, 1, 9, 5))}), &notes);
    CheckBody (body);
    CheckClosed (body);
    EXPECT_EQ (TopPolygons (body, kTop).size (), 4u);
    // This corner is on the pivot polygon and outside the contour given, so finding it shows which
    // of the two was used.
    EXPECT_NE (FindVertex (body, {0, 0, 3}), 0);
    EXPECT_EQ (notes.size (), 1u);
}

TEST (RoofModelPoly, UpperLevelStartsFromTheOffsetOutlineAtItsHeight)
{
    // At 45 degrees the lower planes reach the second level's height of 1 after 1 m of plan,
    // leaving a rectangle from (1, 1) to (9, 5). It is 4 m wide, so the upper planes at 20 degrees
    // climb over 2 m more: 3 + 1 + 0.728 = 4.728.
    const double steep = kPi / 4.0;
    const double flat = kPi / 9.0;
    const double ridge = 3.0 + 1.0 + 2.0 * std::tan (flat);
    const Body body = Build (PolyRoof ({Closed (Rect (0, 0, 10, 6))}, {{0.0, steep}, {1.0, flat}}, 0.2));
    CheckBody (body);
    CheckClosed (body);
    const auto tops = TopPolygons (body, kTop);
    ASSERT_EQ (tops.size (), 8u);
    EXPECT_NE (FindVertex (body, {3, 3, ridge}), 0);
    EXPECT_NE (FindVertex (body, {7, 3, ridge}), 0);
    // The level line's corners are shared by the lower level's two planes and the upper
    // level's two planes at each corner.
    const Int32 corner = FindVertex (body, {1, 1, 4});
    ASSERT_NE (corner, 0);
    size_t steepPlanes = 0, flatPlanes = 0;
    for (const Polygon* p : tops) {
        if (!Uses (body, *p, corner))
            continue;
        const double z = NormalOf (body, *p).z;
        steepPlanes += std::fabs (z - std::cos (steep)) < 1e-12 ? 1 : 0;
        flatPlanes += std::fabs (z - std::cos (flat)) < 1e-12 ? 1 : 0;
    }
    EXPECT_EQ (steepPlanes, 2u);
    EXPECT_EQ (flatPlanes, 2u);
}

TEST (RoofModelPoly, LevelAboveThePeakAndEqualSlopesAddNoPlanes)
{
    struct Case {
        const char*                            label;
        std::vector<std::pair<double, double>> levels;
    };
    // The planes meet 1.732 above the pivot polygon, so a level at 50 is not reached. A level with
    // the same angle only continues the planes below it, so it must not cut them in two.
    const Case cases[] = {
        {"one level", {{0.0, kDeg30}}},
        {"a level above the ridge", {{0.0, kDeg30}, {50.0, kDeg30 / 2}}},
        {"a level as steep as the one below", {{0.0, kDeg30}, {1.0, kDeg30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        const Body body = Build (PolyRoof ({Closed (Rect (0, 0, 10, 6))}, c.levels, 0.2));
        CheckBody (body);
        CheckClosed (body);
        EXPECT_EQ (TopPolygons (body, kTop).size (), 4u);
    }
}

TEST (RoofModelPoly, FlatLevelCoversTheRest)
{
    const Body body = Build (PolyRoof ({Closed (Rect (0, 0, 10, 6))}, {{0.0, kDeg30}, {1.0, 0.0}}, 0.2));
    CheckBody (body);
    CheckClosed (body);
    const auto tops = TopPolygons (body, kTop);
    ASSERT_EQ (tops.size (), 5u);
    // The slopes need 1 / 0.577 = 1.732 m of plan to rise 1 m, so a corner of the flat face is at
    // (1.732, 1.732, 4).
    const double h = 1.0 / kTan30;
    EXPECT_NE (FindVertex (body, {h, h, 4}), 0);
    size_t flat = 0;
    for (const Polygon* p : tops)
        flat += NormalOf (body, *p).z == 1.0 ? 1 : 0;
    EXPECT_EQ (flat, 1u);
}

TEST (RoofModelPoly, ImpossibleLevelsAreRefused)
{
    struct Case {
        const char*                            label;
        std::vector<std::pair<double, double>> levels;
    };
    // The list is refused as a whole: nothing is sorted or skipped, so heights of 0, 2 and 1 are
    // an error.
    const Case cases[] = {
        {"no level", {}},
        {"vertical", {{0.0, kPi / 2}}},
        {"negative slope", {{0.0, -0.1}}},
        {"heights not rising", {{0.0, kDeg30}, {2.0, 0.3}, {1.0, 0.2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        Body body;
        EXPECT_EQ (BuildRoofBody (PolyRoof ({Rect (0, 0, 10, 6)}, c.levels, 0.2), [] (API_AttributeIndex) { return 1; }, body),
                   APIERR_BADPARS);
    }
}

namespace {

// A star-shaped outline of n corners around (20, 20): radii from a fixed sequence, so
// that runs are repeatable.
Contour2 StarOutline (size_t n, unsigned seed, double inner, double outer)
{
    // The angle grows steadily and r stays between inner and outer, so for inner > 0 and n of at
    // least 3 the outline goes once round the centre and cannot cross itself.
    Contour2 outline;
    unsigned state = seed;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double f = static_cast<double> (state >> 8) / static_cast<double> (1u << 24);
        const double r = inner + (outer - inner) * f;
        const double a = 2.0 * kPi * static_cast<double> (i) / static_cast<double> (n);
        outline.push_back ({20.0 + r * std::cos (a), 20.0 + r * std::sin (a)});
    }
    return outline;
}

} // namespace

TEST (RoofModelPoly, ManyCornersKeepEveryInvariant)
{
    struct Case {
        const char*                            label;
        Contour2                               outline;
        std::vector<std::pair<double, double>> levels;
    };
    const Case cases[] = {
        {"40 corners", StarOutline (40, 1, 8.0, 14.0), {{0.0, kDeg30}}},
        {"40 corners, two levels", StarOutline (40, 1, 8.0, 14.0), {{0.0, 0.9}, {2.0, 0.35}}},
        {"64 corners, three levels", StarOutline (64, 7, 6.0, 15.0), {{0.0, 1.0}, {1.5, 0.6}, {3.0, 0.3}}},
        {"25 corners", StarOutline (25, 3, 5.0, 15.0), {{0.0, 0.5}}},
        {"25 corners, flat top", StarOutline (25, 3, 5.0, 15.0), {{0.0, 0.5}, {0.5, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        const Body body = Build (PolyRoof ({c.outline}, c.levels, 0.3));
        CheckBody (body, 1e-8);
        CheckClosed (body);
        const size_t planes = TopPolygons (body, kTop).size ();
        // One level: a plane and a wall per outline edge. More: the upper levels' planes and
        // the steps between the levels' bottoms come on top.
        if (c.levels.size () == 1) {
            EXPECT_EQ (planes, c.outline.size ());
            EXPECT_EQ (CountMaterial (body, kSide), c.outline.size ());
        } else {
            // The exact count depends on which edges are left at each level's height, so only the
            // lower bound is checked. The steps arise because a steeper plane has its bottom
            // further down: 0.3 / cos 0.9 = 0.483 against 0.3 / cos 0.35 = 0.319.
            EXPECT_GT (planes, c.outline.size ());
            EXPECT_GT (CountMaterial (body, kSide), c.outline.size ());
        }
    }
}

TEST (RoofModelPoly, ValuesAndPolygonsTheGeneratorCannotTakeGiveAnErrorAndTheReason)
{
    // Every ordering comparison with NaN is false, so a check that refuses only what is greater
    // than a limit lets it through; it needs cases of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    const double inf = std::numeric_limits<double>::infinity ();
    Contour2 randomPoints;
    unsigned state = 3;
    const auto next = [&state] () {
        state = state * 1664525u + 1013904223u;
        return 20.0 * static_cast<double> (state >> 8) / static_cast<double> (1u << 24);
    };
    for (int i = 0; i < 50; ++i) {
        const double x = next ();
        randomPoints.push_back ({x, next ()});
    }
    Contour2 circle;
    for (int i = 0; i < 10000; ++i)
        circle.push_back ({20.0 * std::cos (2.0 * kPi * i / 10000.0), 20.0 * std::sin (2.0 * kPi * i / 10000.0)});

    struct Case {
        const char* what;
        RoofInput   input;
        GSErrCode   error;
        // Only a part of the reason, looked for in the note. The notes count contours and vertices
        // from 1, but the polygon check they quote counts points and holes from 0, as in "contour
        // 3: the edge from point 3 to 0 meets hole 0".
        const char* note;
    };
    const auto poly = [] (std::vector<Contour2> pivot) { return PolyRoof (std::move (pivot), {{0.0, kDeg30}}, 0.3); };
    const auto with = [] (RoofInput input, const std::function<void (RoofInput&)>& change) {
        change (input);
        return input;
    };
    // Finite but huge values must be refused along with NaN and infinity. Pivot coordinates have a
    // limit of 10000000 m, so 1e200 is beyond it although it is a number.
    const Case cases[] = {
        {"pivot point at 1e200", poly ({{{0, 0}, {10, 0}, {10, 1e200}, {0, 6}}}), APIERR_BADPOLY,
         "pivot polygon contour 1, vertex 3 is no number or lies beyond 10000000 m"},
        {"pivot point NaN", poly ({{{0, 0}, {10, nan}, {10, 6}, {0, 6}}}), APIERR_BADPOLY, "pivot polygon contour 1, vertex 2"},
        {"pivot of 50 random points", poly ({randomPoints}), APIERR_BADPOLY,
         "no straight skeleton for the outline of level 1: contour 1: the contour is not simple"},
        {"pivot without area", poly ({{{0, 0}, {5, 0}, {10, 0}}}), APIERR_BADPOLY, "the pivot polygon has no area"},
        {"pivot hole outside", poly ({Rect (0, 0, 10, 6), Rect (20, 0, 22, 2)}), APIERR_BADPOLY, "contour 2: the hole lies outside the outline"},
        {"pivot holes overlapping", poly ({Rect (0, 0, 10, 6), Rect (1, 1, 4, 4), Rect (3, 3, 5, 5)}), APIERR_BADPOLY,
         "contour 3: the edge from point 3 to 0 meets hole 0"},
        {"pivot of 10,000 corners", poly ({circle}), APIERR_BADPOLY, "it has 10000 vertices, more than the 2000 a multi-plane roof can take"},
        {"overhang of 1e200", with (poly ({Rect (0, 0, 10, 6)}), [] (RoofInput& r) { r.roof.u.polyRoof.overHang = 1e200; }),
         APIERR_BADPARS, "the overhang is no number"},
        {"level height infinite",
         with (PolyRoof ({Rect (0, 0, 10, 6)}, {{0.0, kDeg30}, {inf, 0.2}}, 0.3), [] (RoofInput&) {}), APIERR_BADPARS,
         "level 2's height is no number"},
        {"level angle NaN", PolyRoof ({Rect (0, 0, 10, 6)}, {{0.0, nan}}, 0.3), APIERR_BADPARS, "level 1's angle is no number"},
        {"roof level 1e308", with (poly ({Rect (0, 0, 10, 6)}), [] (RoofInput& r) { r.roof.shellBase.level = 1e308; }),
         APIERR_BADPARS, "the roof's level"},
        {"contour polygon at -1e9", poly ({Rect (0, 0, 10, 6)}), APIERR_BADPOLY, "contour polygon contour 1, vertex 1"},
        {"single-plane outline at 1e308", PlaneRoof ({{{0, 0}, {1e308, 0}, {10, 6}}}, {0, 0}, {10, 0}, true, kDeg30, 0.3, 0, 0),
         APIERR_BADPOLY, "outline contour 1, vertex 2"},
        {"model point at 1e16",
         with (poly ({Rect (0, 0, 10, 6)}), [] (RoofInput& r) {
             r.explicitModel = std::vector<ExplicitFace> {{{{{0, 0, 3}, {10, 0, 3}, {10, 1e16, 3}}}, API_AttributeIndex (kTop)}};
         }),
         APIERR_BADPOLY, "a point of model face 1"},
    };
    for (const Case& c : cases) {
        RoofInput input = c.input;
        // This row gets its outline here, found by its label, so the text must match the table's.
        // As the table leaves it, the input is a plain rectangle with nothing to refuse.
        if (std::string (c.what) == "contour polygon at -1e9")
            input.outline = {{{-1e9, 0}, {10, 0}, {10, 6}}};
        Body body;
        std::vector<std::string> notes;
        EXPECT_EQ (BuildRoofBody (input, [] (API_AttributeIndex) { return 1; }, body, &notes), c.error) << c.what;
        EXPECT_TRUE (body.polygons.empty ()) << c.what;
        // A refusal leaves exactly one note. This is an ASSERT because notes[0] is read next and
        // may not exist.
        ASSERT_EQ (notes.size (), 1u) << c.what;
        EXPECT_NE (notes[0].find (c.note), std::string::npos) << c.what << ": " << notes[0];
    }
}

namespace {

// Turns counter-clockwise about the origin. Lengths and areas stay the same but for rounding,
// which reaches coordinates that were round numbers before.
Contour2 TurnedBy (const Contour2& outline, double degrees)
{
    const double a = degrees * kPi / 180.0;
    Contour2 turned;
    for (const API_Coord& p : outline)
        turned.push_back ({p.x * std::cos (a) - p.y * std::sin (a), p.x * std::sin (a) + p.y * std::cos (a)});
    return turned;
}

// Shoelace sum over the contours, ignoring z. A contour walked clockwise counts negative, so a
// hole running against the outer contour is taken off.
double PlanArea (const Body& body, const Polygon& polygon)
{
    double area = 0.0;
    for (const auto& contour : Contours (body, polygon)) {
        const std::vector<API_Coord3D> points = Points (body, contour);
        for (size_t i = 0; i < points.size (); ++i) {
            const API_Coord3D& a = points[i];
            const API_Coord3D& b = points[(i + 1) % points.size ()];
            area += (a.x * b.y - b.x * a.y) / 2.0;
        }
    }
    return area;
}

} // namespace

TEST (RoofModelPoly, RealOutlinesGivePlanesThatShareTheirCornersExactly)
{
    struct Case {
        const char* what;
        Contour2    outline;
        size_t      planes;
    };
    // The almost square outline would have a ridge of 8.0004 - 8 = 0.0004 m, too short to survive
    // as two corners.
    const Case cases[] = {
        // Two skeleton nodes 0.6 mm apart: one corner of four planes.
        {"house with two nearly coincident events",
         {{10.7498, -0.7124}, {11.1226, 3.8183}, {11.6309, 3.8183}, {11.9427, 7.2246}, {11.4072, 7.2914}, {11.7868, 11.9112},
          {1.0235, 12.8463}, {0, 0}}, 8},
        {"small outline with short edges",
         {{0, 0}, {0.2098, 0}, {0.2098, -0.1002}, {0.6625, -0.1002}, {0.6625, 0}, {0.8171, 0}, {0.8171, 0.0445}, {0.8612, 0.0445},
          {0.8171, 0.6345}, {0.011, 0.5677}}, 10},
        {"almost square", Rect (0, 0, 8, 8.0004), 4},
        // A pivot edge of 0.5 mm is no edge, and what is left of it lies on a straight eave.
        {"pivot edge of 0.5 mm", {{0, 0}, {10, 0}, {10, 6}, {5.0004, 6}, {5, 6.0003}, {0, 6}}, 4},
    };
    for (const Case& c : cases) {
        // 37 degrees takes the outlines off the axes, so a result that holds only for edges
        // parallel to them shows up.
        for (const double degrees : {0.0, 37.0}) {
            const Contour2 outline = TurnedBy (c.outline, degrees);
            const std::string what = std::string (c.what) + ", turned by " + std::to_string (degrees);
            const Body body = Build (PolyRoof ({Closed (outline)}, {{0.0, kDeg30}}, 0.0));
            // Merged corners lie off their planes by a fraction of a millimetre at most.
            CheckBody (body, kMergeNodes / 2.0);
            const auto tops = TopPolygons (body, kTop);
            EXPECT_EQ (tops.size (), c.planes) << what;
            double area = 0.0;
            for (const Polygon* p : tops)
                area += PlanArea (body, *p);
            // Together the planes must cover the outline to 0.1 percent. The tolerance is a share
            // of the signed area, so the outlines in the table have to run counter-clockwise.
            const double outlineArea = SignedArea2 (outline) / 2.0;
            EXPECT_NEAR (area, outlineArea, 1e-3 * outlineArea) << what;
            // No two corners closer than the merge distance; every inner edge of a plane is
            // an edge of one other plane, walked the other way.
            for (size_t i = 0; i < body.vertices.size (); ++i) {
                for (size_t j = i + 1; j < body.vertices.size (); ++j) {
                    const API_Coord3D& a = body.vertices[i];
                    const API_Coord3D& b = body.vertices[j];
                    EXPECT_GE (std::hypot (a.x - b.x, a.y - b.y, a.z - b.z), kMergeNodes) << what;
                }
            }
            // The net number of walks per edge: forward counts 1, backward -1. An edge between two
            // planes that run round the same way comes to 1 - 1 = 0.
            std::map<Int32, int> walked;
            for (const Polygon* p : tops) {
                for (Int32 k = p->fpedg; k <= p->lpedg; ++k) {
                    const Int32 e = body.pedges[static_cast<size_t> (k - 1)];
                    walked[std::abs (e)] += e > 0 ? 1 : (e < 0 ? -1 : 0);
                }
            }
            size_t eaves = 0;
            for (const auto& [edge, net] : walked) {
                const host::model3d::Edge& e = body.edges[static_cast<size_t> (edge - 1)];
                // An eave bounds one plane only, so its net is not 0. The heights are compared
                // exactly: an eave corner off 3.0 by rounding would be taken for part of an inner
                // edge and fail the check below.
                const bool eave = Vertex (body, e.vert1).z == 3.0 && Vertex (body, e.vert2).z == 3.0;
                eaves += eave ? 1 : 0;
                if (!eave) {
                    EXPECT_EQ (net, 0) << what << ": edge " << edge << " is not shared by two planes";
                }
            }
            EXPECT_EQ (eaves, c.planes) << what;
        }
    }
    // The house's two nodes 0.6 mm apart are one vertex of four planes.
    const Body body = Build (PolyRoof ({Closed (cases[0].outline)}, {{0.0, kDeg30}}, 0.0));
    // The z follows from the node's distance of 4.13304 m to its pivot edges: 3 + 2.386 = 5.386.
    // The search allows 1 mm, because two nodes 0.6 mm apart have become one vertex.
    const Int32 corner = FindVertex (body, {6.9639, 3.6806, 3.0 + 4.13304 * kTan30}, 1e-3);
    ASSERT_NE (corner, 0);
    size_t planes = 0;
    for (const Polygon* p : TopPolygons (body, kTop))
        planes += Uses (body, *p, corner) ? 1 : 0;
    EXPECT_EQ (planes, 4u);
}
