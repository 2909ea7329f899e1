// The tiling run and the re-fit as the driver runs them in the real host: the palette
// opens or the run leaves nothing behind, and group suspension ends as it began.
#include <gtest/gtest.h>

#include "ReviewFixture.hpp"
#include "RoofLinks.hpp"
#include "RoofTiling.hpp"
#include "SettingsRecords.hpp"
#include "TilePlacement.hpp"
#include "resources/ResourceStore.hpp"
#include "support/HostTablePatch.hpp"

namespace {

using namespace reviewtest;

class TilingRun : public Review {
protected:
    void SetUp () override
    {
        Review::SetUp ();
        LoadProject (placetest::Project (placetest::GableRoof ("R1", 0, 0, 3)));
        host::Project ().GoToStory (0);
        host::Project ().SetSelection ({Guid ("R1")});
        dlgres = DlgRes {};
        dlgres.layer = 1;
        initial_actStory = 0;
        rtcbd.userData = &dlgres;
        rtcbd.placeOne = ArdenoRoofPlaceOne;
    }

    static void Run ()
    {
        RoofTiling run (&rtcbd);
        EXPECT_EQ (InUndoStep ([&] () {
                       run.DoTiles ();
                       return NoError;
                   }),
                   NoError);
    }

    // The re-fit an edit of the roof starts, in the edit's undo step.
    static void Refit (const char* roof)
    {
        RoofTiling run (&rtcbd);
        GS::Array<API_Guid> walls, fills;
        EXPECT_EQ (InUndoStep ([&] () {
                       run.DoUpdateTile (Guid (roof), walls, fills);
                       return NoError;
                   }),
                   NoError);
    }

