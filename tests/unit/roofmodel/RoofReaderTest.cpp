// Reading roofs into planes through the real host: the plane's geometry, holes, the
// material decision with its temporary overrides, and the roof-material warning.
#include "RoofProjects.hpp"

#include <cmath>

#include "support/HostTablePatch.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"

namespace {

using namespace roofmodel;

// Tangent and cosine of PlaneRoof's default angle of Pi / 6, written out so the expected values do
// not depend on the reader's own calculation.
constexpr double Tan30 = 0.57735026918962576;
constexpr double Cos30 = 0.86602540378443865;
// Height of the upper edge: the plan outline is 6 deep and rises from the pivot line at level 3,
// so 6 * 0.57735 = 3.4641 is added.
const double RidgeZ = 3.0 + 6.0 * Tan30;        // 6.4641

class RoofReaderTest : public ::testing::Test {
protected:
    void TearDown () override { RoofDestruct (); }

    // The roof-material warning was the alert; the report window keeps its reason.
    static void ExpectWarningReported (const std::string& roofName)
    {
        const std::vector<host::Report>& entries = host::Reports ().Entries ();
        // The warning leaves one entry, its reason. A failed read checked by
        // ExpectReadFailureReported leaves two, the second being the alert.
        ASSERT_EQ (entries.size (), 1u) << ::testing::PrintToString (ReportTexts ());
        // No code is passed, so the expected text is the plain reason with the roof's name,
        // without the leading line break and host code of other failures.
        EXPECT_EQ (entries[0].text, ReasonText (47, roofName));
        EXPECT_FALSE (entries[0].alert);
    }

