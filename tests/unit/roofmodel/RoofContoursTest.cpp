// How the reader walks a polygon's contours, on 3D models that the generator would
// never make: short closing edges, holes that touch a corner, empty and degenerate
// contours, negated normals, deleted bodies and failing reads. The model-access
// functions are stood in for; the roof itself and its attributes are the host's.
#include "RoofProjects.hpp"

#include <cmath>
#include <cstring>
#include <functional>

#include "support/HostTablePatch.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"

namespace {

using namespace roofmodel;

using Points = std::vector<API_Coord3D>;

struct FakePolygon {
    // Signed edge indices counted from 1; a negative one walks its edge backwards and a 0
    // separates two contours.
    std::vector<Int32> pedges;
    Int32 material = 1;
    // Index into the body's vectors, counted from 1; a negative one means that vector reversed.
    Int32 ivect = 1;
};

struct FakeBody {
    Points vertices;
    std::vector<std::pair<Int32, Int32>> edges;
    std::vector<FakePolygon> polygons;
    // Vector 1 points up and vector 2 down, so the default ivect faces up, and so does -2.
    Points vectors {{0.0, 0.0, 1.0}, {0.0, 0.0, -1.0}};
    bool deleted = false;

    // The contour's chained, signed edges (each edge its own; contours share no vertex).
    std::vector<Int32> Contour (const Points& points)
    {
        // Vertex numbers run on through the body: after a contour of four points the next one
        // starts at 5.
        const Int32 first = static_cast<Int32> (vertices.size ()) + 1;
        for (const API_Coord3D& p : points)
            vertices.push_back (p);
        std::vector<Int32> pedges;
        const Int32 n = static_cast<Int32> (points.size ());
        for (Int32 i = 0; i < n; ++i) {
            // Odd edges are stored the other way round and walked with a negative index.
            const Int32 a = first + i, b = first + (i + 1) % n;
            // Four points in an empty body give 1, -2, 3, -4, with edge 2 stored as (3, 2) and
            // edge 4 as (1, 4), so walks in both directions are covered.
            if (i % 2 == 0) {
                edges.push_back ({a, b});
                pedges.push_back (static_cast<Int32> (edges.size ()));
            } else {
                edges.push_back ({b, a});
                pedges.push_back (-static_cast<Int32> (edges.size ()));
            }
        }
        // The points and edges are now in the body, but no polygon uses them until the caller puts
        // this list into one.
        return pedges;
    }
};

struct FakeModel {
    std::vector<FakeBody> bodies;
    // The reader picks polygons by material name, so the first name has to be that of the roof's
    // top surface and the second must differ from it.
    std::vector<std::string> materials {"Roof Tiles", "Plaster"};
    Int32 failingVertexRead = 0;        // the n-th vertex read fails (0: none)
    Int32 vertexReads = 0;
    // 0 until a body has been read. Polygon, edge, vertex and vector reads index bodies with
    // current - 1, so a body read has to come first.
    Int32 current = 0;
} fake;

// Whatever element is asked for, it owns all the fake bodies. With no bodies the range is 1 to 0,
// which is empty.
GSErrCode FakeInfo (const API_Elem_Head&, API_ElemInfo3D* info)
{
    std::memset (info, 0, sizeof *info);
    info->fbody = 1;
    info->lbody = static_cast<Int32> (fake.bodies.size ());
    return NoError;
}

GSErrCode FakeComponent (API_Component3D* c)
{
    const Int32 i = c->header.index;
    if (c->header.typeID == API_BodyID) {
        if (i < 1 || i > static_cast<Int32> (fake.bodies.size ()))
            return APIERR_BADINDEX;
        // Returns before current is set, so a deleted body never becomes the current one.
        if (fake.bodies[i - 1].deleted)
            return APIERR_DELETED;
        fake.current = i;
        const FakeBody& b = fake.bodies[i - 1];
        c->body.nPgon = static_cast<Int32> (b.polygons.size ());
        return NoError;
    }
    if (c->header.typeID == API_UmatID) {
        if (i < 1 || i > static_cast<Int32> (fake.materials.size ()))
            return APIERR_BADINDEX;
        // Shorter names are padded with zeros, which ends the string; the last byte of the field
        // is left as the caller had it.
        std::strncpy (c->umat.name, fake.materials[i - 1].c_str (), sizeof c->umat.name - 1);
        return NoError;
    }
    const FakeBody& b = fake.bodies[fake.current - 1];
    switch (c->header.typeID) {
        case API_PgonID: {
            // Polygon edges are numbered across the body's polygons.
            Int32 first = 1;
            // With polygons of 4 and 3 entries, the second one gets fpedg 5 and lpedg 7.
            // Separators count as entries too.
            for (Int32 p = 1; p < i; ++p)
                first += static_cast<Int32> (b.polygons[p - 1].pedges.size ());
            const FakePolygon& pgon = b.polygons[i - 1];
            c->pgon.fpedg = first;
            c->pgon.lpedg = first + static_cast<Int32> (pgon.pedges.size ()) - 1;
            c->pgon.iumat = pgon.material;
            c->pgon.ivect = pgon.ivect;
            return NoError;
        }
        case API_PedgID: {
            // Undoes that numbering: with sizes 4 and 3, index 6 becomes 2 after the first polygon
            // and picks the second entry of the next.
            Int32 k = i;
            for (const FakePolygon& pgon : b.polygons) {
                if (k <= static_cast<Int32> (pgon.pedges.size ())) {
                    c->pedg.pedg = pgon.pedges[k - 1];
                    return NoError;
                }
                k -= static_cast<Int32> (pgon.pedges.size ());
            }
            return APIERR_BADINDEX;
        }
        case API_EdgeID:
            c->edge.vert1 = b.edges[i - 1].first;
            c->edge.vert2 = b.edges[i - 1].second;
            return NoError;
        case API_VertID:
            // Counts vertex reads over all bodies. The test for equality makes just the n-th read
            // fail, and the count is at least 1 here, so 0 turns it off.
            if (++fake.vertexReads == fake.failingVertexRead)
                return APIERR_BADINDEX;
            c->vert.x = b.vertices[i - 1].x;
            c->vert.y = b.vertices[i - 1].y;
            c->vert.z = b.vertices[i - 1].z;
            return NoError;
        case API_VectID:
            c->vect.x = b.vectors[i - 1].x;
            c->vect.y = b.vectors[i - 1].y;
            c->vect.z = b.vectors[i - 1].z;
            return NoError;
        default:
            return APIERR_BADPARS;
    }
}

// Chains contours and {0} separators into one list. Braced lists are evaluated from left to right,
// so the contours enter the body in the order written.
std::vector<Int32> Join (std::initializer_list<std::vector<Int32>> parts)
{
    std::vector<Int32> all;
    for (const std::vector<Int32>& p : parts)
        all.insert (all.end (), p.begin (), p.end ());
    return all;
}

// Runs counterclockwise seen from above. Facing is set by ivect alone, so the same points also
// serve for the polygon that faces down.
const Points Square = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};