    static bool PaletteOpen () { return DGIsModelessDialogVisible (EdgeReviewPaletteId); }
};

std::string Resource (int list, int item)
{
    std::string text;
    EXPECT_TRUE (host::Resources ().GetIndString (list, item, text)) << list << "/" << item;
    return text;
}

short NoPalette (GSResModule, short, GSResModule, DGDialCallBack, DGUserData, short)
{
    return 0;
}

GSErrCode CreateFails (API_Element*, API_ElementMemo*)
{
    return APIERR_GENERAL;
}

TEST_F (TilingRun, OpensThePaletteWithGroupSuspensionAsItWas)
{
    for (bool suspended : {false, true}) {
        SCOPED_TRACE (suspended);
        host::Dialogs ().Reset ();
        dummy_veglegesites_folyamatban = false;
        host::Project ().SetSelection ({Guid ("R1")});
        host::Project ().SuspendGroups (suspended);
        Run ();
        EXPECT_TRUE (PaletteOpen ());
        EXPECT_TRUE (dummy_veglegesites_folyamatban);
        EXPECT_EQ (ReviewObjects ().size (), 1u);
        EXPECT_EQ (roofs.GetSize (), 2u);
        EXPECT_EQ (host::Project ().GroupsSuspended (), suspended);
        ASSERT_TRUE (Kept ([] () { return DeleteDummies (); }));
        FreeDummies ();
    }
}

// A palette or a review object that cannot be made: nothing of the run stays, and group
// suspension is back on.
TEST_F (TilingRun, WhatCannotBeMadeLeavesNothingBehind)
{
    struct Case {
        const char* name;
        bool noPalette;
        const char* shown;
    };
    for (const Case& c : {Case {"palette", true, "The edge review palette could not be opened"},
                          Case {"review object", false, nullptr}}) {
        SCOPED_TRACE (c.name);
        host::Project ().SetSelection ({Guid ("R1")});
        host::Project ().SuspendGroups (true);
        {
            testhost::HostTablePatch failing;
            if (c.noPalette)
                failing.Table ().DGModelessInit = &NoPalette;
            else
                failing.Table ().ACAPI_Element_Create = &CreateFails;
            failing.Apply ();
            Run ();
        }
        EXPECT_FALSE (PaletteOpen ());
        EXPECT_FALSE (dummy_veglegesites_folyamatban);
        EXPECT_TRUE (ReviewObjects ().empty ());
        EXPECT_EQ (dummies.count, 0);
        EXPECT_TRUE (roofs.IsEmpty ());
        EXPECT_EQ (wallSections.count, 0u);
        EXPECT_TRUE (host::Project ().GroupsSuspended ());
        if (c.shown != nullptr) {
            EXPECT_TRUE (Shown (c.shown));
        }
    }
}

// The open review owns the planes: a re-fit must not take them away.
TEST_F (TilingRun, ReFitWaitsWhileAReviewIsOpen)
{
    Run ();
    ASSERT_TRUE (PaletteOpen ());
    const GS::USize planes = roofs.GetSize ();
    const Int64 objects = dummies.count;
    for (bool flag : {true, false}) {
        SCOPED_TRACE (flag);
        dummy_veglegesites_folyamatban = flag;
        RoofTiling refit (&rtcbd);
        GS::Array<API_Guid> walls, fills;
        refit.DoUpdateTile (Guid ("R1"), walls, fills);
        EXPECT_EQ (roofs.GetSize (), planes);
        EXPECT_EQ (dummies.count, objects);
        EXPECT_EQ (ReviewObjects ().size (), 1u);
    }
}

// A re-fit whose moved object cannot be put back is no quiet review: one alert names the
// roof with the host's code. The roof still goes to review, whose confirmation replaces
// its whole tiling.
TEST_F (TilingRun, ReFitTellsOfAnObjectThatCouldNotBePutBack)
{
    using namespace placetest;
    const std::string objects =
        TileObject ("TA", GableNodes, GableStat, 5, R"("position": [0, 0], "level": 3.001, "angle": 0)") + "," +
        TileObject ("TB", GableNodes, GableStat, 5, R"("position": [10, 8], "level": 3.001, "angle": 180)") + "," +
        R"({"id": "X", "type": "object", "locked": true, "libraryPart": {"unid": ")" + std::string (ridge_guid) +
        R"("}, "layer": "Tiles", "position": [0, 4], "level": 7.001, "parameters": {"A": 10}})";
    const std::string links = BothWays ("R1", "TA", 1) + "," + BothWays ("R1", "TB", 1) + "," + BothWays ("R1", "X", 2);
    std::string told = Resource (ErrorsStrListId, 64);
    told.replace (told.find ("%s"), 2, "South");
    told += ": -2130312312 APIERR_REFUSEDCMD";
    for (bool refused : {false, true}) {
        SCOPED_TRACE (refused);
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        LoadProject (Project (GableRoof ("R1", 5, 3, 4, R"(, "elementID": "South")") + "," + objects,
                              R"(, "links": [)" + links + "]"));
        host::Project ().GoToStory (0);
        if (refused)
            host::Project ().RefuseElementChanges (Guid ("TB"), 1);
        Refit ("R1");
        EXPECT_TRUE (PaletteOpen ());
        const std::vector<host::ShownAlert>& alerts = host::Dialogs ().Alerts ();
        ASSERT_EQ (alerts.size (), refused ? 1u : 0u);
        if (refused) {
            EXPECT_NE (alerts[0].large.find (told), std::string::npos) << alerts[0].large;
        }
        Kept ([] () { return DeleteDummies (); });
        RoofDestruct ();
        SectionDestruct (&wallSections);
    }
}

// Confirming places a tile per plane and one ridge object the two planes share, grouped
// and linked both ways.
TEST_F (TilingRun, ConfirmingPlacesTilesAndTheSharedRidge)
{
    Run ();
    ASSERT_TRUE (PaletteOpen ());
    const short dialId = host::Dialogs ().FindPaletteByRes (EdgeReviewPaletteId)->dialId;
    EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 1), 1);
    GS::Array<API_Guid> tiles, ridges;
    EXPECT_TRUE (GetLinkedRoofObjects (Guid ("R1"), TileObjectLink, tiles));
    EXPECT_TRUE (GetLinkedRoofObjects (Guid ("R1"), RidgeObjectLink, ridges));
    ASSERT_EQ (tiles.GetSize (), 2u);
    ASSERT_EQ (ridges.GetSize (), 1u);
    const API_Element ridge = Object (ridges[0]);
    EXPECT_NEAR (ridge.object.level, 7.001, 1e-9);
    EXPECT_NEAR (ridge.object.xRatio, 10.0, 1e-9);
    EXPECT_EQ (GroupMates (tiles[0]).size (), 3u);
    Roof_GDL first;
    ASSERT_EQ (first.SetDataByGuid (tiles[0]), NoError);
    EXPECT_EQ (first.nodes.GetSize (), 5u);
    EXPECT_EQ (first.nodes[2].code, 31);
    EXPECT_EQ (std::string (first.id.ToCStr ().Get ()).rfind ("Ardeno_", 0), 0u);
}

