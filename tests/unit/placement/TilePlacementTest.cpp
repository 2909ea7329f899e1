// The tile command against the real host and object library: reading selected objects
// back into the settings, the page's initial data, the tile object of one plane and the
// edit of placed objects, with its all-or-nothing failure.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Ardeno.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "RoofLinks.hpp"
#include "RoofTiling.hpp"
#include "Services/CutLoss.hpp"
#include "Services/ElementEvents.hpp"
#include "SettingsRecords.hpp"
#include "TilePlacement.hpp"
#include "dialogs/DialogDriver.hpp"
#include "libpart/MemoParams.hpp"
#include "placement/PlacementFixture.hpp"
#include "project/ProjectFile.hpp"

namespace {

using namespace placetest;

constexpr int WallsLayer = 2;
constexpr int TilesLayer = 3;

const std::string At = R"("position": [0, 0], "level": 3.001)";

// T1 and T2 tiles of R1 (slope pi/4, "tszaru" 0.29, "vveszt" 7; T2 fits no plane), G1
// its ridge, F a foreign object on layer Walls.
std::string Scene ()
{
    const std::string tileParams =
        R"(, "alpha": 0.7853981633974483, "tszaru": 0.29, "color": "RED", "coating": "GLAZED", "vveszt": 7, "surf": 40)";
    const std::string ridge = R"({"id": "G1", "type": "object", "libraryPart": {"unid": ")" + std::string (ridge_guid) +
                              R"("}, "layer": "Tiles", "position": [0, 4], "level": 7.001, "parameters": {"A": 10,
                              "gcolor": "GREEN", "gcstyp": "ANGLED", "coating": "MATT"}})";
    return Project (GableRoof ("R1", 0, 0, 3) + "," + TileObject ("T1", GableNodes, GableStat, 5, At, tileParams) + "," +
                        TileObject ("T2", R"([[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]])", GableStat, 5, At + R"(, "elementID": "Ardeno_007")", tileParams) + "," + ridge + "," +
                        R"({"id": "F", "type": "object", "layer": "Walls", "libraryPart": {"unid": ")" +
                        std::string (dummy_guid) + R"("}, "position": [5, 5]})",
                    R"(, "links": [)" + BothWays ("R1", "T1", 1) + "," + BothWays ("R1", "T2", 1) + "," +
                        BothWays ("R1", "G1", 2) + "]");
}

class TilePlacement : public RoofObjects {
protected:
    void SetUp () override
    {
        RoofObjects::SetUp ();
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        dlgres = DlgRes {};
        tileParams = BrowserTileParams {};
        initTileWebDialog = true;
        pageOpenedToEdit = false;
        StartPlacementRun ();
        globalIndex = 0;
        initial_actStory = 0;
        const std::string library = std::string (ARDENO_BUNDLE_DIR) + "/Ardeno.lib";
        ASSERT_EQ (host::Libraries ().Add (IO::Location (library.c_str ())), NoError);
        SetAddOnInfo ("Ardeno.lib");
        LoadProject (Scene ());
    }
    void TearDown () override
    {
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        dlgres = DlgRes {};
        pageOpenedToEdit = false;
        StartPlacementRun ();
        RoofObjects::TearDown ();
    }

    static void Select (const std::vector<const char*>& ids)
    {
        std::vector<API_Guid> guids;
        for (const char* id : ids)
            guids.push_back (Guid (id));
        host::Project ().SetSelection (guids);
    }