class RoofContoursTest : public ::testing::Test {
protected:
    void SetUp () override
    {
        host::ProjectState state = BaseState ();
        state.elements.push_back (PlaneRoof (1, Rectangle (0, 0, 10, 6)));
        UseProject (state);
        // The fake outlives each test, so bodies, the read counter and the failure setting have to
        // be reset here.
        fake = FakeModel ();
        patch.Table ().ACAPI_ModelAccess_Get3DInfo = &FakeInfo;
        patch.Table ().ACAPI_ModelAccess_GetComponent = &FakeComponent;
        patch.Apply ();
    }
    void TearDown () override { RoofDestruct (); }

    testhost::HostTablePatch patch;
};

struct ContourCase {
    const char* name;
    std::function<void (FakeBody&)> build;      // one body of one top polygon
    std::vector<Points> expected;                // contours, each closed by its first vertex
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo (const ContourCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ContourWalkTest : public RoofContoursTest, public ::testing::WithParamInterface<ContourCase> {};

// Each case puts one polygon into an empty body. The touching hole, for example, is walked as 1,
// -2, 3, -4, 0, 5, -6, 7 and must give 5 + 4 vertices: the hole starts where the outline closed,
// yet the two stay apart. All outlines have (10, 6) as their third vertex, which the unfolding
// check relies on.
const ContourCase contourCases[] = {
    {"ClosingEdgeShorterThanTolerance",
     // The two near corners are one node, halfway between them.
     [] (FakeBody& b) { b.polygons.push_back ({b.Contour ({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0.005, 0}})}); },
     {{{0, 0.0025, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0.0025, 0}}}},
    {"HoleTouchingTheLastCorner",
     [] (FakeBody& b) { b.polygons.push_back ({Join ({b.Contour (Square), {0}, b.Contour ({{0, 0, 0}, {2, 1, 0}, {1, 2, 0}})})}); },
     {{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}}, {{0, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 0, 0}}}},
    {"EmptyContoursAreSkipped",
     [] (FakeBody& b) { b.polygons.push_back ({Join ({{0}, b.Contour (Square), {0, 0}, b.Contour ({{4, 2, 0}, {5, 2, 0}, {5, 3, 0}}), {0}})}); },
     {{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}}, {{4, 2, 0}, {5, 2, 0}, {5, 3, 0}, {4, 2, 0}}}},
    {"DegenerateHoleIsSkipped",
     [] (FakeBody& b) { b.polygons.push_back ({Join ({b.Contour (Square), {0}, b.Contour ({{4, 2, 0}, {5, 2, 0}}), {0}, b.Contour ({{6, 2, 0}, {7, 2, 0}, {7, 3, 0}})})}); },
     {{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}}, {{6, 2, 0}, {7, 2, 0}, {7, 3, 0}, {6, 2, 0}}}},
    {"NegatedNormalIndex",
     [] (FakeBody& b) { b.polygons.push_back ({b.Contour (Square), 1, -2}); },
     {{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}}}},
};

