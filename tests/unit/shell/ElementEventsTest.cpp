// The element and selection handlers against the real host: which commands a selection
// enables, and what a series of element events collects and does at its end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ResourceIds.hpp"
#include "Services/ElementEvents.hpp"
#include "ReviewObjects.hpp"
#include "dialogs/DialogDriver.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "api/FunctionTable.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"
#include "placement/PlacementFixture.hpp"

namespace {

using namespace placetest;

const short productMenus[] = {PlaceTilesMenuId, EditTilesMenuId, PlaceAccessoriesMenuId, DeleteAccessoriesMenuId};

// R1 tiled (T1, ridge G1), R2 untiled, R3 tiled (T3), a wall, and a review object as a
// foreign object.
std::string Scene ()
{
    const std::string at = R"("position": [0, 0], "level": 0)";
    return Project (GableRoof ("R1", 0, 0, 3) + "," + GableRoof ("R2", 20, 0, 3) + "," +
                        TileObject ("T1", GableNodes, GableStat, 5, at) + "," + GableRoof ("R3", 40, 0, 3) + "," +
                        TileObject ("T3", GableNodes, GableStat, 5, at) + "," + RidgeObject ("G1", at) + "," +
                        R"({"id": "W", "type": "wall", "height": 3, "thickness": 0.3, "outline": [[0, -1], [10, -1], [10, -0.7], [0, -0.7]]},)" +
                        R"({"id": "F", "type": "object", "libraryPart": {"unid": ")" + std::string (dummy_guid) +
                        R"("}, "position": [5, 5]})",
                    R"(, "links": [)" + BothWays ("R1", "T1", 1) + "," + BothWays ("R1", "G1", 2) + "," + BothWays ("R3", "T3", 1) + "]");
}

class ElementEvents : public RoofObjects {
protected:
    void SetUp () override
    {
        RoofObjects::SetUp ();
        host::Menus ().Clear ();
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        for (short id : productMenus)
            host::Menus ().Register (id, static_cast<short> (id + 10), MenuCode_UserDef, MenuFlag_Default);
        const std::string library = std::string (ARDENO_BUNDLE_DIR) + "/Ardeno.lib";
        ASSERT_EQ (host::Libraries ().Add (IO::Location (library.c_str ())), NoError) << host::Libraries ().LastError ();
        LoadProject (Scene ());
    }
    void TearDown () override
    {
        host::Dialogs ().Reset ();
        FreeDummies ();
        dummy_veglegesites_folyamatban = false;
        host::Menus ().Clear ();
        RoofObjects::TearDown ();
    }

    static void SetFlags (GSFlags flags)
    {
        for (short id : productMenus)
            host::Menus ().Find (id)->itemFlags = flags;
    }
    static std::set<short> Enabled ()
    {
        std::set<short> enabled;
        for (short id : productMenus)
            if ((host::Menus ().Find (id)->itemFlags & API_MenuItemDisabled) == 0)
                enabled.insert (id);
        return enabled;
    }
    static void Notify (API_ElementDBEventID id, const char* element)
    {
        API_NotifyElementType n {};
        n.notifID = id;
        if (element != nullptr) {
            const host::ProjectElement* e = host::Project ().FindByFileId (element);
            n.elemHead.guid = e->guid;
            n.elemHead.type = API_ElemType (e->type, APIVarId_Generic);
        }
        // As the host tells it: what the handler changes joins the user's operation.
        host::Project ().EnterNotification ();
        ElementEventHandler (&n);
        host::Project ().LeaveNotification ();
    }
    static bool Observed (const char* id) { return host::Project ().FindByFileId (id)->observed; }
};

std::string Resource (int list, int item)
{
    std::string text;
    EXPECT_TRUE (host::Resources ().GetIndString (list, item, text)) << list << "/" << item;
    return text;
}

struct SelectionCase {
    const char* name;
    std::vector<const char*> selected;
    std::set<short> enabled;
};

