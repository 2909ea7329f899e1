// The roof angle the tile command starts from: the slope of the last editable element
// of the selection when it is a roof, else -1.0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ardeno.hpp"
#include "ResourceIds.hpp"
#include "RoofTiling.hpp"
#include "TestHost.hpp"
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

GSErrCode LibraryLoaded (GS::Array<API_LibraryInfo>* libraries, Int32*)
{
    API_LibraryInfo info;
    info.location = addOnInfo.libraryFile;
    info.libraryType = API_LocalLibrary;
    libraries->Clear ();
    libraries->Push (info);
    return NoError;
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

TEST_F (RoofAngles, TheLastEditableSelectedElementDecides)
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
        {{"plain", "wall"}, -1.0},
        {{"wall", "hipped"}, 22.918311805232932},
    };
    for (const Case& c : cases) {
        Select (c.selection);
        EXPECT_EQ (getRoofAngles (), c.degrees) << ::testing::PrintToString (c.selection);
    }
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
    patch.Table ().ACAPI_LibraryManagement_GetLibraries = &LibraryLoaded;
    patch.Apply ();

    Select ({"plain"});
    EXPECT_EQ (host::Menus ().Run (PlaceTilesMenuId), NoError);
    EXPECT_EQ (limitAngle, 28.64788975654116);

    Select ({});
    EXPECT_EQ (host::Menus ().Run (EditTilesMenuId), NoError);
    EXPECT_EQ (limitAngle, -1.0);
}
