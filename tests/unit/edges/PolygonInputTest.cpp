// The polygon checker's own input path, its debug placeholders, its copies of the
// vector functions and its edge labels, against the real host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Messages.hpp"
#include "PolySet.hpp"
#include "PolygonChecker.hpp"
#include "TestHost.hpp"
#include "gsroot/MemoryFailures.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "support/HostTablePatch.hpp"

// Tests how the checker reads the selected elements of a host project, how it reports failing host
// calls and failing allocations, and how it places edge labels. The fixture loads the same project
// text into a freshly reset host before each test, and a test then narrows the selection or
// patches the host table as it needs. TilingTestAccess forwards to the checker's static vector
// functions, which are tested without the fixture because they work on their arguments alone.
struct TilingTestAccess {
    static API_Coord3D Sub (API_Coord3D p, API_Coord3D q) { return Tiling::td_SubVector (p, q); }
    static API_Coord3D Cross (API_Coord3D u, API_Coord3D v) { return Tiling::td_MultiVect (u, v); }
    static API_Coord3D Mul (API_Coord3D v, double s) { return Tiling::td_MulVector (v, s); }
    static API_Coord3D Add (API_Coord3D u, API_Coord3D v) { return Tiling::td_AddVector (u, v); }
    static double Length (API_Coord3D v) { return Tiling::td_VectLength (v); }
    static API_Coord3D Unit (API_Coord3D v) { return Tiling::td_UnitVector (v); }
    static ACPlane PlaneOf (API_Coord3D a, API_Coord3D b, API_Coord3D c) { return Tiling::td_GetAPlane (a, b, c); }
    static short Project (API_Coord3D p, ACPlane plane, API_Coord3D* out)
    {
        return Tiling::td_ProjectPointToPlane (p, plane, out);
    }
    static short Intersect (ACLine line, ACPlane plane, API_Coord3D* out)
    {
        return Tiling::td_LinePlaneIntersect (line, plane, out);
    }
};

namespace {

// The tangent of 30 degrees, 1 / sqrt (3): the roof's rise for each metre away from its base line.
constexpr double Tan30 = 0.57735026918962576;

// A single-plane roof with a hole, rising at 30 degrees to the left of its base line
// (0,0)-(10,0) from level 3 on the upper story (level 2.5); a wall; a multi-plane
// roof; a fill, which is no polygon of the checker.
const char* const inputProject = R"({
    "format": "ardeno-project", "version": 1,
    "stories": [ { "index": 0, "level": 0.0 }, { "index": 1, "level": 2.5 } ],
    "surfaceMaterials": [ { "name": "Clay" } ],
    "buildingMaterials": [ { "name": "Tiles", "surface": "Clay" } ],
    "elements": [
        { "id": "R1", "type": "roof", "story": 1, "outline": [[0, 0], [10, 0], [10, 6], [0, 6]],
          "holes": [[[2, 2], [4, 2], [4, 3], [2, 3]]], "slope": 30, "level": 3, "buildingMaterial": "Tiles" },
        { "id": "W1", "type": "wall", "outline": [[0, -0.3], [10, -0.3], [10, 0], [0, 0]], "height": 3 },
        { "id": "P1", "type": "roof", "class": "poly", "pivot": [[20, 0], [28, 0], [28, 6], [20, 6]],
          "levels": [ { "height": 0, "angle": 30 } ], "buildingMaterial": "Tiles" },
        { "id": "F1", "type": "fill", "outline": [[0, 10], [1, 10], [1, 11]] }
    ],
    "selection": ["F1", "R1", "W1", "P1"]
})";

// Returns the texts in the order they were written, so that a test can compare the whole list and
// notice an extra or missing entry.
std::vector<std::string> ReportTexts ()
{
    std::vector<std::string> texts;
    for (const host::Report& r : host::Reports ().Entries ())
        texts.push_back (r.text);
    return texts;
}

// Has the signature of the host's selection call, so that its address fits into the host table; it
// fails without touching its outputs.
GSErrCode SelectionFails (API_SelectionInfo*, GS::Array<API_Neig>*, bool, bool, Int32)
{
    return APIERR_GENERAL;
}

