// The analysis as a tiling run drives it, on a real project in the host: selected
// roofs, walls and fills, read through the host's interface and classified.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnalysisDriver.hpp"
#include "EdgeClassification.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "Sections.hpp"
#include "roofmodel/RoofProjects.hpp"
#include "support/HostTablePatch.hpp"

namespace {

using namespace roofmodel;

// The fixed part ends with seven of the twelve digits of the last group, so tail has to supply
// exactly five hexadecimal digits, as "0E001" does.
API_Guid ElementGuid (const char* tail)
{
    return APIGuidFromString ((std::string ("00000000-0000-0000-0000-0000000") + tail).c_str ());
}

// The first edge of the outline's first contour becomes the wall's begin and end, so that contour
// needs two points at least and their order matters.
host::ProjectElement Wall (const char* tail, const host::Polygon& outline, Int32 story, double bottomOffset,
                           double height)
{
    host::ProjectElement e;
    e.guid = ElementGuid (tail);
    e.type = API_WallID;
    e.fileId = tail;
    e.story = story;
    e.wall.outline = outline;
    e.wall.begin = outline.contours[0][0];
    e.wall.end = outline.contours[0][1];
    e.wall.height = height;
    e.wall.bottomOffset = bottomOffset;
    return e;
}

// A single-plane roof rising from the pivot line (x0, y0)-(x1, y0) towards +y.
host::ProjectElement LeanTo (int n, double y0, double y1, double eaves, double ridge)
{
    // The pitch follows from the two heights, so y1 must differ from y0. Roof 1 of the scene rises
    // from 3.3 to 4.0 over 2, a slope of 0.35 or about 19.3 degrees.
    host::ProjectElement e = PlaneRoof (n, Rectangle (0, y0, 8, y1), std::atan ((ridge - eaves) / (y1 - y0)));
    e.roof.baseLine[0] = {0.0, y0};
    e.roof.baseLine[1] = {8.0, y0};
    e.roof.level = eaves;
    return e;
}

// Scene S3: a lean-to of two planes with a convex kink, against a house wall (on the
// upper story, reaching down by its bottom offset) and past a low garden wall.
host::ProjectState LeanToScene ()
{
    host::ProjectState state = BaseState ();
    host::Story upper;
    upper.index = 1;
    upper.level = 3.0;
    upper.name = "Upper Floor";
    state.stories.push_back (upper);
    // Both planes have height 3.3 at y = 2. The lower one climbs at 0.45 and the upper one at
    // 0.35, and this flattening makes the kink convex. The roofs go in before the walls, with roof
    // 1 first, and the tests index the results in that order.
    state.elements.push_back (LeanTo (1, 2, 4, 3.3, 4.0));
    state.elements.push_back (LeanTo (2, 0, 2, 2.4, 3.3));
    host::Polygon house;
    house.contours.push_back ({{-1, 4}, {9, 4}, {9, 4.3}, {-1, 4.3}});
    // Story level 3.0 plus the offset of -3.0 puts the bottom at 0, and the height of 6.0 takes
    // the wall past the roof's top edge at 4.0.
    state.elements.push_back (Wall ("0E001", house, 1, -3.0, 6.0));
    host::Polygon garden;
    garden.contours.push_back ({{-0.2, 0.5}, {0, 0.5}, {0, 3.5}, {-0.2, 3.5}});
    // Its face at x = 0 is flush with the side of both planes from y = 0.5 to 3.5, but the wall
    // ends at height 3.0, below the whole of plane 1.
    state.elements.push_back (Wall ("0E002", garden, 0, 0.0, 3.0));
    return state;
}

std::vector<API_Guid> AllElements (const host::ProjectState& state)
{
    // Keeps the order of the state's elements, so a selection of everything lists the roofs as the
    // scene added them.
    std::vector<API_Guid> guids;
    for (const host::ProjectElement& e : state.elements)
        guids.push_back (e.guid);
    return guids;
}

void Use (const host::ProjectState& state, const std::vector<API_Guid>& selection)
{
    // The project has to be in place before the selection, which is set on host::Project () and
    // names elements of that project.
    UseProject (state);
    host::Project ().SetSelection (selection);
}

bool Analyse ()
{
    bool analysed = false;
    // The command reports NoError even when the analysis fails, so a failed command shows up as a
    // test failure here, while the outcome of RunEdgeAnalysis goes back to the caller.
    EXPECT_EQ (ACAPI_CallUndoableCommand ("Analyse", [&] () -> GSErrCode {
                   analysed = RunEdgeAnalysis ();
                   return NoError;
               }),
               NoError);
    return analysed;
}

std::vector<std::string> Alerts ()
{
    // Reports without the alert flag are left out; tests that need those as well compare
    // ReportTexts ().
    std::vector<std::string> texts;
    for (const host::Report& r : host::Reports ().Entries ())
        if (r.alert)
            texts.push_back (r.text);
    return texts;
}

class AnalysisDriver : public ::testing::Test {
protected:
    // The roofs and the section lists are globals that outlive a run, so they are cleared after
    // each test, also when an ASSERT has ended it early.
    void TearDown () override { EdgeAnalysisCleanUp (); }
};

TEST_F (AnalysisDriver, ClassifiesTheSelectedRoofsAgainstTheSelectedWalls)
{
    const host::ProjectState state = LeanToScene ();
    Use (state, AllElements (state));
    ASSERT_TRUE (Analyse ()) << ::testing::PrintToString (Alerts ());
    // Stops the test here when a roof is missing, since the lines below index both.
    ASSERT_EQ (roofs.GetSize (), 2u);
    EXPECT_EQ (nSelRoofs, 2u);
    // Two walls of four sides each.
    EXPECT_EQ (wallSections.count, 8u);
    EXPECT_EQ (SectionAt (wallSections, 0).bottom, 0.0);
    EXPECT_EQ (SectionAt (wallSections, 0).top, 6.0);
    SCOPED_TRACE (DescribeClassifiedPlanes ());
    // One code per vertex, for the edge that starts there, and -1 for the closing vertex. Plane 1
    // keeps its four edges. The side of plane 2 at x = 0 is split in three by the garden wall,
    // which makes six edges, and only the middle piece gets 141.
    EXPECT_EQ (roofs[0].status.Std (), (std::vector<short> {33, 21, 132, 21, -1}));
    EXPECT_EQ (roofs[1].status.Std (), (std::vector<short> {11, 21, 33, 21, 141, 21, -1}));
    // Plane 2 has height 2.4 + 0.45 y. It reaches the garden wall's top of 3.0 at y = 4/3, and at
    // the wall's end, y = 0.5, it lies at 2.625. These are the two split points.
    EXPECT_NEAR (roofs[1].vertices[4].y, 4.0 / 3.0, 1e-9);
    EXPECT_NEAR (roofs[1].vertices[5].z, 2.625, 1e-9);
}

TEST_F (AnalysisDriver, DescribesEveryEdgeWithItsEndsAndCode)
{
    const host::ProjectState state = LeanToScene ();
    Use (state, AllElements (state));
    ASSERT_TRUE (Analyse ());
    const std::string text = DescribeClassifiedPlanes ();
    // The inner find gives the first line break and the outer one the second, so the comparison
    // takes exactly two lines, the heading of the plane and its first edge.
    EXPECT_EQ (text.substr (0, text.find ('\n', text.find ('\n') + 1) + 1),
               "plane 1 of roof 00000000-0000-0000-0000-00000000A001, joint group 1\n"
               "  (0.000, 2.000, 3.300) -> (8.000, 2.000, 3.300)  33\n");
    EXPECT_NE (text.find ("  (0.000, 1.333, 3.000) -> (0.000, 0.500, 2.625)  141\n"), std::string::npos);
    EXPECT_NE (text.find ("  (0.000, 0.000, 2.400) closing  -1\n"), std::string::npos);
}

TEST_F (AnalysisDriver, AFillAlongAnEaveRecodesIt)
{
    host::ProjectState state = LeanToScene ();
    host::ProjectElement fill;
    fill.guid = ElementGuid ("0F001");
    fill.type = API_HatchID;
    fill.fileId = "F1";
    // The upper side of this rectangle runs along y = 0 from -1 to 9 and so covers the whole eave
    // of plane 2, from 0 to 8. The eave's code turns from 11 into 131.
    fill.hatch.outline = Rectangle (-1, -1, 9, 0);
    state.elements.push_back (fill);
    Use (state, AllElements (state));
    ASSERT_TRUE (Analyse ());
    EXPECT_EQ (hatchSections.count, 4u);
    EXPECT_EQ (SectionAt (hatchSections, 0).bottom, HatchSectionBottom);
    EXPECT_EQ (roofs[1].status[0], 131);
}

TEST_F (AnalysisDriver, NoRoofAmongTheSelection)
{
    const host::ProjectState state = LeanToScene ();
    // The selection holds elements, just no roof, which has its own message: 19 here against 16
    // for an empty selection. The walls must not be left in the sections either.
    Use (state, {ElementGuid ("0E001"), ElementGuid ("0E002")});
    EXPECT_FALSE (Analyse ());
    EXPECT_EQ (Alerts (), (std::vector<std::string> {strres (ErrorsStrListId, 19)}));
    EXPECT_TRUE (roofs.IsEmpty ());
    EXPECT_EQ (wallSections.count, 0u);
}

TEST_F (AnalysisDriver, AnEmptySelectionIsNoSelectionOfElements)
{
    const host::ProjectState state = LeanToScene ();
    Use (state, {});
    EXPECT_FALSE (Analyse ());
    EXPECT_EQ (Alerts (), (std::vector<std::string> {strres (ErrorsStrListId, 16)}));
}

TEST_F (AnalysisDriver, AFailedClassificationIsReportedAndLeavesNothing)
{
    // Three planes on one ridge line: an edge shared by three planes.
    host::ProjectState state = BaseState ();
    // Rises from 3.0 at y = 0 to 7.0 at y = 4, the line where the two other planes also have
    // height 7.0.
    state.elements.push_back (LeanTo (1, 0, 4, 3.0, 7.0));
    host::ProjectElement north = PlaneRoof (2, Rectangle (0, 4, 8, 8), std::atan (1.0));
    // The pivot line runs from x = 8 back to 0, so the plane rises towards -y: from 3.0 at y = 8
    // at 45 degrees to 7.0 at y = 4.
    north.roof.baseLine[0] = {8.0, 8.0};
    north.roof.baseLine[1] = {0.0, 8.0};
    north.roof.level = 3.0;
    state.elements.push_back (north);
    state.elements.push_back (LeanTo (3, 4, 6, 7.0, 12.0));
    Use (state, AllElements (state));
    EXPECT_FALSE (Analyse ());
    EXPECT_EQ (Alerts (), (std::vector<std::string> {strres (ErrorsStrListId, 15)}));
    EXPECT_TRUE (roofs.IsEmpty ());
}

// Takes the place of ACAPI_Element_GetMemo in the host's table. It fails for every element and
// leaves the memo untouched.
GSErrCode MemoUnreadable (const API_Guid&, API_ElementMemo*, UInt64)
{
    return APIERR_BADID;
}

TEST_F (AnalysisDriver, AnUnreadableWallOrFillIsReportedWithItsReason)
{
    host::ProjectState state = LeanToScene ();
    host::ProjectElement fill;
    fill.guid = ElementGuid ("0F001");
    fill.type = API_HatchID;
    fill.fileId = "F1";
    fill.hatch.outline = Rectangle (-1, -1, 9, 0);
    state.elements.push_back (fill);
    for (const char* tail : {"0E001", "0F001"}) {
        SCOPED_TRACE (tail);
        // The roof is selected together with just one of the two elements, so each pass pins the
        // failure on that element alone.
        Use (state, {roofmodel::RoofGuid (1), ElementGuid (tail)});
        testhost::HostTablePatch patch;
        patch.Table ().ACAPI_Element_GetMemo = &MemoUnreadable;
        patch.Apply ();

        EXPECT_FALSE (Analyse ());

        const std::string name = APIGuidToString (ElementGuid (tail)).ToCStr ().Get ();
        // Two reports in this order: the reason, with the element's GUID and the host's error
        // code, then the general message. Only the second is an alert, as the next check shows.
        EXPECT_EQ (ReportTexts (), (std::vector<std::string> {ReasonText (52, name, APIERR_BADID),
                                                              strres (ErrorsStrListId, 15)}));
        EXPECT_EQ (Alerts (), (std::vector<std::string> {strres (ErrorsStrListId, 15)}));
        EXPECT_TRUE (roofs.IsEmpty ());
        EXPECT_EQ (wallSections.count, 0u);
        EXPECT_EQ (hatchSections.count, 0u);
    }
}

TEST_F (AnalysisDriver, TheDebugEntryHandsOverTheLinesAndCleansUp)
{
    const host::ProjectState state = LeanToScene ();
    Use (state, AllElements (state));
    std::vector<std::string> lines;
    // The callback captures nothing; the vector reaches it through the context pointer. Each line
    // is copied into a string at once, so it stays valid after the call.
    EXPECT_TRUE (ArdenoDebug_ClassifySelection (
        [] (const char* line, void* context) { static_cast<std::vector<std::string>*> (context)->push_back (line); },
        &lines));
    // Two headings, then one line per vertex with the closing one included: five for plane 1 and
    // seven for plane 2.
    ASSERT_EQ (lines.size (), 2u + 5u + 7u);
    EXPECT_EQ (lines[0], "plane 1 of roof 00000000-0000-0000-0000-00000000A001, joint group 1");
    // After Analyse the results stay until EdgeAnalysisCleanUp, but this entry has to leave the
    // globals empty by itself.
    EXPECT_TRUE (roofs.IsEmpty ());
    EXPECT_EQ (wallSections.count, 0u);
}

TEST_F (AnalysisDriver, AWallPassSplittingWithoutEndFailsTheAnalysis)
{
    // An explicit model reaching y = 1e16 and a wall: the plan arithmetic there
    // splits the wall pass's edges without end unless the pass is bounded.
    host::ProjectState state = BaseState ();
    host::ProjectElement far = PlaneRoof (1, Rectangle (0, 0, 8, 4));
    far.roof.hasModel = true;
    host::ModelFace face;
    // At 1e16 neighbouring doubles are 2 apart, so lengths of the size of the wall's 0.3 vanish
    // when added to such a coordinate.
    face.contours.push_back ({{0, 0, 2.4}, {8, 0, 2.4}, {8, 1e16, 4.0}, {0, 1e16, 4.0}});
    face.material = 1;
    far.roof.model.push_back (face);
    state.elements.push_back (far);
    host::Polygon wall;
    wall.contours.push_back ({{-1, 4}, {9, 4}, {9, 4.3}, {-1, 4.3}});
    state.elements.push_back (Wall ("0E001", wall, 0, 0.0, 6.0));
    Use (state, AllElements (state));
    EXPECT_FALSE (Analyse ());
    // The run has to come back with the general message and empty globals, as after other failed
    // classifications.
    EXPECT_EQ (Alerts (), (std::vector<std::string> {strres (ErrorsStrListId, 15)}));
    EXPECT_TRUE (roofs.IsEmpty ());
    EXPECT_EQ (wallSections.count, 0u);
}

} // namespace