    static void ExpectPoint (const API_Coord3D& got, double x, double y, double z)
    {
        EXPECT_NEAR (got.x, x, 1e-9);
        EXPECT_NEAR (got.y, y, 1e-9);
        EXPECT_NEAR (got.z, z, 1e-9);
    }
};

// Follows one rectangle of 10 by 6 through each value the reader derives, so the numbers below can
// be worked out by hand from the outline, the level and the angle.
TEST_F (RoofReaderTest, SinglePlaneRoofReadsAsOnePlane)
{
    host::ProjectState state = BaseState ();
    state.elements.push_back (PlaneRoof (1, Rectangle (0, 0, 10, 6)));
    UseProject (state);
    const API_Guid tile = APIGuidFromString ("00000000-0000-0000-0000-0000000000F1");

    ASSERT_EQ (ReadRoof (RoofGuid (1), tile), NoError);
    SCOPED_TRACE (DescribePlanes ());
    ASSERT_EQ (roofs.GetSize (), 1u);
    const myRoof_T& plane = roofs[0];

    // Four corners and the closing vertex, which repeats the first.
    ASSERT_EQ (plane.vertices.GetSize (), 5u);
    ExpectPoint (plane.vertices[0], 0, 0, 3);
    ExpectPoint (plane.vertices[1], 10, 0, 3);
    ExpectPoint (plane.vertices[2], 10, 6, RidgeZ);
    ExpectPoint (plane.vertices[3], 0, 6, RidgeZ);
    ExpectPoint (plane.vertices[4], 0, 0, 3);

    EXPECT_NEAR (plane.slope, Pi / 6.0, 1e-12);
    EXPECT_TRUE (plane.turned);
    EXPECT_NEAR (plane.fallAngle, 2.0 * Pi, 1e-12);
    // The area in the slope is the plan area divided by the cosine of the angle.
    EXPECT_NEAR (plane.netArea, 60.0 / Cos30, 1e-9);     // 69.282

    // The depth of 6 in plan, measured along the slope; the unfolded plane extends towards
    // negative y.
    const double down = -6.0 / Cos30;                    // -6.9282
    // The first five entries follow the vertices in order, seen from vertex 0: vertex 2 at plan
    // (10, 6) becomes (-10, -6.9282). One more entry follows them, so poly2D is one longer than
    // vertices.
    const API_Coord unfolded[] = {{0, 0}, {-10, 0}, {-10, down}, {0, down}, {0, 0}, {0, 0}};
    ASSERT_EQ (plane.poly2D.GetSize (), 6u);
    for (GS::UIndex i = 0; i < 6; ++i) {
        EXPECT_NEAR (plane.poly2D[i].x, unfolded[i].x, 1e-9) << "entry " << i;
        EXPECT_NEAR (plane.poly2D[i].y, unfolded[i].y, 1e-9) << "entry " << i;
    }

    EXPECT_EQ (plane.roofGuid, RoofGuid (1));
    EXPECT_EQ (plane.tileGuid, tile);
    EXPECT_EQ (plane.selected, 1);
    EXPECT_EQ (plane.dummyGroup, 0u);
    EXPECT_EQ (plane.origin.x, 0.0);
    EXPECT_EQ (plane.origin.y, 0.0);
    // The plan direction of the contour line: from the origin towards -x.
    EXPECT_NEAR (plane.refLine[1].x - plane.refLine[0].x, -0.5, 1e-12);
    EXPECT_NEAR (plane.refLine[1].y - plane.refLine[0].y, 0.0, 1e-12);
    // The base level and the story level are offset by 0.001 in opposite directions, so their sum
    // is the level of the pivot line: 3.001 - 0.001 = 3.
    EXPECT_NEAR (plane.baseLevel, 3.001, 1e-12);
    EXPECT_NEAR (plane.storyLevel, -0.001, 1e-12);
    const short status[] = {0, 0, 0, 0, RoofVertexClosing};
    for (GS::UIndex i = 0; i < 5; ++i) {
        EXPECT_EQ (plane.status[i], status[i]) << "vertex " << i;
        EXPECT_EQ (plane.geomStatus[i], 0);
        EXPECT_EQ (plane.edgeObjects[i], APINULLGuid);
    }
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (RoofReaderTest, LevelsCountFromTheCurrentStory)
{
    host::ProjectState state = BaseState ();
    host::Story upper;
    upper.index = 1;
    upper.level = 2.5;
    state.stories.push_back (upper);
    state.elements.push_back (PlaneRoof (1, Rectangle (0, 0, 10, 6)));
    // Story 1 at level 2.5 is the current one, so both levels have to shift by 2.5 compared with
    // the single-plane test.
    UseProject (state, 1);

    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    ASSERT_EQ (roofs.GetSize (), 1u);
    // Gives 0.501, and with the story level of 2.499 the sum is still the pivot line's 3.
    EXPECT_NEAR (roofs[0].baseLevel, 3.001 - 2.5, 1e-12);
    EXPECT_NEAR (roofs[0].storyLevel, 2.499, 1e-12);
}

TEST_F (RoofReaderTest, HolesGiveFurtherContoursWithTheirBits)
{
    host::Polygon outline = Rectangle (0, 0, 10, 6);
    // The holes run clockwise in plan and the outline counterclockwise. Each is a unit square,
    // which keeps the net area easy to follow.
    outline.contours.push_back ({{2, 2}, {2, 3}, {3, 3}, {3, 2}});
    outline.contours.push_back ({{6, 2}, {6, 3}, {7, 3}, {7, 2}});
    host::ProjectState state = BaseState ();
    state.elements.push_back (PlaneRoof (1, outline));
    UseProject (state);

    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    SCOPED_TRACE (DescribePlanes ());
    ASSERT_EQ (roofs.GetSize (), 1u);
    const myRoof_T& plane = roofs[0];
    ASSERT_EQ (plane.vertices.GetSize (), 15u);

    // Three contours of five vertices, each closed by an exact repeat of its first vertex.
    for (GS::UIndex c = 0; c < 3; ++c) {
        // Contour c takes vertices 5c to 5c + 4; for the second hole these are 10 to 14.
        const GS::UIndex first = 5 * c, closing = first + 4;
        for (GS::UIndex i = first; i <= closing; ++i) {
            // The bits combine: vertex 4 closes the outline and has the closing bit alone, vertex
            // 5 has the hole bit alone, and vertex 9 has both.
            const short expected = static_cast<short> ((c > 0 ? RoofVertexInHole : 0) | (i == closing ? RoofVertexClosing : 0));
            EXPECT_EQ (plane.status[i], expected) << "vertex " << i;
        }
        // Compared without a tolerance, since the closing vertex has to be the same point and not
        // a recalculated one.
        EXPECT_EQ (plane.vertices[closing].x, plane.vertices[first].x);
        EXPECT_EQ (plane.vertices[closing].y, plane.vertices[first].y);
        EXPECT_EQ (plane.vertices[closing].z, plane.vertices[first].z);
    }
    // Again one more than the 15 vertices: the extra entry comes once per plane, not once per
    // contour.
    EXPECT_EQ (plane.poly2D.GetSize (), 16u);
    // The outline's 60 less two holes of 1 each, then brought into the slope: 58 / 0.86603 =
    // 66.973.
    EXPECT_NEAR (plane.netArea, 58.0 / Cos30, 1e-9);
}

// ---------------------------------------------------------------- the material decision

struct MaterialCase {
    const char*        name;
    host::StructureKind structure;
    // Read according to structure: the test puts it into the matching field and gives the other
    // field index 1.
    Int32              material;        // building material or composite
    // Each is a switch followed by a surface index; the index is kept even when the switch is off.
    host::MaterialOverride top, side, bottom;
    bool               chained;
    Int32              topMaterial;     // what the roof's own settings put on top alone (0: none)
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo (const MaterialCase& c, std::ostream* os) { *os << c.name; }

class MaterialDecisionTest : public RoofReaderTest, public ::testing::WithParamInterface<MaterialCase> {};

// Building material 1 shows surface 1; composite 1 has skins showing surfaces 1 and 2.
// Overrides that are off keep a stored index; it must survive the read.
const MaterialCase materialCases[] = {
    {"BasicPlain",                  host::BasicStructure, 1, {false, 4}, {false, 3}, {false, 2}, false, 1},
    {"BasicTopOwn",                 host::BasicStructure, 1, {true, 2}, {false, 3}, {false, 4}, false, 2},
    {"BasicTopEqualsItsMaterial",   host::BasicStructure, 1, {true, 1}, {false, 3}, {false, 4}, false, 0},
    {"BasicTopEqualsSide",          host::BasicStructure, 1, {true, 2}, {true, 2}, {false, 4}, false, 0},
    {"BasicTopEqualsBottom",        host::BasicStructure, 1, {true, 2}, {false, 3}, {true, 2}, false, 0},
    {"BasicTopEqualsBottomSideOn",  host::BasicStructure, 1, {true, 2}, {true, 3}, {true, 2}, false, 0},
    {"BasicTopEqualsSideThatIsOff", host::BasicStructure, 1, {true, 2}, {false, 2}, {false, 2}, false, 2},
    {"BasicAllDifferent",           host::BasicStructure, 1, {true, 2}, {true, 3}, {true, 4}, false, 2},
    {"BasicChained",                host::BasicStructure, 1, {false, 0}, {false, 0}, {false, 0}, true, 1},
    {"BasicChainedTopEqualsOwn",    host::BasicStructure, 1, {true, 1}, {false, 3}, {false, 4}, true, 0},
    {"CompositePlain",              host::CompositeStructure, 1, {false, 3}, {false, 4}, {false, 4}, false, 1},
    {"CompositeTopOwn",             host::CompositeStructure, 1, {true, 3}, {false, 4}, {false, 4}, false, 3},
    {"CompositeTopEqualsSideOff",   host::CompositeStructure, 1, {true, 3}, {false, 3}, {false, 4}, false, 0},
    {"CompositeTopEqualsBottomOn",  host::CompositeStructure, 1, {true, 3}, {false, 4}, {true, 3}, false, 0},
    {"CompositeTopEqualsASkin",     host::CompositeStructure, 1, {true, 2}, {false, 3}, {false, 4}, false, 0},
    {"CompositeWithoutSkins",       host::CompositeStructure, 2, {false, 3}, {false, 4}, {false, 4}, false, 0},
    {"CompositeChainedTopOwn",      host::CompositeStructure, 1, {true, 3}, {true, 4}, {false, 2}, true, 3},
    {"CompositeChainedTopASkin",    host::CompositeStructure, 1, {true, 1}, {true, 4}, {false, 2}, true, 0},
    {"Profile",                     host::ProfileStructure, 1, {false, 0}, {false, 0}, {false, 0}, false, 0},
};

// Checks the decision twice: first RoofTopMaterial's answer on its own, then a whole read, where
// the roof's stamp shows whether the temporary overrides were used and the stored settings show
// that they were taken back.
TEST_P (MaterialDecisionTest, ReadsTheTopAndGivesTheRoofItsSettingsBack)
{
    const MaterialCase& c = GetParam ();
    host::ProjectElement roof = PlaneRoof (1, Rectangle (0, 0, 10, 6));
    roof.roof.structure = c.structure;
    roof.roof.buildingMaterial = c.structure == host::BasicStructure ? c.material : 1;
    roof.roof.composite = c.structure == host::CompositeStructure ? c.material : 1;
    roof.roof.topMaterial = c.top;
    roof.roof.sideMaterial = c.side;
    roof.roof.bottomMaterial = c.bottom;
    roof.roof.materialsChained = c.chained;
    host::ProjectState state = BaseState ();
    state.elements.push_back (roof);
    UseProject (state);

    API_Element record {};
    record.header.guid = RoofGuid (1);
    ASSERT_EQ (ACAPI_Element_Get (&record, 0), NoError);
    Int32 top = -1;
    ASSERT_EQ (RoofTopMaterial (record.roof, &top), NoError);
    // Zero means the top cannot be told from the rest of the roof by its surface. A basic roof
    // with top 2 and a side of 2 switched off still gives 2, but a composite roof with top 3 and a
    // side of 3 switched off gives 0: there the stored index counts.
    EXPECT_EQ (top, c.topMaterial);

    // Copied as a number before the read, because StoredRoof refers to the live element whose
    // stamp may change.
    const UInt32 stampBefore = StoredRoof (1).stamp;
    EXPECT_EQ (ReadRoof (RoofGuid (1)), NoError);
    EXPECT_EQ (roofs.GetSize (), 1u);

    const host::ProjectElement& after = StoredRoof (1);
    // Only an answer of 0 needs the temporary overrides. With a top of its own the roof must not
    // be written at all, so the stamp has to stay equal.
    const bool applied = c.topMaterial == 0;
    EXPECT_EQ (after.stamp != stampBefore, applied) << "temporary overrides applied";
    // Compared with the case and not with a second read, so an index stored behind a switched-off
    // override has to come back too.
    EXPECT_EQ (after.roof.topMaterial, c.top);
    EXPECT_EQ (after.roof.sideMaterial, c.side);
    EXPECT_EQ (after.roof.bottomMaterial, c.bottom);
    EXPECT_EQ (after.roof.materialsChained, c.chained);
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

// The case names become parts of the test names, so each must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P (Cases, MaterialDecisionTest, ::testing::ValuesIn (materialCases),
                          [] (const ::testing::TestParamInfo<MaterialCase>& info) { return std::string (info.param.name); });

// ---------------------------------------------------------------- the roof-material warning

class MaterialWarningTest : public RoofReaderTest, public ::testing::WithParamInterface<short> {};

// The parameter is the user's answer to the warning. It decides only whether the roof is selected;
// the read fails in both cases.
TEST_P (MaterialWarningTest, FewerThanThreeSurfaceMaterialsEndInTheWarning)
{
    const short answer = GetParam ();
    host::ProjectElement roof = PlaneRoof (3, Rectangle (0, 0, 10, 6));
    roof.roof.topMaterial = {true, 1};      // the building material's own: needs the overrides
    // Only surfaces 1 and 2 exist, one fewer than the temporary overrides need.
    host::ProjectState state = BaseState (2);
    state.elements.push_back (roof);
    UseProject (state);
    // Queued before the read, because the dialog opens inside ReadRoof and takes its answer from
    // there.
    host::Dialogs ().QueueDialogAnswer ({RoofMaterialWarningDialogId, {}, answer});
    const UInt32 stampBefore = StoredRoof (3).stamp;

    EXPECT_EQ (ReadRoof (RoofGuid (3)), APIERR_GENERAL);

    EXPECT_TRUE (roofs.IsEmpty ());
    // An equal stamp shows that the roof was turned down before it was changed, not changed and
    // then restored.
    EXPECT_EQ (StoredRoof (3).stamp, stampBefore);
    ExpectWarningReported ("ROOF-003");
    ASSERT_EQ (host::Dialogs ().Dialogs ().size (), 1u);
    const host::ShownDialog& shown = host::Dialogs ().Dialogs ()[0];
    EXPECT_EQ (shown.resId, RoofMaterialWarningDialogId);
    EXPECT_EQ (shown.result, answer);
    // Stops the test when item 3 got no text, since the at call below would throw.
    ASSERT_EQ (shown.itemTexts.count (3), 1u);
    EXPECT_NE (shown.itemTexts.at (3).find ("ROOF-003"), std::string::npos) << shown.itemTexts.at (3);

    const std::vector<API_Guid>& selection = host::Project ().Selection ();
    const bool selected = std::find (selection.begin (), selection.end (), RoofGuid (3)) != selection.end ();
    // Answer 1 selects the roof in the project; answer 2 leaves it out of the selection.
    EXPECT_EQ (selected, answer == 1);
}

INSTANTIATE_TEST_SUITE_P (Answers, MaterialWarningTest, ::testing::Values (short (1), short (2)));

// Only a click on item 1 or 2 gives an answer, the item's own number. Another item, or another
// message for item 1, gives 0.
TEST_F (RoofReaderTest, WarningHandlerAnswers)
{
    struct Case { short message; short item; short result; } cases[] = {
        {DG_MSG_CLICK, 1, 1}, {DG_MSG_CLICK, 2, 2}, {DG_MSG_CLICK, 3, 0}, {DG_MSG_CHANGE, 1, 0}, {DG_MSG_CLOSE, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ (Warning_Handler (c.message, 100, c.item, 0, 0), c.result) << c.message << "/" << c.item;
}

// ---------------------------------------------------------------- failures around the overrides

GSErrCode (*realElementChange) (API_Element*, const API_Element*, const API_ElementMemo*, UInt64, bool) = nullptr;
// The host's own function, saved before the patch is applied so that SurfaceReadFails can pass on
// the other attribute types.
GSErrCode (*realAttributeGet) (API_Attribute*) = nullptr;
// Keeps its value between tests, so a test that uses ChangeFailingOnce sets it to 0 before the
// read.
int changeCalls = 0;
// Counted from 1. The counter is raised before the comparison, so 0 would fail no call.
int failingChange = 0;

// Fails the one chosen call without reaching the host, so the roof keeps the state of the calls
// before it; the calls after it work again.
GSErrCode ChangeFailingOnce (API_Element* element, const API_Element* mask, const API_ElementMemo* memo, UInt64 memoMask, bool withDel)
{
    if (++changeCalls == failingChange)
        return APIERR_NOTEDITABLE;
    return realElementChange (element, mask, memo, memoMask, withDel);
}

// Fails the reading of single surface materials, while listing them goes through another function
// and still works.
GSErrCode SurfaceReadFails (API_Attribute* attr)
{
    if (attr->header.typeID == API_MaterialID)
        return APIERR_BADINDEX;
    return realAttributeGet (attr);
}

// The roof as it is while the warning is open.
host::RoofData roofAtWarning;

// Takes the place of DGModalDialog and copies the roof at the moment the warning opens. This tells
// a roof restored before the warning from one restored after it; the returned 2 is the answer that
// does not select the roof.
short WarningSeesRoof (GSResModule, short, GSResModule, DGDialCallBack, DGUserData)
{
    roofAtWarning = StoredRoof (1).roof;
    return 2;
}

// Top surface 1 is also that of building material 1, so the decision gives 0 and the overrides are
// needed. The chain has to be switched off first, and the three different indices would show up
// settings restored to the wrong place.
host::ProjectElement RoofNeedingOverrides ()
{
    host::ProjectElement roof = PlaneRoof (1, Rectangle (0, 0, 10, 6));
    roof.roof.topMaterial = {true, 1};
    roof.roof.sideMaterial = {false, 4};
    roof.roof.bottomMaterial = {true, 3};
    roof.roof.materialsChained = true;
    return roof;
}

TEST_F (RoofReaderTest, FailedRestoreIsReportedAndReturned)
{
    // Calls: 1 chain off, 2 overrides on, 3 overrides back (fails), 4 chain back on.
    host::ProjectState state = BaseState ();
    state.elements.push_back (RoofNeedingOverrides ());
    UseProject (state);
    testhost::HostTablePatch patch;
    // Has to be read before Apply, as ChangeFailingOnce calls it for the changes that go through.
    realElementChange = host::GetFunctionTable ().ACAPI_Element_Change;
    patch.Table ().ACAPI_Element_Change = &ChangeFailingOnce;
    patch.Apply ();
    changeCalls = 0;
    failingChange = 3;

    // The error of the restore becomes the result, although the failing step comes after the
    // overrides were applied.
    EXPECT_EQ (ReadRoof (RoofGuid (1)), APIERR_NOTEDITABLE);

    // The fourth call shows that the chain is switched back on even though the restore before it
    // failed.
    EXPECT_EQ (changeCalls, 4);
    EXPECT_TRUE (StoredRoof (1).roof.materialsChained);
    ExpectReadFailureReported (51, "ROOF-001", APIERR_NOTEDITABLE);
}

TEST_F (RoofReaderTest, OverridesThatCannotBeAppliedAreUndoneBeforeTheWarning)
{
    // Calls: 1 chain off, 2 overrides on (fails), 3 chain back on.
    host::ProjectState state = BaseState ();
    state.elements.push_back (RoofNeedingOverrides ());
    UseProject (state);
    testhost::HostTablePatch patch;
    realElementChange = host::GetFunctionTable ().ACAPI_Element_Change;
    patch.Table ().ACAPI_Element_Change = &ChangeFailingOnce;
    patch.Table ().DGModalDialog = &WarningSeesRoof;
    patch.Apply ();
    changeCalls = 0;
    failingChange = 2;

    // The result is the warning's general error, not the APIERR_NOTEDITABLE of the failed change.
    EXPECT_EQ (ReadRoof (RoofGuid (1)), APIERR_GENERAL);

    // The failed change left no overrides to take back, so only the chain is restored: three
    // calls, not four.
    EXPECT_EQ (changeCalls, 3);
    const host::RoofData expected = RoofNeedingOverrides ().roof;
    // Checked on the copy from the open dialog, so a chain restored only after the user's answer
    // would fail here.
    EXPECT_TRUE (roofAtWarning.materialsChained);
    EXPECT_EQ (roofAtWarning.topMaterial, expected.topMaterial);
    ExpectWarningReported ("ROOF-001");
}

TEST_F (RoofReaderTest, UnreadableTopMaterialRestoresTheRoofBeforeTheWarning)
{
    host::ProjectState state = BaseState ();
    state.elements.push_back (RoofNeedingOverrides ());
    UseProject (state);
    testhost::HostTablePatch patch;
    realAttributeGet = host::GetFunctionTable ().ACAPI_Attribute_Get;
    patch.Table ().ACAPI_Attribute_Get = &SurfaceReadFails;
    patch.Table ().DGModalDialog = &WarningSeesRoof;
    patch.Apply ();
    // Clears the copy left by an earlier test. That roof has the same settings, so without this
    // the checks could pass even if no warning had opened.
    roofAtWarning = host::RoofData ();

    EXPECT_EQ (ReadRoof (RoofGuid (1)), APIERR_GENERAL);

    const host::RoofData expected = RoofNeedingOverrides ().roof;
    // Checks the same settings twice, while the warning was open and after the read. The cast
    // gives both pointers one type, which the braced list needs.
    for (const host::RoofData* roof : {static_cast<const host::RoofData*> (&roofAtWarning), &StoredRoof (1).roof}) {
        EXPECT_EQ (roof->topMaterial, expected.topMaterial);
        EXPECT_EQ (roof->sideMaterial, expected.sideMaterial);
        EXPECT_EQ (roof->bottomMaterial, expected.bottomMaterial);
        EXPECT_TRUE (roof->materialsChained);
    }
    EXPECT_TRUE (roofs.IsEmpty ());
    ExpectWarningReported ("ROOF-001");
}

} // namespace