GSErrCode MemoFails (const API_Guid&, API_ElementMemo*, UInt64)
{
    return APIERR_BADID;
}

class PolygonInput : public ::testing::Test {
protected:
    void SetUp () override
    {
        // The order matters: the host is reset and bound before the project is loaded, and the
        // reports are cleared last, so that nothing written while loading gets into the lists the
        // tests compare.
        testhost::ResetHost ();
        testhost::BindHost ();
        std::string error;
        ASSERT_TRUE (host::LoadProjectText (inputProject, "input.json", error)) << error;
        host::Reports ().Clear ();
    }
    void TearDown () override
    {
        testhost::ResetHost ();
        host::Project ().Clear ();
    }
};

TEST_F (PolygonInput, ReadsTheSelectedRoofsAndWallsAsPolygons)
{
    Tiling tiling (Tiling::Silent {});
    ASSERT_TRUE (tiling.Initialize (0));
    EXPECT_EQ (ReportTexts (), (std::vector<std::string> {"Tiling initialized"}));
    // Four elements are selected, but the fill, first in the selection, takes no place. R1, W1 and
    // P1 become polygons 0, 1 and 2.
    ASSERT_EQ (tiling.nPolys, 3u);

    const TilePoly_T* roof = tiling.Poly (0);
    EXPECT_EQ (roof->polyType, TilePoly_Roof);
    ASSERT_EQ (roof->nVerts, 10u);
    // The story level and the roof's own level add up to 5.5, and each point lies y * Tan30 above
    // that. The upper edge at y = 6 is therefore at about 8.96.
    const double base = 2.5 + 3.0;
    const double top = base + 6.0 * Tan30;
    const RV_Vector3D expected[] = {{0, 0, base}, {10, 0, base}, {10, 6, top}, {0, 6, top}, {0, 0, base},
                                    {2, 2, base + 2 * Tan30}, {4, 2, base + 2 * Tan30}, {4, 3, base + 3 * Tan30},
                                    {2, 3, base + 3 * Tan30}, {2, 2, base + 2 * Tan30}};
    for (unsigned long k = 0; k < 10; ++k) {
        const TileVertex_T& v = tiling.Verts (0)[k];
        EXPECT_NEAR (v.pos.x, expected[k].x, 1e-12) << k;
        EXPECT_NEAR (v.pos.y, expected[k].y, 1e-12) << k;
        EXPECT_NEAR (v.pos.z, expected[k].z, 1e-12) << k;
        EXPECT_EQ (v.inPos.x, expected[k].x) << k;
        // The outline's four corners and closing record fill 0 to 4, the hole's fill 5 to 9, so
        // the contours end at 4 and 9.
        EXPECT_EQ (v.contourEnd, k == 4 || k == 9) << k;
        EXPECT_EQ (v.neigPolyIndex, TileNoIndex) << k;
    }
    EXPECT_EQ (tiling.Poly (1)->polyType, TilePoly_Wall);
    // The wall keeps its place and type in the set but brings no vertices, so code that walks the
    // polygons has to accept a count of zero.
    EXPECT_EQ (tiling.Poly (1)->nVerts, 0u);
    EXPECT_EQ (tiling.Poly (2)->polyType, TilePoly_Roof);     // multi-plane: no vertices
    EXPECT_EQ (tiling.Poly (2)->nVerts, 0u);

    // The set read is the checker's own: the checks run on it.
    EXPECT_TRUE (tiling.CheckPlanarity (0, false));
    // CheckPlanarity also stores the slope, here 30 degrees or about 0.5236 in radians.
    EXPECT_NEAR (tiling.Poly (0)->slope, std::atan (Tan30), 1e-9);

    host::Reports ().Clear ();
    EXPECT_TRUE (tiling.td_CleanUp ());
    EXPECT_EQ (ReportTexts (), (std::vector<std::string> {"Killing in progress ...", "...", "...", "...", "...",
                                                          "Tiling CleanUp finished"}));
    EXPECT_EQ (tiling.nPolys, 0u);
    EXPECT_EQ (tiling.polys, nullptr);
}

