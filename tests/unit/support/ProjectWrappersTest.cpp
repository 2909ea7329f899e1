// The element, selection, grouping and story wrappers on a small project of the real host.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ACAPinc.h"
#include "TestHost.hpp"
#include "generic/Database.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Grouping.hpp"
#include "generic/Selection.hpp"
#include "generic/Story.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"

namespace {

// Three stories; two roofs and a wall between them, selected in the order r1, w1, r2;
// the roofs form one group; pen 5 is set.
const char* const SupportProject = R"({
  "format": "ardeno-project", "version": 1,
  "stories": [
    {"index": -1, "level": -2.8, "name": "Cellar"},
    {"index": 0, "level": 0.0, "name": "Ground floor"},
    {"index": 1, "level": 3.2, "name": "Attic"}
  ],
  "pens": [ {"index": 5, "color": [0.25, 0.5, 0.75]} ],
  "elements": [
    {"id": "r1", "type": "roof", "class": "plane", "elementID": "Roof east", "level": 3.0, "slope": 30,
     "outline": [[0, 0], [10, 0], [10, 4], [0, 4]], "baseLine": [[0, 0], [10, 0]]},
    {"id": "w1", "type": "wall", "outline": [[0, 0], [10, 0], [10, 0.3], [0, 0.3]]},
    {"id": "r2", "type": "roof", "class": "plane", "level": 3.0, "slope": 30,
     "outline": [[0, 8], [10, 8], [10, 4], [0, 4]], "baseLine": [[0, 8], [10, 8]], "risingSide": "right"}
  ],
  "groups": [ {"id": "roofs", "members": ["r1", "r2"]} ],
  "selection": ["r1", "w1", "r2"]
})";

// Runs the wrappers for stories, selection, groups, pens and databases against a project held by
// the host. SetUp loads the project text and looks up the guids the tests compare with; TearDown
// clears the project again. Selection, groups and zoom are state of the host that some tests
// change, so a fresh load comes before every test. Several checks start an out value at a
// recognisable number to see whether a call wrote to it.
class ProjectWrappers : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::BindHost ();
        std::string error;
        // A failed ASSERT here ends SetUp and the test body is skipped, so no test runs with guids
        // that were never looked up.
        ASSERT_TRUE (host::LoadProjectText (SupportProject, "support.json", error)) << error;
        r1 = Find ("r1");
        w1 = Find ("w1");
        r2 = Find ("r2");
    }
    void TearDown () override { host::Project ().Clear (); }

    // Turns an id of the project text into the guid the wrappers work with. An unknown id fails
    // the test and gives APINULLGuid, so the null pointer is not followed.
    static API_Guid Find (const char* id)
    {
        const host::ProjectElement* e = host::Project ().FindByFileId (id);
        EXPECT_NE (e, nullptr) << id;
        return e != nullptr ? e->guid : APINULLGuid;
    }

    API_Guid r1 {}, w1 {}, r2 {};
};

TEST_F (ProjectWrappers, StoryLevelsAtTheEndsAndJustOutside)
{
    struct Case { short index; GSErrCode code; double level; };
    // The stories run from -1 to 1, so -2 and 2 are the nearest indices that must fail. The cast
    // is needed because 0x81060066 does not fit a signed 32-bit code as written; it becomes
    // -2130313114.
    const Case cases[] = {
        {-1, NoError, -2.8}, {1, NoError, 3.2},
        {-2, static_cast<GSErrCode> (0x81060066), 42.0}, {2, static_cast<GSErrCode> (0x81060066), 42.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.index);
        // Starts at 42.0, which is no story's level. The refused cases expect 42.0 again, so a
        // call that fails must not touch the out value.
        double level = 42.0;
        EXPECT_EQ (vemrox::Story::GetStoryLevel (c.index, level), c.code);
        EXPECT_EQ (level, c.level);
    }
}

TEST_F (ProjectWrappers, SelectionFilteredByTypeInSelectionOrder)
{
    Selection roofs (API_RoofID);
    EXPECT_EQ (roofs.GetSelectionGuids ().Std (), (std::vector<API_Guid> {r1, r2}));
    // Without a type there is no filter, so the wall shows up in its place between the roofs.
    Selection everything;
    EXPECT_EQ (everything.GetSelectionGuids ().Std (), (std::vector<API_Guid> {r1, w1, r2}));
}

TEST_F (ProjectWrappers, EmptySelectionThrows)
{
    ASSERT_EQ (vemrox::Selection::DeselectAll (), NoError);
    Selection roofs (API_RoofID);
    try {
        roofs.GetSelectionGuids ();
        // Reached only if GetSelectionGuids returns normally; an empty selection must be an
        // exception, not an empty array.
        FAIL () << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ (e.what (), "APIERR_NOSEL - The selection was empty!");
    }
}