    static std::string Text (const API_Guid& guid, const char* name)
    {
        ObjectPart::Memo memo;
        EXPECT_EQ (ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_AddPars), NoError);
        std::string value = "(none)";
        vemrox::MP::GetStringParam (memo.memo, name, vemrox::MP::GetParamsCount (memo.memo.params), value);
        return value;
    }
    static double Number (const API_Guid& guid, const char* name)
    {
        ObjectPart::Memo memo;
        EXPECT_EQ (ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_AddPars), NoError);
        double value = NAN;
        vemrox::MP::GetDoubleParam (memo.memo, name, vemrox::MP::GetParamsCount (memo.memo.params), value);
        return value;
    }
    static std::vector<std::vector<double>> Rows (const API_Guid& guid, const char* name)
    {
        ObjectPart::Memo memo;
        EXPECT_EQ (ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_AddPars), NoError);
        return ObjectPart::ReadNumberRows (memo.memo, name, vemrox::MP::GetParamsCount (memo.memo.params));
    }
    static std::string IdText (const API_Guid& guid)
    {
        GS::UniString id;
        EXPECT_EQ (ACAPI_Element_GetElementInfoString (&guid, &id), NoError);
        return id.ToUTF8 ();
    }
    static bool Reported (const std::string& text)
    {
        for (const host::Report& r : host::Reports ().Entries ())
            if (r.alert && r.text.find (text) != std::string::npos)
                return true;
        return false;
    }
};

// The object selected last decides the mode; every selected object, also a foreign one,
// sets the layer; the slope comes back in degrees and "tszaru" as the nearest hundredth.
TEST_F (TilePlacement, GetCserepReadsTheSelectedObjectsInOrder)
{
    struct Case {
        std::vector<const char*> selected;
        short mode;
        int layer;
    };
    for (const Case& c : {Case {{"T1", "G1"}, 2, TilesLayer}, Case {{"G1", "T1"}, 1, TilesLayer},
                          Case {{"T1", "F"}, 1, WallsLayer}}) {
        SCOPED_TRACE (c.selected.back ());
        Select (c.selected);
        DlgRes res {};
        ASSERT_TRUE (getCserep (&res));
        EXPECT_EQ (res.mode, c.mode);
        EXPECT_EQ (res.layer, c.layer);
        EXPECT_NEAR (res.angle, 45.0, 1e-9);
        EXPECT_EQ (res.tszaru, 29);
        EXPECT_STREQ (res.colorCode, "RED");
        EXPECT_STREQ (res.ridgeColor, c.layer == TilesLayer ? "GREEN" : "");
        EXPECT_STREQ (res.surface, c.mode == 2 ? "MATT" : "GLAZED");
    }
    Select ({"F"});
    DlgRes res {};
    EXPECT_FALSE (getCserep (&res));
    EXPECT_EQ (res.mode, 0);
    EXPECT_EQ (res.layer, WallsLayer);
}

// The first request after loading gets the first-use flag, layer, mode and angle, and
// the rest only from objects it read; later requests get every field.
TEST_F (TilePlacement, TheFirstRequestIsOfferedOnlyWhatItRead)
{
    CopyText (dlgres.familyCode, "LAST");
    CopyText (dlgres.bondCode, "LASTBOND");
    Select ({"R1"});
    ASSERT_TRUE (CollectTileDialogParams (tileParams));
    EXPECT_TRUE (tileParams.first);
    EXPECT_EQ (tileParams.mode, 0);
    EXPECT_NEAR (tileParams.angle, 45.0, 1e-9);
    EXPECT_STREQ (tileParams.familyCode, "");
    EXPECT_STREQ (tileParams.bondCode, "");

    ASSERT_TRUE (CollectTileDialogParams (tileParams));
    EXPECT_FALSE (tileParams.first);
    EXPECT_STREQ (tileParams.familyCode, "LAST");
    EXPECT_STREQ (tileParams.bondCode, "LASTBOND");
    EXPECT_EQ (tileParams.penInd, 2);
    EXPECT_FALSE (host::Project ().GroupsSuspended ());

    // Objects read on the first request: everything they carry, the surface too.
    tileParams = BrowserTileParams {};
    initTileWebDialog = true;
    Select ({"T1"});
    ASSERT_TRUE (CollectTileDialogParams (tileParams));
    EXPECT_TRUE (tileParams.first);
    EXPECT_EQ (tileParams.mode, 1);
    EXPECT_EQ (tileParams.layerInd, TilesLayer);
    EXPECT_NEAR (tileParams.angle, 45.0, 1e-9);
    EXPECT_STREQ (tileParams.familyCode, "CLASSIC");
    EXPECT_STREQ (tileParams.bondCode, "HALF");
    EXPECT_STREQ (tileParams.surface, "GLAZED");
    EXPECT_NEAR (tileParams.tileWidth, 0.3, 1e-12);
    EXPECT_TRUE (tileParams.autoAccessories);
    EXPECT_EQ (tileParams.tszaru, 29);
}