TEST_F (PolygonInput, ReadingTwiceReplacesTheFirstSet)
{
    Tiling tiling (Tiling::Silent {});
    ASSERT_TRUE (tiling.td_GetInPolys ());
    // The first read gives three polygons and this selection one, so a count of 1 below shows that
    // the second read does not add to the first.
    host::Project ().SetSelection ({host::Project ().FindByFileId ("W1")->guid});
    ASSERT_TRUE (tiling.td_GetInPolys ());
    ASSERT_EQ (tiling.nPolys, 1u);
    EXPECT_EQ (tiling.Poly (0)->polyType, TilePoly_Wall);
    // The destructor frees what the checker read (the sanitizer build sees a leak otherwise).
}

TEST_F (PolygonInput, FailuresAndEmptyInput)
{
    {
        host::Project ().SetSelection ({});
        Tiling tiling (Tiling::Silent {});
        EXPECT_TRUE (tiling.Initialize (0));
        EXPECT_EQ (tiling.nPolys, 0u);
        // With no error the text is a null pointer, not an empty string, so it must be tested
        // before it is used as a string.
        EXPECT_EQ (tiling.GetErrText (), nullptr);
    }
    // The blocks below rely on this one roof: they expect a single polygon, and the loop at the
    // end counts on the roof's vertices being the second allocation.
    host::Project ().SetSelection ({host::Project ().FindByFileId ("R1")->guid});
    {
        // The patch is confined to this block, because the blocks after it need the host's own
        // selection call again.
        testhost::HostTablePatch patch;
        patch.Table ().ACAPI_Selection_Get = &SelectionFails;
        patch.Apply ();
        host::Reports ().Clear ();
        Tiling tiling (Tiling::Silent {});
        EXPECT_FALSE (tiling.Initialize (0));
        EXPECT_EQ (std::string (tiling.GetErrText ()), "Error in ACAPI_Selection_Get:APIERR_GENERAL\n");
        EXPECT_EQ (tiling.nErrors, 1u);
        EXPECT_EQ (ReportTexts (), (std::vector<std::string> {"Tiling NOT initialized"}));
    }
    {
        // An element the host does not give leaves its polygon empty.
        testhost::HostTablePatch patch;
        patch.Table ().ACAPI_Element_GetMemo = &MemoFails;
        patch.Apply ();
        Tiling tiling (Tiling::Silent {});
        EXPECT_TRUE (tiling.td_GetInPolys ());
        ASSERT_EQ (tiling.nPolys, 1u);
        // The polygon is counted but not filled, so its type stays 0, and reading still succeeds.
        // One unreadable element does not stop the others from being read.
        EXPECT_EQ (tiling.Poly (0)->polyType, 0);
        EXPECT_EQ (tiling.Poly (0)->nVerts, 0u);
    }
    // The number is how many allocations succeed before one fails: 0 hits the polygon list, 1 the
    // vertex list.
    for (Int32 succeeding : {0, 1}) {
        // No memory for the polygons, then none for the roof's vertices.
        Tiling tiling (Tiling::Silent {});
        // Starts as true so that the expectation below can hold only if the call returned false.
        // The inner block limits the failing memory to the reading itself.
        bool read = true;
        {
            host::AllocationFailure noMemory (succeeding);
            read = tiling.td_GetInPolys ();
        }
        EXPECT_FALSE (read) << succeeding;
        EXPECT_EQ (std::string (tiling.GetErrText ()), "Memory full error!\n") << succeeding;
    }
}

TEST_F (PolygonInput, DebugPlaceholdersChangeNothing)
{
    edgetest::PolySet set ({{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}}});
    Tiling tiling (Tiling::Silent {});
    EXPECT_TRUE (tiling.DbgDrawPolys ());           // nothing to draw
    // Sets the count by hand while no polygons have been handed over, so the drawing functions
    // have to notice the missing storage and return false.
    tiling.nPolys = 1;
    EXPECT_FALSE (tiling.DbgDrawPolys ());          // polygons counted but not there
    EXPECT_FALSE (tiling.DbgDrawOnePoly (0));
    set.GiveTo (tiling);
    EXPECT_TRUE (tiling.DbgDrawPolys ());
    EXPECT_TRUE (tiling.DbgDrawOnePoly (0));
    EXPECT_TRUE (tiling.NormalizePolygon (0));
    // Three corners and the closing record come back exactly as they went in; the comparison has
    // no tolerance.
    EXPECT_EQ (set.Positions (0), (std::vector<RV_Vector3D> {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}}));
    EXPECT_TRUE (host::Reports ().Entries ().empty ());

    // Cleaning up lets a set the caller handed over go without freeing it.
    EXPECT_TRUE (tiling.td_CleanUp ());
    EXPECT_EQ (tiling.polys, nullptr);
    EXPECT_EQ (set.Poly (0).nVerts, 4u);
}