TEST_P (ContourWalkTest, EveryContourEndsWithItsFirstVertex)
{
    const ContourCase& c = GetParam ();
    fake.bodies.emplace_back ();
    c.build (fake.bodies.back ());

    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    SCOPED_TRACE (DescribePlanes ());
    ASSERT_EQ (roofs.GetSize (), 1u);
    const myRoof_T& plane = roofs[0];

    // Runs on across the contours: with a hole after a square outline, the hole's first vertex is
    // number 5.
    GS::UIndex k = 0;
    for (size_t contour = 0; contour < c.expected.size (); ++contour) {
        for (size_t i = 0; i < c.expected[contour].size (); ++i, ++k) {
            ASSERT_LT (k, plane.vertices.GetSize ());
            const API_Coord3D& want = c.expected[contour][i];
            // Exact comparison works for the merged corner too: halving is exact in binary, so
            // half of 0.005 is the same double as 0.0025.
            EXPECT_EQ (plane.vertices[k].x, want.x) << "vertex " << k;
            EXPECT_EQ (plane.vertices[k].y, want.y) << "vertex " << k;
            EXPECT_EQ (plane.vertices[k].z, want.z) << "vertex " << k;
            const bool closing = i + 1 == c.expected[contour].size ();
            // The bits combine: 0 inside the outline, the closing bit alone on its last vertex,
            // and both bits on the last vertex of a hole.
            const short bits = static_cast<short> ((contour > 0 ? RoofVertexInHole : 0) | (closing ? RoofVertexClosing : 0));
            EXPECT_EQ (plane.status[k], bits) << "vertex " << k;
        }
    }
    EXPECT_EQ (plane.vertices.GetSize (), k);
    EXPECT_EQ (plane.poly2D.GetSize (), k + 1);

    // A flat plane, unfolded from its first vertex.
    const API_Coord3D& first = c.expected[0][0];
    EXPECT_EQ (plane.slope, 0.0);
    // Comparing with 0.0 accepts either zero, so the sign bit is needed to tell -0.0 apart.
    EXPECT_TRUE (std::signbit (plane.slope));
    EXPECT_FALSE (plane.turned);
    EXPECT_EQ (plane.fallAngle, 0.0);
    EXPECT_EQ (plane.refLine[0].x, plane.refLine[1].x);
    EXPECT_EQ (plane.refLine[0].y, plane.refLine[1].y);
    EXPECT_NEAR (plane.poly2D[2].x, 10.0 - first.x, 1e-12);
    EXPECT_NEAR (plane.poly2D[2].y, 6.0 - first.y, 1e-12);
}