// Plane parameters: one row per vertex, 13 written as 12, both coordinates negated for a
// turned plane; ID texts counted from 0; the ridges take the settings handed in, and
// dlgres is left as it was.
TEST_F (TilePlacement, OnePlaneGetsItsTileObjectAndRidges)
{
    myRoof_T plane;
    const API_Coord3D corners[] = {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}, {0, 0, 3}};
    const short codes[] = {11, 13, 31, 21, -1};
    const API_Coord flat[] = {{0, 0}, {10, 0}, {10, 5.5}, {0, 5.5}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        plane.vertices.Push (corners[i]);
        plane.status.Push (codes[i]);
        plane.poly2D.Push (flat[i]);
        plane.edgeObjects.Push (APINULLGuid);
    }
    plane.roofGuid = Guid ("R1");
    plane.slope = 0.5;
    plane.netArea = 55.0;
    plane.baseLevel = 3.001;
    plane.storyLevel = -0.001;
    GS::Array<myRoof_T> planes;
    plane.turned = false;
    planes.Push (plane);
    plane.turned = true;
    planes.Push (plane);

    DlgRes res {};
    res.layer = WallsLayer;
    res.pen = 2;
    res.tszaru = 29;
    CopyText (res.colorCode, "BLACK");
    CopyText (res.ridgeColor, "BLUE");
    CopyText (dlgres.ridgeColor, "KEPT");
    vagveszteseg = 5.0;
    auto_vagveszteseg = 0;
    ASSERT_EQ (InUndoStep ([&] () {
                   ArdenoRoofPlaceOne (&res, planes, 0);
                   ArdenoRoofPlaceOne (&res, planes, 1);
                   return NoError;
               }),
               NoError);
    EXPECT_STREQ (dlgres.ridgeColor, "KEPT");
    for (unsigned long p = 0; p < 2; ++p) {
        SCOPED_TRACE (p);
        const API_Guid tile = planes[p].tileGuid;
        ASSERT_NE (tile, APINULLGuid);
        EXPECT_EQ (IdText (tile), p == 0 ? "Ardeno_000" : "Ardeno_001");
        EXPECT_EQ (Object (tile).header.layer.ToInt32_Deprecated (), WallsLayer);
        EXPECT_EQ (Number (tile, "num"), 5.0);
        const double sign = p == 0 ? 1.0 : -1.0;
        const std::vector<std::vector<double>> nodes = Rows (tile, "nodes");
        ASSERT_EQ (nodes.size (), 5u);
        EXPECT_EQ (nodes[2], (std::vector<double> {10.0 * sign, 5.5 * sign}));
        const std::vector<std::vector<double>> stat = Rows (tile, "stat");
        ASSERT_EQ (stat.size (), 5u);
        EXPECT_EQ (stat[1][0], 12.0);
        EXPECT_EQ (stat[4][0], -1.0);
        EXPECT_EQ (Number (tile, "alpha"), 0.5);
        EXPECT_EQ (Number (tile, "tszaru"), 0.29);
        EXPECT_EQ (Number (tile, "vveszt"), 5.0);
        EXPECT_EQ (Text (tile, "color"), "BLACK");
        EXPECT_EQ (LinkKind (Guid ("R1"), tile), 1u);
        EXPECT_EQ (LinkKind (tile, Guid ("R1")), 1u);
    }
    // The shared ridge edge holds one object, placed from the first plane.
    ASSERT_NE (planes[0].edgeObjects[2], APINULLGuid);
    EXPECT_EQ (planes[1].edgeObjects[2], planes[0].edgeObjects[2]);
    EXPECT_EQ (Text (planes[0].edgeObjects[2], "gcolor"), "BLUE");
}