TEST_F (ProjectWrappers, SelectAndDeselectNeigs)
{
    API_Neig wall (w1);
    wall.neigID = APINeig_Wall;
    // false takes the wall out of the selection, true below puts it back. It returns at the end,
    // so the order changes from r1, w1, r2 to r1, r2, w1.
    ASSERT_EQ (vemrox::Selection::Select ({wall}, false), NoError);
    Selection everything;
    EXPECT_EQ (everything.GetSelectionGuids ().Std (), (std::vector<API_Guid> {r1, r2}));
    ASSERT_EQ (vemrox::Selection::Select ({wall}, true), NoError);
    // The same object gives a new answer, so the selection is read at the call and not when the
    // object is made.
    EXPECT_EQ (everything.GetSelectionGuids ().Std (), (std::vector<API_Guid> {r1, r2, w1}));
}

TEST_F (ProjectWrappers, SelectionGuidsWithUngroup)
{
    API_Guid group {};
    ASSERT_EQ (vemrox::Grouping::GetGroup (r1, group), NoError);
    // The group has to exist first, or the null guid at the end would prove nothing.
    ASSERT_NE (group, APINULLGuid);

    GS::Array<API_Guid> guids;
    // Ungrouping changes the project, and such changes belong inside an undoable command. The
    // guids are carried out by reference for the checks below.
    const GSErrCode err = ACAPI_CallUndoableCommand ("Ungroup roofs", [&] () -> GSErrCode {
        Selection roofs (API_RoofID);
        guids = roofs.GetSelectionGuids (true);
        return NoError;
    });
    ASSERT_EQ (err, NoError);
    EXPECT_EQ (guids.Std (), (std::vector<API_Guid> {r1, r2}));
    // Starts as the old group, so the null guid can only come from the second GetGroup call.
    API_Guid after = group;
    vemrox::Grouping::GetGroup (r1, after);
    EXPECT_EQ (after, APINULLGuid);
}

TEST_F (ProjectWrappers, PenColourAndRefusedPen)
{
    API_RGBColor rgb {0.0, 0.0, 0.0};
    EXPECT_EQ (vemrox::GetPenRGB (5, rgb), NoError);
    // 0.25, 0.5 and 0.75 are exact in binary, so plain equality is enough.
    EXPECT_EQ (rgb.f_red, 0.25);
    EXPECT_EQ (rgb.f_green, 0.5);
    EXPECT_EQ (rgb.f_blue, 0.75);

    // 0 and 256 lie just outside the pen numbers 1 to 255. The casts give the list one element
    // type, which the loop needs.
    for (short index : {short (0), short (256), short (-3)}) {
        SCOPED_TRACE (index);
        API_RGBColor kept {0.1, 0.2, 0.3};
        EXPECT_NE (vemrox::GetPenRGB (index, kept), NoError);
        EXPECT_EQ (kept.f_red, 0.1);
        EXPECT_EQ (kept.f_green, 0.2);
        EXPECT_EQ (kept.f_blue, 0.3);
    }
}

TEST_F (ProjectWrappers, NeigTypesOfTheSelection)
{
    // Starts at a type that neither call may give, and the second call must replace the roof type
    // left by the first.
    API_ElemTypeID typeId = API_ZombieElemID;
    EXPECT_EQ (vemrox::NeigToElemID (APINeig_Roof, typeId), NoError);
    EXPECT_EQ (typeId, API_RoofID);
    EXPECT_EQ (vemrox::NeigToElemID (APINeig_Wall, typeId), NoError);
    EXPECT_EQ (typeId, API_WallID);
}

TEST_F (ProjectWrappers, ElementInfoStringIsTheElementID)
{
    GS::UniString info;
    EXPECT_EQ (vemrox::Database::GetElementInfoString (r1, info), NoError);
    EXPECT_EQ (info, "Roof east");
}

// This host has one database, the floor plan, and keeps the zoom it is given.
TEST_F (ProjectWrappers, FloorPlanIsTheOnlyDatabase)
{
    API_DatabaseInfo info {};
    ASSERT_EQ (vemrox::Database::GetCurrentDatabase (info), NoError);
    EXPECT_EQ (info.typeID, APIWind_FloorPlanID);
    EXPECT_EQ (vemrox::Database::ChangeCurrentDatabase (info), NoError);
    // Only the type differs from the accepted value above, so the refusal is due to the type.
    info.typeID = APIWind_DetailID;
    EXPECT_EQ (vemrox::Database::ChangeCurrentDatabase (info), APIERR_BADDATABASE);
    GS::Array<API_DatabaseUnId> details;
    // Given two entries beforehand, so that an empty result shows the call cleared the array.
    details.SetSize (2);
    EXPECT_EQ (vemrox::Database::GetDetailDatabases (details), NoError);
    EXPECT_TRUE (details.IsEmpty ());

    const API_Box box {-1.0, -2.0, 30.0, 20.0};
    ASSERT_EQ (vemrox::Database::SetZoom (box), NoError);
    API_Box read {};
    ASSERT_EQ (vemrox::Database::GetZoom (read), NoError);
    EXPECT_EQ (read.xMin, -1.0);
    EXPECT_EQ (read.yMax, 20.0);
    // xMin 5.0 is greater than xMax 1.0, so the box is refused.
    EXPECT_EQ (vemrox::Database::SetZoom (API_Box {5.0, 0.0, 1.0, 1.0}), APIERR_BADPARS);
    EXPECT_EQ (vemrox::Database::ReSetZoom (), NoError);
}

} // namespace