namespace {

// The step from a fill's outline to its hole is no edge of the fill: it must not lie along
// the eave it crosses and re-code it.
TEST_F (AnalysisDriver, FillSectionsStayWithinEachContour)
{
    host::ProjectState state = LeanToScene ();
    host::ProjectElement fill;
    fill.guid = ElementGuid ("0F001");
    fill.type = API_HatchID;
    fill.fileId = "F1";
    // The hole starts at (5, 0) and the outline at (-1, 0). A section joining the two would run
    // along y = 0 and cover the eave from 0 to 5, while the real sides of the fill only cross or
    // touch that line.
    fill.hatch.outline.contours.push_back ({{-1, 0}, {-1, -3}, {12, -3}, {12, 3}, {-1, 3}});
    fill.hatch.outline.contours.push_back ({{5, 0}, {6, -1}, {4, -1}});
    state.elements.push_back (fill);
    // Roof 1 is left out, so plane 2 is roofs[0] here and its eave is status[0].
    Use (state, {roofmodel::RoofGuid (2), ElementGuid ("0F001")});
    ASSERT_TRUE (Analyse ());
    // Five sides of the outline and three of the hole, each contour closed on itself.
    EXPECT_EQ (hatchSections.count, 5u + 3u);
    for (unsigned long k = 0; k < hatchSections.count; ++k) {
        const MySection& s = SectionAt (hatchSections, k);
        EXPECT_FALSE (s.begin.x == -1 && s.begin.y == 0 && s.end.x == 5 && s.end.y == 0) << k;
    }
    ASSERT_FALSE (roofs.IsEmpty ());
    EXPECT_EQ (roofs[0].status[0], 11);
}

// A wall on a story the project does not hold has no height to compare: it gives no
// section and the run goes on.
TEST_F (AnalysisDriver, AWallOnAnUnknownStoryGivesNoSection)
{
    host::ProjectState state = LeanToScene ();
    host::Polygon lost;
    lost.contours.push_back ({{-1, 4}, {9, 4}, {9, 4.3}, {-1, 4.3}});
    state.elements.push_back (Wall ("0E003", lost, 7, 0.0, 6.0));
    // The unknown wall stands before the garden wall in the selection, so the count of four shows
    // that reading goes on after it.
    Use (state, {roofmodel::RoofGuid (1), ElementGuid ("0E003"), ElementGuid ("0E002")});
    ASSERT_TRUE (Analyse ()) << ::testing::PrintToString (Alerts ());
    EXPECT_EQ (wallSections.count, 4u);
    EXPECT_TRUE (Alerts ().empty ());
}

} // namespace