// Only the marked parameters change; the placement's own ones and the cutting loss never.
TEST_F (TilePlacement, AnEditWritesOnlyWhatIsMarked)
{
    Select ({"T1", "G1"});
    DlgRes res {};
    res.layer = TilesLayer;
    CopyText (res.colorCode, "BLACK");
    CopyText (res.ridgeColor, "BLACK");
    CopyText (res.familyCode, "UNMARKED");
    CopyText (res.valleyColor, "BROWN");
    CopyText (res.surface, "GLAZED");
    res.m3 = res.m8 = res.m9 = 1;
    const API_Guid t1 = Guid ("T1"), g1 = Guid ("G1");
    const std::vector<std::vector<double>> nodes = Rows (t1, "nodes");
    ASSERT_EQ (InUndoStep ([&] () { return DoModify (&res); }), NoError);
    EXPECT_EQ (Text (t1, "color"), "BLACK");
    for (const char* valley : {"mat_pan", "mat_pan2", "fhf_col"})
        EXPECT_EQ (Text (t1, valley), "BROWN") << valley;
    EXPECT_EQ (Text (g1, "gcolor"), "BLACK");
    EXPECT_EQ (Text (t1, "fam"), "CLASSIC");
    EXPECT_EQ (Text (g1, "fam"), "CLASSIC");
    EXPECT_EQ (Text (g1, "gcstyp"), "ANGLED");
    EXPECT_EQ (Rows (t1, "nodes"), nodes);
    EXPECT_EQ (Number (t1, "alpha"), 0.7853981633974483);
    EXPECT_EQ (Number (t1, "num"), 5.0);
    EXPECT_EQ (Number (t1, "surf"), 40.0);
    EXPECT_EQ (Number (t1, "vveszt"), 7.0);
    EXPECT_EQ (Number (t1, "vveszt_auto"), 1.0);
    EXPECT_EQ (Number (g1, "A"), 10.0);
    EXPECT_EQ (Number (g1, "stat1"), 0.0);
}

// A refused object ends the edit: reported with its ID text and the host's code, and the
// objects changed before it are as they were.
TEST_F (TilePlacement, ARefusedObjectUndoesTheWholeEdit)
{
    const API_Guid t1 = Guid ("T1"), g1 = Guid ("G1"), t2 = Guid ("T2");
    host::Project ().RefuseParameterChanges (t2);
    Select ({"T1", "G1", "T2"});
    CopyText (tileParams.colorCode, "BLACK");
    CopyText (tileParams.ridgeColor, "BLACK");
    tileParams.layerInd = TilesLayer;
    tileParams.tileWidth = 0.3;
    tileParams.tileHeight = 0.42;
    const size_t steps = host::Project ().UndoCount ();
    EXPECT_FALSE (PlaceTiles (tileParams));
    EXPECT_EQ (tileParams.mode, 1);
    EXPECT_EQ (Text (t1, "color"), "RED");
    EXPECT_EQ (Text (g1, "gcolor"), "GREEN");
    EXPECT_EQ (Text (t1, "fam"), "CLASSIC");
    EXPECT_EQ (host::Project ().UndoCount (), steps);
    EXPECT_FALSE (host::Project ().GroupsSuspended ());
    EXPECT_TRUE (Reported ("Ardeno_007"));
    EXPECT_TRUE (Reported ("APIERR_REFUSEDCMD"));
}