// The names become part of the test names, so they must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P (Cases, ContourWalkTest, ::testing::ValuesIn (contourCases),
                          [] (const ::testing::TestParamInfo<ContourCase>& info) { return std::string (info.param.name); });

TEST_F (RoofContoursTest, OnlyUpwardPolygonsOfTheTopMaterialBecomePlanes)
{
    fake.bodies.emplace_back ();
    fake.bodies.emplace_back ();
    fake.bodies[0].deleted = true;
    // Taken after both bodies are added, since growing the vector could move them and leave the
    // reference dangling.
    FakeBody& b = fake.bodies[1];
    b.polygons.push_back ({b.Contour (Square), 1, 2});                  // facing down
    b.polygons.push_back ({b.Contour (Square), 2, 1});                  // another material
    // Contour adds all four edges to the body, but the polygon uses only the first, so fpedg and
    // lpedg are both 9.
    b.polygons.push_back ({{b.Contour (Square)[0]}, 1, 1});             // one edge: first == last
    b.polygons.push_back ({b.Contour ({{0, 0, 0}, {4, 0, 0}}), 1, 1});  // two distinct vertices
    b.polygons.push_back ({b.Contour ({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}), 1, 1});

    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    ASSERT_EQ (roofs.GetSize (), 1u);
    EXPECT_EQ (roofs[0].vertices.GetSize (), 4u);
    // The other polygons start at x = 0, so 1.0 shows that the triangle is the one kept; its 4
    // vertices include the closing one.
    EXPECT_EQ (roofs[0].vertices[0].x, 1.0);
}

TEST_F (RoofContoursTest, NoTopPolygonIsReported)
{
    fake.bodies.emplace_back ();
    FakeBody& b = fake.bodies[0];
    // The only polygon has two distinct vertices and is dropped, which leaves the roof without a
    // plane.
    b.polygons.push_back ({b.Contour ({{0, 0, 0}, {4, 0, 0}}), 1, 1});

    EXPECT_EQ (ReadRoof (RoofGuid (1)), APIERR_DELETED);
    EXPECT_TRUE (roofs.IsEmpty ());
    ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, strres (ErrorsStrListId, 16));
    EXPECT_TRUE (host::Reports ().Entries ()[0].alert);
}

TEST_F (RoofContoursTest, FailedComponentReadRestoresTheRoofAndReports)
{
    host::ProjectElement roof = PlaneRoof (1, Rectangle (0, 0, 10, 6));
    // Top and side differ in both flag and surface, so a restore that mixed them up or reset them
    // would be noticed.
    roof.roof.topMaterial = {true, 1};
    roof.roof.sideMaterial = {false, 4};
    host::ProjectState state = BaseState ();
    state.elements.push_back (roof);
    UseProject (state);
    // Applied again after UseProject, in the same order as in SetUp, so that the fakes are in
    // place when the roof is read.
    patch.Apply ();
    fake.bodies.emplace_back ();
    FakeBody& b = fake.bodies[0];
    b.polygons.push_back ({b.Contour (Square), 1, 1});
    // The contour has four vertices, so the third read fails before the contour can be complete.
    fake.failingVertexRead = 3;

    EXPECT_EQ (ReadRoof (RoofGuid (1)), APIERR_BADINDEX);
    EXPECT_TRUE (roofs.IsEmpty ());
    // Looks at the roof as the project now stores it and compares it with the local copy from
    // before the read.
    const host::RoofData& after = StoredRoof (1).roof;
    EXPECT_EQ (after.topMaterial, roof.roof.topMaterial);
    EXPECT_EQ (after.sideMaterial, roof.roof.sideMaterial);
    EXPECT_EQ (after.bottomMaterial, roof.roof.bottomMaterial);
    ExpectReadFailureReported (48, "ROOF-001", APIERR_BADINDEX);
}

} // namespace
