// The roof angle the tile command starts from: the slope of the last editable roof of
// the selection (walls and fills selected after it do not count), else -1.0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ardeno.hpp"
#include "ResourceIds.hpp"
#include "RoofTiling.hpp"
#include "TestHost.hpp"
#include "TestStubs.hpp"
#include "menus/MenuRegistry.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "support/HostTablePatch.hpp"

namespace {

// A single-plane roof of slope 0.5 rad, a multi-plane roof whose levels rise at 0.6,
// 0.4 and 0.9 rad, and a wall.
const char* const roofsProject = R"({
    "format": "ardeno-project", "version": 1,
    "stories": [ { "index": 0, "level": 0.0, "name": "Ground floor" } ],
    "elements": [
        { "id": "plain", "type": "roof", "class": "plane",
          "outline": [[0, 0], [6, 0], [6, 4], [0, 4]], "slope": { "radians": 0.5 } },
        { "id": "hipped", "type": "roof", "class": "poly",
          "pivot": [[20, 0], [28, 0], [28, 6], [20, 6]],
          "levels": [ { "height": 0.0, "angle": { "radians": 0.6 } },
                      { "height": 1.0, "angle": { "radians": 0.4 } },
                      { "height": 2.0, "angle": { "radians": 0.9 } } ] },
        { "id": "wall", "type": "wall", "outline": [[0, -1], [6, -1], [6, -0.7], [0, -0.7]], "height": 3.0 }
    ]
})";

API_Guid ElementGuid (const std::string& fileId)
{
    const host::ProjectElement* element = host::Project ().FindByFileId (fileId);
    EXPECT_NE (element, nullptr) << fileId;
    return element != nullptr ? element->guid : APINULLGuid;
}

void Select (const std::vector<std::string>& fileIds)
{
    std::vector<API_Guid> guids;
    for (const std::string& id : fileIds)
        guids.push_back (ElementGuid (id));
    host::Project ().SetSelection (guids);
}

GSErrCode SelectionUnreadable (API_SelectionInfo*, GS::Array<API_Neig>*, bool, bool, Int32)
{
    return APIERR_GENERAL;
}

GSErrCode (*realElementGet) (API_Element*, UInt32) = nullptr;
API_Guid unreadable = APINULLGuid;

GSErrCode ElementGetRefusing (API_Element* element, UInt32 mask)
{
    if (element != nullptr && element->header.guid == unreadable)
        return APIERR_BADID;
    return realElementGet (element, mask);
}

Int32 levelsGiven = 0;

// A multi-plane roof as a host would give it with no (or a nonsensical count of) levels.
GSErrCode ElementGetWithoutLevels (API_Element* element, UInt32 mask)
{
    const GSErrCode err = realElementGet (element, mask);
    if (err == NoError && element->roof.roofClass == API_PolyRoofID)
        element->roof.u.polyRoof.levelNum = levelsGiven;
    return err;
}

class RoofAngles : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        testhost::BindHost ();
        std::string error;
        ASSERT_TRUE (host::LoadProjectText (roofsProject, "roofs.json", error)) << error;
    }

    void TearDown () override
    {
        testhost::ResetHost ();
        host::Project ().Clear ();
    }
};

} // namespace

TEST_F (RoofAngles, TheLastSelectedRoofDecides)
{
    struct Case {
        std::vector<std::string> selection;
        double degrees;
    };
    const Case cases[] = {
        {{"plain"}, 28.64788975654116},
        {{"hipped"}, 22.918311805232932},
        {{}, -1.0},
        {{"hipped", "plain"}, 28.64788975654116},
        {{"plain", "hipped"}, 22.918311805232932},
        {{"wall", "hipped"}, 22.918311805232932},
        // A tiling run is selected as roofs, then the walls they meet.
        {{"plain", "wall"}, 28.64788975654116},
        {{"hipped", "wall"}, 22.918311805232932},
        {{"plain", "hipped", "wall"}, 22.918311805232932},
        {{"hipped", "wall", "plain", "wall"}, 28.64788975654116},
        {{"wall"}, -1.0},
    };
    for (const Case& c : cases) {
        Select (c.selection);
        EXPECT_EQ (getRoofAngles (), c.degrees) << ::testing::PrintToString (c.selection);
    }
}

// A multi-plane roof without levels has no slope of its own: it gives the starting
// value of the level search, 2 rad, above any real slope.
TEST_F (RoofAngles, AMultiPlaneRoofWithoutLevelsGivesTwoRadians)
{
    Select ({"plain", "hipped", "wall"});
    testhost::HostTablePatch patch;
    realElementGet = host::GetFunctionTable ().ACAPI_Element_Get;
    patch.Table ().ACAPI_Element_Get = &ElementGetWithoutLevels;
    patch.Apply ();
    for (Int32 levels : {0, -3}) {
        levelsGiven = levels;
        EXPECT_EQ (getRoofAngles (), 114.59155902616465) << levels;
    }
}

TEST_F (RoofAngles, AnUnreadableLastRoofLeavesTheRoofBeforeIt)
{
    Select ({"plain", "hipped"});
    testhost::HostTablePatch patch;
    realElementGet = host::GetFunctionTable ().ACAPI_Element_Get;
    unreadable = ElementGuid ("hipped");
    patch.Table ().ACAPI_Element_Get = &ElementGetRefusing;
    patch.Apply ();
    EXPECT_EQ (getRoofAngles (), 28.64788975654116);
}

TEST_F (RoofAngles, AnUnreadableSelectionGivesNoAngle)
{
    Select ({"plain"});
    testhost::HostTablePatch patch;
    patch.Table ().ACAPI_Selection_Get = &SelectionUnreadable;
    patch.Apply ();
    EXPECT_EQ (getRoofAngles (), -1.0);
}

TEST_F (RoofAngles, ThePlaceTilesCommandKeepsTheAngle)
{
    std::string error;
    ASSERT_TRUE (testhost::StartAddOn (error)) << error;
    testhost::HostTablePatch patch;
    patch.Table ().ACAPI_LibraryManagement_GetLibraries = &testhost::AddOnLibraryLoaded;
    patch.Apply ();

    Select ({"plain"});
    EXPECT_EQ (host::Menus ().Run (PlaceTilesMenuId), NoError);
    EXPECT_EQ (limitAngle, 28.64788975654116);

    Select ({});
    EXPECT_EQ (host::Menus ().Run (EditTilesMenuId), NoError);
    EXPECT_EQ (limitAngle, -1.0);
}