// Nothing can go on a locked or hidden layer: the command says so once, naming the layer
// and the host's code, before anything is placed or changed, and leaves no undo step.
TEST_F (TilePlacement, ALockedOrHiddenTargetLayerIsRefusedOnce)
{
    const struct {
        const char* what;
        UInt32 flags;
        const char* code;
        std::vector<const char*> selected;
    } cases[] = {
        {"locked, tiling", APILay_Locked, "APIERR_LOCKEDLAY", {"R1"}},
        {"hidden, tiling", APILay_Hidden, "APIERR_HIDDENLAY", {"R1"}},
        {"locked and hidden, edit", APILay_Locked | APILay_Hidden, "APIERR_LOCKEDLAY", {"T1", "G1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        LoadProject (Scene ());
        host::Reports ().Clear ();
        host::Dialogs ().Reset ();
        host::Attributes attributes = host::Project ().Attrs ();
        attributes.layers.Find (TilesLayer)->flags |= c.flags;
        host::Project ().BeginStep ("Layer");
        ASSERT_EQ (host::Project ().ReplaceAttributes (attributes), host::DbError::None);
        host::Project ().EndStep (true);
        host::Project ().ClearJournal ();
        Select (c.selected);
        tileParams.layerInd = TilesLayer;
        CopyText (tileParams.colorCode, "BLACK");
        const std::string before = host::WriteProject (host::Project ());
        EXPECT_FALSE (PlaceTiles (tileParams));
        EXPECT_EQ (host::WriteProject (host::Project ()), before);
        EXPECT_EQ (host::Project ().UndoCount (), 0u);
        EXPECT_FALSE (dummy_veglegesites_folyamatban);
        size_t alerts = 0;
        for (const host::Report& r : host::Reports ().Entries ())
            alerts += r.alert ? 1 : 0;
        alerts += host::Dialogs ().Alerts ().size ();
        EXPECT_EQ (alerts, 1u);
        EXPECT_TRUE (Reported ("on the layer \"Tiles\", which is locked or hidden"));
        EXPECT_TRUE (Reported (c.code));
    }
}

// A page opened to edit tile objects stays an edit: when they are gone by its OK (their
// roof deleted, an undo) or no longer selected, nothing is tiled or changed in their place.
TEST_F (TilePlacement, APageOpenedToEditDoesNotTileWhenItsObjectsAreGone)
{
    const struct {
        const char* what;
        bool deleteObjects;
        std::vector<const char*> selectedAtOk;
    } cases[] = {
        {"objects deleted", true, {}},
        {"a roof selected instead", false, {"R1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE (c.what);
        LoadProject (Scene ());
        host::Reports ().Clear ();
        host::Dialogs ().Reset ();
        Select ({"T1", "G1"});
        ASSERT_TRUE (CollectTileDialogParams (tileParams));
        ASSERT_GT (tileParams.mode, 0);
        if (c.deleteObjects) {
            host::Project ().BeginStep ("Delete");
            ASSERT_EQ (host::Project ().DeleteElements ({Guid ("T1"), Guid ("G1")}), host::DbError::None);
            host::Project ().EndStep (true);
        }
        Select (c.selectedAtOk);
        tileParams.layerInd = TilesLayer;
        const std::string before = host::WriteProject (host::Project ());
        const size_t steps = host::Project ().UndoCount ();
        EXPECT_FALSE (PlaceTiles (tileParams));
        EXPECT_EQ (host::WriteProject (host::Project ()), before);
        EXPECT_EQ (host::Project ().UndoCount (), steps);
        EXPECT_FALSE (dummy_veglegesites_folyamatban);
        EXPECT_TRUE (Reported ("the page was opened to edit were deleted or are no longer selected"));
        // Taken once: the next command is judged on its own page.
        EXPECT_FALSE (pageOpenedToEdit);
    }
}

// A placing run stops at the first object the host refuses for its layer: one alert with
// the layer and the code, no further object tried, not even the refused plane's ridges;
// a new run tries again.
TEST_F (TilePlacement, ARunStopsAtTheFirstObjectRefusedForItsLayer)
{
    myRoof_T plane;
    const API_Coord3D corners[] = {{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}, {0, 0, 3}};
    const short codes[] = {11, 12, 31, 21, -1};
    for (int i = 0; i < 5; ++i) {
        plane.vertices.Push (corners[i]);
        plane.status.Push (codes[i]);
        plane.poly2D.Push ({corners[i].x, corners[i].y});
        plane.edgeObjects.Push (APINULLGuid);
    }
    plane.roofGuid = Guid ("R1");
    GS::Array<myRoof_T> planes;
    planes.Push (plane);
    planes.Push (plane);
    host::Attributes attributes = host::Project ().Attrs ();
    attributes.layers.Find (TilesLayer)->flags |= APILay_Locked;
    host::Project ().BeginStep ("Layer");
    ASSERT_EQ (host::Project ().ReplaceAttributes (attributes), host::DbError::None);
    host::Project ().EndStep (true);
    DlgRes res {};
    res.layer = TilesLayer;
    dlgres.layer = TilesLayer;
    const size_t elements = host::Project ().Elements ().size ();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE (run);
        host::Reports ().Clear ();
        host::Dialogs ().Reset ();
        StartPlacementRun ();
        InUndoStep ([&] () {
            ArdenoRoofPlaceOne (&res, planes, 0);
            ArdenoRoofPlaceOne (&res, planes, 1);
            return NoError;
        });
        EXPECT_TRUE (PlacementStopped ());
        EXPECT_EQ (host::Project ().Elements ().size (), elements);
        EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
        ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
        EXPECT_NE (host::Reports ().Entries ()[0].text.find ("refused the tiles on the layer \"Tiles\""), std::string::npos);
        EXPECT_TRUE (Reported ("APIERR_LOCKEDLAY"));
    }
    // Any other refusal is told per object and does not stop the run.
    StartPlacementRun ();
    EXPECT_FALSE (StopOnLayerRefusal (APIERR_REFUSEDCMD, TilesLayer));
    EXPECT_FALSE (PlacementStopped ());
}

GSErrCode NoStories (API_StoryInfo*, UInt32)
{
    return APIERR_GENERAL;
}

// Group suspension is back as it was however the command ends: a tiling run, an edit, a
// refused edit, an unreadable story table (with its message).
TEST_F (TilePlacement, GroupSuspensionEndsAsItBegan)
{
    struct Case {
        const char* name;
        std::vector<const char*> selected;
        bool refused;
        bool noStories;
    };
    for (const Case& c : {Case {"tiling", {"R1"}, false, false}, Case {"edit", {"T1"}, false, false},
                          Case {"refused edit", {"T1"}, true, false}, Case {"no stories", {"R1"}, false, true}}) {
        for (bool suspended : {false, true}) {
            SCOPED_TRACE (std::string (c.name) + (suspended ? " suspended" : ""));
            LoadProject (Scene ());
            host::Dialogs ().Reset ();
            FreeDummies ();
            dummy_veglegesites_folyamatban = false;
            host::Reports ().Clear ();
            if (c.refused)
                host::Project ().RefuseParameterChanges (Guid ("T1"));
            Select (c.selected);
            host::Project ().SuspendGroups (suspended);
            tileParams.layerInd = TilesLayer;
            testhost::HostTablePatch failing;
            if (c.noStories) {
                failing.Table ().ACAPI_ProjectSetting_GetStorySettings = &NoStories;
                failing.Apply ();
            }
            EXPECT_FALSE (PlaceTiles (tileParams));
            EXPECT_EQ (host::Project ().GroupsSuspended (), suspended);
            EXPECT_EQ (Reported ("The roof tiling could not be worked out"), c.noStories);
        }
    }
}

// A roof re-fitted through review keeps the ridge type and colour its own objects carry,
// whatever the last tile command set.
TEST_F (TilePlacement, ARefitReviewPlacesTheRoofsOwnRidges)
{
    CopyText (dlgres.ridgeColor, "LASTCOMMAND");
    // The re-fit finds no tile object matching a plane and sends the roof to review.
    for (API_ElementDBEventID id : {APINotifyElement_BeginEvents, APINotifyElement_Edit, APINotifyElement_EndEvents}) {
        API_NotifyElementType n {};
        n.notifID = id;
        n.elemHead.guid = Guid ("R1");
        n.elemHead.type = API_ElemType (API_RoofID);
        host::Project ().EnterNotification ();
        ElementEventHandler (&n);
        host::Project ().LeaveNotification ();
    }
    ASSERT_TRUE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    const short dialId = host::Dialogs ().FindPaletteByRes (EdgeReviewPaletteId)->dialId;
    EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 1), 1);
    GS::Array<API_Guid> ridges;
    ASSERT_TRUE (GetLinkedRoofObjects (Guid ("R1"), RidgeObjectLink, ridges));
    for (const API_Guid& ridge : ridges) {
        EXPECT_EQ (Text (ridge, "gcolor"), "GREEN");
        EXPECT_EQ (Text (ridge, "gcstyp"), "ANGLED");
    }
    EXPECT_STREQ (dlgres.ridgeColor, "LASTCOMMAND");
}

} // namespace
