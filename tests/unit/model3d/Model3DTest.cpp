// The model's form: polygons, shared edges and vertices, signed normals, skipped contours.
#include "ModelChecks.hpp"

#include "model3d/RoofModel.hpp"

using namespace host::model3d;
using namespace model3dtest;

namespace {

// Corners run counter-clockwise seen from above, so the face's normal points up. Holes and
// downward faces use Reversed.
Contour3 Square (double x, double y, double size, double z = 0.0)
{
    return {{x, y, z}, {x + size, y, z}, {x + size, y + size, z}, {x, y + size, z}};
}

// Turns the contour's normal over. The walk now starts at the former last corner.
Contour3 Reversed (Contour3 c)
{
    return Contour3 (c.rbegin (), c.rend ());
}

RoofInput ExplicitRoof (std::vector<ExplicitFace> faces)
{
    RoofInput input;
    input.explicitModel = std::move (faces);
    return input;
}

// The lambda returns the surface index itself as the material number, so a polygon's iumat can be
// compared directly with the surface given in the test. A build error is reported but does not
// stop the test.
Body Build (const RoofInput& input, std::vector<std::string>* notes = nullptr)
{
    Body body;
    EXPECT_EQ (BuildRoofBody (input, [] (API_AttributeIndex s) { return s.ToInt32_Deprecated (); }, body, notes), NoError);
    return body;
}

} // namespace

TEST (Model3DForm, NeighbouringPolygonsShareVerticesEdgesAndOppositeNormals)
{
    // A unit cube's six faces, each counter-clockwise seen from outside.
    const std::vector<ExplicitFace> faces = {
        {{Reversed (Square (0, 0, 1, 0))}, API_AttributeIndex (1)},
        {{Square (0, 0, 1, 1)}, API_AttributeIndex (1)},
        {{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}, API_AttributeIndex (2)},
        {{{{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}}, API_AttributeIndex (2)},
        {{{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}, API_AttributeIndex (2)},
        {{{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}}, API_AttributeIndex (2)},
    };
    const Body body = Build (ExplicitRoof (faces));
    CheckBody (body);
    CheckClosed (body);
    EXPECT_EQ (body.polygons.size (), 6u);
    EXPECT_EQ (body.vertices.size (), 8u);
    // Six squares have 24 sides, and each edge serves two of them, which leaves 12.
    EXPECT_EQ (body.edges.size (), 12u);
    // Opposite faces share one vector, the second by its negated index.
    EXPECT_EQ (body.vectors.size (), 3u);
    // The sign carries the direction: a negative ivect means the stored vector reversed. This
    // works because indices start at 1, so 0 never has to carry a sign.
    EXPECT_EQ (body.polygons[0].ivect, -body.polygons[1].ivect);
    EXPECT_EQ (body.polygons[2].ivect, -body.polygons[3].ivect);
    // In a closed cube each edge has a polygon on both sides, and they must be two different ones.
    for (const host::model3d::Edge& edge : body.edges) {
        EXPECT_NE (edge.pgon1, 0);
        EXPECT_NE (edge.pgon2, 0);
        EXPECT_NE (edge.pgon1, edge.pgon2);
    }
    EXPECT_EQ (body.polygons[2].iumat, 2);
}

TEST (Model3DForm, DegenerateContoursAreSkippedAndNeverIndexed)
{
    // Both points lie outside the 4 by 4 square, so a vertex kept from a skipped contour would
    // raise the count above 4.
    const API_Coord3D a {5, 5, 0}, b {6, 5, 0};
    struct Case {
        const char*           label;
        std::vector<Contour3> contours;
        size_t                expectedContours;    // 0: no polygon
        size_t                expectedVertices;
    };
    // In the closing repeat row, the point at height 1e-8 and the repeated start both merge into
    // the first corner, so six listed points leave four vertices. In the first row the square and
    // its hole give 4 + 4 = 8.
    const Case cases[] = {
        {"empty contours around a square and its hole",
         {{}, Square (0, 0, 4), {}, Reversed (Square (1, 1, 1)), {}}, 2, 8},
        {"two distinct points, back and forth", {Square (0, 0, 4), {a, b, a, b}}, 1, 4},
        {"one point three times", {Square (0, 0, 4), {a, a, a}}, 1, 4},
        {"closing repeat and a near repeat", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 1e-8}, {0, 0, 0}}}, 1, 4},
        {"points on one line", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, 0, 0},
        {"a spike without area", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}}}, 0, 0},
        {"nothing but empty contours", {{}, {}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        std::vector<std::string> notes;
        const Body body = Build (ExplicitRoof ({{c.contours, API_AttributeIndex (1)}}), &notes);
        CheckBody (body);
        EXPECT_EQ (body.vertices.size (), c.expectedVertices);
        // When no contour remains, the face must leave nothing behind in the body. One note is
        // expected per face, not per contour: the last row has two empty contours and still one
        // note.
        if (c.expectedContours == 0) {
            EXPECT_TRUE (body.polygons.empty ());
            EXPECT_TRUE (body.edges.empty ());
            EXPECT_TRUE (body.vectors.empty ());
            EXPECT_EQ (notes.size (), 1u);
            continue;
        }
        ASSERT_EQ (body.polygons.size (), 1u);
        EXPECT_EQ (Contours (body, body.polygons[0]).size (), c.expectedContours);
    }
}