// What the person did to R2 while its review was open: a roof deleted or changed gets no
// objects and one report line names it; R1, untouched, is tiled as always. With no roof
// left, nothing is placed and the review objects go all the same.
TEST_F (TilingRun, ConfirmLeavesOutRoofsDeletedOrChangedUnderTheReview)
{
    struct Case {
        const char* what;
        std::string steps;
        size_t personSteps;     // the undo steps they leave
        size_t r1Tiles, r2Tiles;
    };
    const Case cases[] = {
        {"untouched", "", 0, 2, 2},
        {"deleted", R"({"do": "deleteRoof", "roof": "R2"})", 1, 2, 0},
        {"moved", R"({"do": "moveRoof", "roof": "R2", "by": [1, 0]})", 1, 2, 0},
        {"moved and undone", R"({"do": "moveRoof", "roof": "R2", "by": [1, 0]}, {"do": "undo"})", 0, 2, 2},
        {"moved and moved back", R"({"do": "moveRoof", "roof": "R2", "by": [1, 0]}, {"do": "moveRoof", "roof": "R2", "by": [-1, 0]})", 2, 2, 0},
        {"thickness changed", R"({"do": "changeRoof", "roof": "R2", "thickness": 0.4})", 1, 2, 0},
        {"skylight placed", R"({"do": "placeSkylight", "roof": "R2", "position": [25, 2], "width": 1, "height": 1})", 1, 2, 0},
        {"both moved", R"({"do": "moveRoof", "roof": "R1", "by": [0, 1]}, {"do": "moveRoof", "roof": "R2", "by": [0, 1]})", 2, 0, 0},
    };
    const std::string line = Resource (MessagesStrListId, 21);
    const std::string lead = line.substr (0, line.find ("%s"));
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        host::Dialogs ().Reset ();
        host::Reports ().Clear ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        LoadProject (placetest::Project (placetest::GableRoof ("R1", 0, 0, 3) + "," + placetest::GableRoof ("R2", 20, 0, 3)));
        host::Project ().GoToStory (0);
        host::Project ().SetSelection ({Guid ("R1"), Guid ("R2")});
        const API_Guid r1 = Guid ("R1"), r2 = Guid ("R2");
        Run ();
        ASSERT_TRUE (PaletteOpen ());
        const size_t steps = host::Project ().UndoCount ();
        std::string error;
        // One session: a palette still open at a session's end is closed.
        ASSERT_TRUE (Play (c.steps + (c.steps.empty () ? "" : ", ") + R"({"do": "clickPalette", "palette": 32601, "item": 1})", error))
            << error;
        EXPECT_FALSE (PaletteOpen ());
        EXPECT_TRUE (ReviewObjects ().empty ());
        EXPECT_TRUE (roofs.IsEmpty ());
        EXPECT_EQ (host::Project ().UndoCount (), steps + c.personSteps + 1);
        GS::Array<API_Guid> tiles1, tiles2;
        GetLinkedRoofObjects (r1, TileObjectLink, tiles1);
        GetLinkedRoofObjects (r2, TileObjectLink, tiles2);
        EXPECT_EQ (tiles1.GetSize (), c.r1Tiles);
        EXPECT_EQ (tiles2.GetSize (), c.r2Tiles);
        size_t objects = 0, lines = 0;
        for (const host::ProjectElement& e : host::Project ().Elements ())
            objects += e.type == API_ObjectID ? 1 : 0;
        for (const host::Report& r : host::Reports ().Entries ())
            lines += r.text.rfind (lead, 0) == 0 ? 1 : 0;
        // Two tiles and a ridge per tiled roof, nothing else.
        EXPECT_EQ (objects, (c.r1Tiles + c.r2Tiles) / 2 * 3);
        EXPECT_EQ (lines, (c.r1Tiles == 0 ? 1u : 0u) + (c.r2Tiles == 0 ? 1u : 0u));
        EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
    }
}