void ExpectCoord (const API_Coord3D& got, const API_Coord3D& want, const char* what)
{
    EXPECT_DOUBLE_EQ (got.x, want.x) << what;
    EXPECT_DOUBLE_EQ (got.y, want.y) << what;
    EXPECT_DOUBLE_EQ (got.z, want.z) << what;
}

TEST (PolygonCheckerVectors, TheCopiesComputeWhatTheOriginalsCompute)
{
    const API_Coord3D p {1, 2, 3};
    const API_Coord3D q {4, -6, 15};
    // The result runs from the first argument to the second, q - p: (4 - 1, -6 - 2, 15 - 3).
    // Swapping the arguments flips the sign.
    ExpectCoord (TilingTestAccess::Sub (p, q), {3, -8, 12}, "from p to q");
    ExpectCoord (TilingTestAccess::Cross ({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, "x cross y");
    ExpectCoord (TilingTestAccess::Mul (p, -2), {-2, -4, -6}, "scaled");
    ExpectCoord (TilingTestAccess::Add (p, q), {5, -4, 18}, "sum");
    EXPECT_DOUBLE_EQ (TilingTestAccess::Length ({2, -3, 6}), 7.0);

    // The three points span the plane z = 1 + y, which the expected heights below follow: 3 at y =
    // 2 and 6 at y = 5.
    const ACPlane plane = TilingTestAccess::PlaneOf ({0, 0, 1}, {1, 0, 1}, {0, 1, 2});
    const Plane original = GetAPlane ({0, 0, 1}, {1, 0, 1}, {0, 1, 2});
    // The coefficients are compared exactly, so a plane of the same position but with another
    // scale or sign would not pass.
    EXPECT_EQ (plane.A, original.A);
    EXPECT_EQ (plane.B, original.B);
    EXPECT_EQ (plane.C, original.C);
    EXPECT_EQ (plane.D, original.D);
    API_Coord3D out {9, 9, 9};
    EXPECT_EQ (TilingTestAccess::Project ({3, 2, 0}, plane, &out), 0);
    ExpectCoord (out, {3, 2, 3}, "projected up to z = 1 + y");
    const ACPlane wall = TilingTestAccess::PlaneOf ({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    // A return of 1 means there is no projection, as the plane y = 0 has no single height above a
    // point. The output is still written: it changes from (3, 2, 3) to the input point.
    EXPECT_EQ (TilingTestAccess::Project ({3, 2, 7}, wall, &out), 1);
    ExpectCoord (out, {3, 2, 7}, "a vertical plane leaves the point");
    EXPECT_EQ (TilingTestAccess::Intersect (ACLine {{0, 5, 0}, {0, 0, 1}}, plane, &out), 0);
    ExpectCoord (out, {0, 5, 6}, "vertical line through the plane");
    out = {9, 9, 9};
    // The line runs along x, in which the plane does not rise, so they do not meet. Unlike the
    // projection, this leaves the output as it was; the values of 9 set before the call show it.
    EXPECT_EQ (TilingTestAccess::Intersect (ACLine {{0, 5, 0}, {1, 0, 0}}, plane, &out), 1);
    ExpectCoord (out, {9, 9, 9}, "a parallel line leaves the output");
}

// Unlike UnitVector, the checker's copy makes every vector but the zero vector unit long.
TEST (PolygonCheckerVectors, UnitVectorIsZeroForTheZeroVectorOnly)
{
    struct Case { const char* what; API_Coord3D v, copy, original; };
    // The tiny vector is where the two functions differ: at a length of 1e-6 the checker's copy
    // still gives (1, 0, 0), while UnitVector returns zero.
    const Case cases[] = {
        {"zero", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"tiny", {1e-6, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        {"long", {0, 3, 4}, {0, 0.6, 0.8}, {0, 0.6, 0.8}},
    };
    for (const Case& c : cases) {
        ExpectCoord (TilingTestAccess::Unit (c.v), c.copy, c.what);
        ExpectCoord (UnitVector (c.v), c.original, c.what);
    }
}

// ---------------------------------------------------------------- edge labels

class EdgeSign : public PolygonInput {};

TEST_F (EdgeSign, PlacesATextWithItsContentAtTheEdgesMiddle)
{
    edgetest::PolySet set ({{{{0, 0, 3}, {4, 0, 3}, {4, 2, 5}, {0, 2, 5}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    bool placed = false;
    // The command returns NoError whether or not the label was placed, so the function's own
    // result is carried out through `placed`.
    ASSERT_EQ (ACAPI_CallUndoableCommand ("Label", [&] () -> GSErrCode {
                   placed = tiling.td_DbgPutEdgeSign (0, 1, "hip 21", 5);
                   return NoError;
               }),
               NoError);
    ASSERT_TRUE (placed);

    GS::Array<API_Guid> texts;
    ASSERT_EQ (ACAPI_Element_GetElemList (API_ElemType (API_TextID), &texts, APIFilt_None, APINULLGuid), NoError);
    ASSERT_EQ (texts.GetSize (), 1u);
    const host::ProjectElement* text = host::Project ().Find (texts[0]);
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->text.pen, 5);
    // Edge 1 runs from (4,0,3) to (4,2,5), so its middle in plan is (4,1); the height is not part
    // of the text's location.
    EXPECT_EQ (text->text.loc.x, 4.0);
    EXPECT_EQ (text->text.loc.y, 1.0);
    EXPECT_EQ (text->text.content, u"hip 21");

    // The label goes into the project file and comes back the same.
    const std::string saved = host::WriteProject (host::Project ());
    EXPECT_NE (saved.find ("\"content\": \"hip 21\""), std::string::npos) << saved;
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (saved, "saved.json", error)) << error;
    // Saving again gives the same text character for character, which also shows that loading
    // replaced the project: a label added to the old one would appear twice.
    EXPECT_EQ (host::WriteProject (host::Project ()), saved);
}

TEST_F (EdgeSign, NoLabelWithoutAnEdgeOrOutsideAnUndoStep)
{
    edgetest::PolySet set ({{{{0, 0, 3}, {4, 0, 3}, {4, 2, 5}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    // The polygon and edge are valid here, so the refusal comes from the missing undoable command
    // alone.
    EXPECT_FALSE (tiling.td_DbgPutEdgeSign (0, 1, "outside", 5));
    ASSERT_EQ (ACAPI_CallUndoableCommand ("Label", [&] () -> GSErrCode {
                   EXPECT_FALSE (tiling.td_DbgPutEdgeSign (TileNoIndex, 0, "no polygon", 5));
                   EXPECT_FALSE (tiling.td_DbgPutEdgeSign (0, TileNoIndex, "no edge", 5));
                   // The triangle's vertices are records 0 to 2 and its closing record is 3. That
                   // record is within nVerts, so a check against the count alone would let it
                   // through.
                   EXPECT_FALSE (tiling.td_DbgPutEdgeSign (0, 3, "the closing record starts no edge", 5));
                   // A null text is accepted and gives a label with empty content.
                   EXPECT_TRUE (tiling.td_DbgPutEdgeSign (0, 0, nullptr, 5));
                   return NoError;
               }),
               NoError);
    GS::Array<API_Guid> texts;
    ASSERT_EQ (ACAPI_Element_GetElemList (API_ElemType (API_TextID), &texts, APIFilt_None, APINULLGuid), NoError);
    // One text in the project means that none of the refused calls left an element behind.
    ASSERT_EQ (texts.GetSize (), 1u);
    EXPECT_EQ (host::Project ().Find (texts[0])->text.content, u"");
}

} // namespace