TEST (Model3DForm, ShortClosingEdgeAndHoleOnTheLastCornerCloseExactly)
{
    // The outer contour's last edge is 5 mm long; the hole starts on its last corner.
    const Contour3 outer {{0, 0, 2}, {10, 0, 2}, {10, 6, 2}, {0, 6, 2}, {0.004, 0.003, 2}, {0, 0, 2}};
    // The hole runs clockwise seen from above, against the outer contour, as CheckBody requires.
    const Contour3 hole {{0.004, 0.003, 2}, {2, 3, 2}, {3, 1, 2}};
    const Body body = Build (ExplicitRoof ({{{outer, hole}, API_AttributeIndex (1)}}));
    CheckBody (body);
    ASSERT_EQ (body.polygons.size (), 1u);
    const auto contours = Contours (body, body.polygons[0]);
    ASSERT_EQ (contours.size (), 2u);
    // Six points are listed, but the last repeats the first, so five corners remain. The short
    // side is hypot (0.004, 0.003) = 0.005 long and must not be merged away.
    ASSERT_EQ (contours[0].size (), 5u);
    ASSERT_EQ (contours[1].size (), 3u);
    // The short edge closes the outer contour on its first vertex; the hole's first vertex
    // is the outer contour's last corner, one vertex for both.
    const Int32 lastEdge = body.pedges[static_cast<size_t> (body.polygons[0].fpedg + 4 - 1)];
    // The fifth edge starts at entry fpedg + 4; the further - 1 turns that 1-based position into a
    // vector index.
    EXPECT_EQ (EdgeEnd (body, lastEdge), contours[0][0]);
    const API_Coord3D& last = Vertex (body, contours[0][4]);
    // Compared exactly, since the corner must keep its given coordinates and not a rounded or
    // averaged position.
    EXPECT_EQ (last.x, 0.004);
    EXPECT_EQ (last.y, 0.003);
    EXPECT_EQ (contours[1][0], contours[0][4]);
    // Five outer corners and three hole corners share one, so 5 + 3 - 1 = 7.
    EXPECT_EQ (body.vertices.size (), 7u);
}

TEST (Model3DForm, MaterialTableNamesEachSurfaceOnce)
{
    Model model;
    const auto names = [] (API_AttributeIndex s) { return "Surface " + std::to_string (s.ToInt32_Deprecated ()); };
    Int32 first = 0, last = 0;
    ASSERT_EQ (AddRoofToModel (model, ExplicitRoof ({{{Square (0, 0, 1)}, API_AttributeIndex (7)},
                                                     {{Square (2, 0, 1)}, API_AttributeIndex (3)}}), names, first, last), NoError);
    // The roof's bodies are returned as a 1-based range with both ends included.
    EXPECT_EQ (first, 1);
    EXPECT_EQ (last, 1);
    ASSERT_EQ (AddRoofToModel (model, ExplicitRoof ({{{Square (0, 0, 1)}, API_AttributeIndex (3)}}), names, first, last), NoError);
    EXPECT_EQ (first, 2);
    EXPECT_EQ (last, 2);
    // A roof with nothing to draw has an empty range, no body and adds no material.
    ASSERT_EQ (AddRoofToModel (model, ExplicitRoof ({{{{}}, API_AttributeIndex (9)}}), names, first, last), NoError);
    // An empty range has its first index one above its last: 2 - 3 + 1 = 0 bodies. The next roof
    // therefore starts at 3 again.
    EXPECT_EQ (first, 3);
    EXPECT_EQ (last, 2);

    ASSERT_EQ (model.bodies.size (), 2u);
    ASSERT_EQ (model.materials.Entries ().size (), 2u);
    EXPECT_EQ (model.materials.Entries ()[0].name, "Surface 7");
    EXPECT_EQ (model.materials.Entries ()[1].name, "Surface 3");
    // Here iumat is a 1-based place in the material table, not the surface index. Surface 3 came
    // second in the first roof, and the second roof finds that entry again instead of adding one.
    EXPECT_EQ (model.bodies[0].polygons[1].iumat, 2);
    EXPECT_EQ (model.bodies[1].polygons[0].iumat, 2);

    // A roof without thickness shows only its top material.
    RoofInput thin;
    thin.roof.roofClass = API_PlaneRoofID;
    thin.roof.u.planeRoof.baseLine[1] = {10, 0};
    thin.roof.u.planeRoof.posSign = true;
    thin.roof.u.planeRoof.angle = 0.5;
    thin.outline = {{{0, 0}, {10, 0}, {10, 6}, {0, 6}}};
    // Three different surfaces are given, but only 20 may reach the table. It becomes the third
    // entry, because the empty roof's surface 9 was never added.
    thin.materials = {API_AttributeIndex (20), API_AttributeIndex (21), API_AttributeIndex (22)};
    ASSERT_EQ (AddRoofToModel (model, thin, names, first, last), NoError);
    EXPECT_EQ (first, 3);
    EXPECT_EQ (last, 3);
    ASSERT_EQ (model.materials.Entries ().size (), 3u);
    EXPECT_EQ (model.materials.Entries ()[2].name, "Surface 20");
}