// Review objects that no open review owns (a close undone brings them back without the
// palette) go before a run or a re-review places its own, with one line in the report
// window; where there are none, no line.
TEST_F (TilingRun, LeftoverReviewObjectsGoBeforeTheNextReview)
{
    const std::string line = Resource (MessagesStrListId, 23);
    for (bool refit : {false, true}) {
        for (bool leftover : {false, true}) {
            SCOPED_TRACE (std::string (refit ? "re-fit" : "run") + (leftover ? ", leftover" : ""));
            host::Dialogs ().Reset ();
            FreeDummies ();
            dummy_veglegesites_folyamatban = false;
            LoadProject (placetest::Project (placetest::GableRoof ("R1", 0, 0, 3)));
            host::Project ().GoToStory (0);
            if (leftover) {
                host::Project ().SetSelection ({Guid ("R1")});
                Run ();
                ASSERT_TRUE (PaletteOpen ());
                std::string error;
                ASSERT_TRUE (Play (R"({"do": "closePalette"})", error)) << error;
                ASSERT_TRUE (host::Project ().Undo ());
                ASSERT_FALSE (PaletteOpen ());
                ASSERT_FALSE (dummy_veglegesites_folyamatban);
            }
            const std::vector<API_Guid> before = ReviewObjects ();
            ASSERT_EQ (before.size (), leftover ? 1u : 0u);
            host::Reports ().Clear ();
            host::Project ().SetSelection ({Guid ("R1")});
            if (refit) {
                Refit ("R1");
            } else {
                Run ();
            }
            ASSERT_TRUE (PaletteOpen ());
            const std::vector<API_Guid> now = ReviewObjects ();
            ASSERT_EQ (now.size (), 1u);
            EXPECT_TRUE (before.empty () || before[0] != now[0]);
            ASSERT_EQ (host::Reports ().Entries ().size (), leftover ? 1u : 0u);
            if (leftover) {
                EXPECT_EQ (host::Reports ().Entries ()[0].text, line);
                EXPECT_FALSE (host::Reports ().Entries ()[0].alert);
            }
            Kept ([] () { return DeleteDummies (); });
            FreeDummies ();
            RoofDestruct ();
            SectionDestruct (&wallSections);
            SectionDestruct (&hatchSections);
        }
    }
}

// A roof that goes to review again takes the walls near it (plan boxes meeting within
// 0.01), not those farther away; the new planes carry no tile object yet.
TEST_F (TilingRun, ReReviewReadsTheWallsNearTheRoof)
{
    const std::string near = R"({"id": "Near", "type": "wall", "height": 6, "thickness": 0.3,
        "outline": [[10.005, 0], [10.3, 0], [10.3, 8], [10.005, 8]]})";
    const std::string far = R"({"id": "Far", "type": "wall", "height": 6, "thickness": 0.3,
        "outline": [[10.02, 0], [10.3, 0], [10.3, 8], [10.02, 8]]})";
    for (const std::string& wall : {near, far}) {
        SCOPED_TRACE (wall);
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        LoadProject (placetest::Project (placetest::GableRoof ("R1", 0, 0, 3) + "," + wall));
        host::Project ().GoToStory (0);
        Refit ("R1");
        EXPECT_TRUE (PaletteOpen ());
        EXPECT_EQ (wallSections.count, wall == near ? 4u : 0u);
        ASSERT_EQ (roofs.GetSize (), 2u);
        EXPECT_EQ (roofs[0].tileGuid, APINULLGuid);
        Kept ([] () { return DeleteDummies (); });
        RoofDestruct ();
        SectionDestruct (&wallSections);
    }
}

} // namespace