TEST_F (ElementEvents, TheSelectionEnablesTheCommandsItCanServe)
{
    const std::vector<SelectionCase> cases = {
        {"tiled roof", {"R1"}, {EditTilesMenuId}},
        {"untiled roof", {"R2"}, {PlaceTilesMenuId}},
        {"tile object", {"T1"}, {EditTilesMenuId, PlaceAccessoriesMenuId, DeleteAccessoriesMenuId}},
        {"untiled roof and tile object", {"R2", "T1"},
         {PlaceTilesMenuId, EditTilesMenuId, PlaceAccessoriesMenuId, DeleteAccessoriesMenuId}},
        {"wall", {"W"}, {}},
        {"ridge object", {"G1"}, {}},
        {"foreign object", {"F"}, {}},
    };
    for (const SelectionCase& c : cases) {
        SetFlags (0);
        std::vector<API_Guid> guids;
        for (const char* id : c.selected)
            guids.push_back (Guid (id));
        host::Project ().SetSelection (guids);
        API_Neig neig;
        neig.guid = guids.back ();
        neig.neigID = APINeig_Roof;   // any element: the handler reads the selection itself
        EXPECT_EQ (SelectionChangeHandler (&neig), NoError);
        EXPECT_EQ (Enabled (), c.enabled) << c.name;
    }
}

TEST_F (ElementEvents, NoSelectedElementDisablesAllFour)
{
    SetFlags (0);
    API_Neig neig;
    neig.neigID = APINeig_None;
    SelectionChangeHandler (&neig);
    EXPECT_TRUE (Enabled ().empty ());
}

TEST_F (ElementEvents, AnUnreadableSelectionLeavesTheCommandsAsTheyWere)
{
    SetFlags (0);
    host::Project ().SetSelection ({});
    API_Neig neig;
    neig.neigID = APINeig_Roof;   // told of a roof, but nothing can be read
    SelectionChangeHandler (&neig);
    EXPECT_EQ (Enabled ().size (), 4u);
}

TEST_F (ElementEvents, ADeletedRoofTakesItsTileAndRidgeObjectsAtTheEnd)
{
    host::Project ().SetObserved (Guid ("R1"), true);
    const API_Guid t1 = Guid ("T1"), g1 = Guid ("G1");
    Notify (APINotifyElement_BeginEvents, "R1");
    Notify (APINotifyElement_Delete, "R1");
    EXPECT_TRUE (Exists (t1));   // nothing acts before the end
    Notify (APINotifyElement_EndEvents, "R1");
    EXPECT_FALSE (Exists (t1));
    EXPECT_FALSE (Exists (g1));
    EXPECT_FALSE (Observed ("R1"));
}

// The lists are taken over at the end: a second end neither detaches nor deletes again.
TEST_F (ElementEvents, ASecondEndEventActsOnNothing)
{
    host::Project ().SetObserved (Guid ("R1"), true);
    Notify (APINotifyElement_BeginEvents, "R1");
    Notify (APINotifyElement_Delete, "R1");
    Notify (APINotifyElement_EndEvents, "R1");
    host::Project ().SetObserved (Guid ("R1"), true);
    Notify (APINotifyElement_EndEvents, "R1");
    EXPECT_TRUE (Observed ("R1"));
}

TEST_F (ElementEvents, ATileObjectDeletedAloneIsUnlinkedFromItsRoof)
{
    const API_Guid r1 = Guid ("R1"), t1 = Guid ("T1"), g1 = Guid ("G1");
    host::Project ().SetObserved (r1, true);
    host::Project ().SetObserved (t1, true);
    Notify (APINotifyElement_BeginEvents, "T1");
    Notify (APINotifyElement_Delete, "T1");
    Notify (APINotifyElement_EndEvents, "T1");
    EXPECT_EQ (LinkKind (r1, t1), 0u);
    EXPECT_FALSE (Observed ("T1"));
    EXPECT_TRUE (Observed ("R1"));
    EXPECT_TRUE (Exists (g1));
    EXPECT_EQ (LinkKind (r1, g1), 2u);
}

// A re-fit that goes to review leaves the roofs after it out, and says so once. Each
// roof is re-fitted once, the first edited first.
TEST_F (ElementEvents, EditedRoofsAreRefittedInTheOrderFirstSeenAndTheRestReportedOnce)
{
    Notify (APINotifyElement_BeginEvents, "R1");
    Notify (APINotifyElement_Edit, "R3");
    Notify (APINotifyElement_Change, "R1");
    Notify (APINotifyElement_Edit, "R3");
    Notify (APINotifyElement_Edit, "R2");   // no tiles: nothing to re-fit
    Notify (APINotifyElement_EndEvents, "R2");
    ASSERT_TRUE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    ASSERT_FALSE (roofs.IsEmpty ());
    for (const myRoof_T& plane : roofs)
        EXPECT_EQ (plane.roofGuid, Guid ("R3"));
    // F, a review object no open review owns, went before the review of R3.
    EXPECT_EQ (host::Project ().FindByFileId ("F"), nullptr);
    ASSERT_EQ (host::Reports ().Entries ().size (), 2u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, Resource (MessagesStrListId, 23));
    EXPECT_EQ (host::Reports ().Entries ()[1].text, Resource (MessagesStrListId, 20));
}

// While a review is open, edited roofs wait and the report window says so once per
// review, in the series that left the first roof out or in a later one.
TEST_F (ElementEvents, RoofsEditedWhileAReviewIsOpenAreToldOncePerReview)
{
    const std::string leftOut = Resource (MessagesStrListId, 20);
    auto told = [&leftOut] () {
        size_t n = 0;
        for (const host::Report& r : host::Reports ().Entries ())
            n += r.text == leftOut ? 1 : 0;
        return n;
    };
    auto edit = [] (const char* roof) {
        Notify (APINotifyElement_BeginEvents, roof);
        Notify (APINotifyElement_Edit, roof);
        Notify (APINotifyElement_EndEvents, roof);
    };
    edit ("R3");   // one tile object for two planes: to review
    ASSERT_TRUE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    EXPECT_EQ (told (), 0u);
    const API_Element t1 = Object (Guid ("T1"));
    edit ("R1");
    edit ("R1");
    EXPECT_EQ (told (), 1u);
    EXPECT_EQ (Object (Guid ("T1")).header.modiStamp, t1.header.modiStamp);

    const short dialId = host::Dialogs ().FindPaletteByRes (EdgeReviewPaletteId)->dialId;
    EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, -1), -1);
    ASSERT_FALSE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    edit ("R3");
    ASSERT_TRUE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    edit ("R1");
    EXPECT_EQ (told (), 2u);
}

// A roof whose settings cannot be read for its re-fit keeps its tiles where they were and
// is named by a line of its own (no review is open); the roof after it is re-fitted.
TEST_F (ElementEvents, ARoofWhoseSettingsCannotBeReadGetsItsOwnLine)
{
    static int storyReads;
    storyReads = 0;
    patch.Table ().ACAPI_ProjectSetting_GetStorySettings = [] (API_StoryInfo* info, UInt32 flags) -> GSErrCode {
        return ++storyReads == 1 ? APIERR_GENERAL : host::GetFunctionTable ().ACAPI_ProjectSetting_GetStorySettings (info, flags);
    };
    patch.Apply ();
    const API_Element t1 = Object (Guid ("T1"));
    Notify (APINotifyElement_BeginEvents, "R1");
    Notify (APINotifyElement_Edit, "R1");
    Notify (APINotifyElement_Edit, "R3");
    Notify (APINotifyElement_EndEvents, "R3");
    EXPECT_EQ (Object (Guid ("T1")).header.modiStamp, t1.header.modiStamp);
    ASSERT_TRUE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    for (const myRoof_T& plane : roofs)
        EXPECT_EQ (plane.roofGuid, Guid ("R3"));
    std::string told = Resource (MessagesStrListId, 43);
    told.replace (told.find ("%s"), 2, APIGuidToString (Guid ("R1")).ToUTF8 ());
    // F, a review object no open review owns, went before the review of R3.
    ASSERT_EQ (host::Reports ().Entries ().size (), 2u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, told);
    EXPECT_EQ (host::Reports ().Entries ()[1].text, Resource (MessagesStrListId, 23));
}

TEST_F (ElementEvents, ARoofDeletedInTheSeriesIsNotRefitted)
{
    const API_Guid t1 = Guid ("T1");
    Notify (APINotifyElement_BeginEvents, "R1");
    Notify (APINotifyElement_Edit, "R1");
    Notify (APINotifyElement_Delete, "R1");
    Notify (APINotifyElement_EndEvents, "R1");
    EXPECT_FALSE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    EXPECT_FALSE (Exists (t1));
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

// Edits the add-on makes itself are not re-fitted, and the edit list is gone afterwards.
TEST_F (ElementEvents, NoRefitInsideTheAddOnsOwnWorkNorFromASecondEnd)
{
    Notify (APINotifyElement_BeginEvents, "R1");
    Notify (APINotifyElement_Edit, "R1");
    {
        RefitBlocker own;
        Notify (APINotifyElement_EndEvents, "R1");
    }
    EXPECT_FALSE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
    Notify (APINotifyElement_EndEvents, "R1");
    EXPECT_FALSE (DGIsModelessDialogVisible (EdgeReviewPaletteId));
}

} // namespace
