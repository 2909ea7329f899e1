// Confirming and closing the review: codes read back into the planes, review objects
// gone, one undo step, group suspension as it was.
#include "ReviewFixture.hpp"

namespace {

using namespace reviewtest;

// South's east verge (review 7) and the shared ridge (review 6).
const V VergeFrom = {10, 0, 3}, VergeTo = {10, 4, 7};
const V RidgeFrom = {10, 4, 7}, RidgeTo = {0, 4, 7};

void UseGable ()
{
    Use ({South ({11, 21, 41, 21, -1}, 1), North ({11, 21, 41, 21, -1}, 1)});
}

TEST_F (Review, UnchangedCodeLeavesTheEdgeChangedCodeTurnsBothDirections)
{
    UseGable ();
    ASSERT_TRUE (Place ());
    SetCode (VergeFrom, VergeTo, 7);   // as placed: left alone (7 would map back to 22)
    SetCode (RidgeTo, RidgeFrom, 2);   // named the other way round
    ASSERT_TRUE (Finalize ());
    EXPECT_TRUE (ReviewObjects ().empty ());
    EXPECT_EQ (roofs[0].status, (GS::Array<short> {11, 21, 31, 21, -1}));
    // North runs along the ridge the other way.
    EXPECT_EQ (roofs[1].status, (GS::Array<short> {11, 21, 31, 21, -1}));
}

// The review objects stand on the story active at placement: switching stories before
// confirming keeps every correction.
TEST_F (Review, StorySwitchKeepsCorrections)
{
    UseGable ();
    ASSERT_TRUE (Place ());
    host::Project ().GoToStory (0);
    SetCode (RidgeFrom, RidgeTo, 9);
    ASSERT_TRUE (Finalize ());
    EXPECT_EQ (roofs[0].status[2], 42);
    EXPECT_EQ (roofs[1].status[2], 42);
}

// A review object moved, lifted, turned or mirrored fails the whole confirmation: every
// review object goes, no tile is placed; one moved less than 0.01 is confirmed.
TEST_F (Review, MovedReviewObjectFailsTheConfirmation)
{
    struct Case {
        double dx, dz, angle;
        bool mirrored, confirmed;
    };
    const Case cases[] = {{0.02, 0, 0, false, false}, {0, 0.02, 0, false, false}, {0, 0, 0.5, false, false},
                          {0, 0, 0, true, false},     {0.009, 0, 0, false, true}, {0, 0, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE (std::to_string (c.dx) + " " + std::to_string (c.dz) + " " + std::to_string (c.angle));
        host::Reports ().Clear ();
        host::Dialogs ().Reset ();
        placedCodes.clear ();
        Use ({South ({11, 21, 41, 21, -1}, 1), North ({11, 21, 41, 21, -1}, 2)});
        ASSERT_TRUE (Place ());
        const API_Guid moved = Record (1).guid;
        MoveObject (moved, c.dx, 0, c.dz);
        if (c.angle != 0.0 || c.mirrored) {
            API_Element element = Object (moved);
            element.object.angle = c.angle;
            element.object.reflected = c.mirrored;
            API_Element mask;
            ACAPI_ELEMENT_MASK_CLEAR (mask);
            ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, angle);
            ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, reflected);
            ASSERT_EQ (InUndoStep ([&] () { return ACAPI_Element_Change (&element, &mask, nullptr, 0, true); }), NoError);
        }
        const short dialId = OpenPalette ();
        ASSERT_NE (dialId, 0);
        EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 1), 1);
        EXPECT_EQ (host::Dialogs ().FindPalette (dialId), nullptr);
        EXPECT_FALSE (dummy_veglegesites_folyamatban);
        EXPECT_TRUE (ReviewObjects ().empty ());
        EXPECT_EQ (placedCodes.size (), c.confirmed ? 2u : 0u);
        EXPECT_EQ (Shown ("a review object was moved"), !c.confirmed);
        // The run is over either way.
        EXPECT_EQ (dummies.count, 0);
        EXPECT_TRUE (roofs.IsEmpty ());
    }
}

// Fewer rows than "nEdge" in any of the arrays, or rows that are not six coordinates,
// fail the confirmation as a moved object does.
TEST_F (Review, FewerRowsThanEdgesFailTheConfirmation)
{
    enum class Cut { EdgeCount, Coords, Now, Placed, Columns };
    for (Cut cut : {Cut::EdgeCount, Cut::Coords, Cut::Now, Cut::Placed, Cut::Columns}) {
        SCOPED_TRACE (static_cast<int> (cut));
        UseGable ();
        ASSERT_TRUE (Place ());
        const API_Guid guid = Record (0).guid;
        ObjectPart::Memo memo;
        ASSERT_EQ (ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_AddPars), NoError);
        const int count = vemrox::MP::GetParamsCount (memo.memo.params);
        auto coords = ObjectPart::ReadNumberRows (memo.memo, "edgeCoords", count);
        GS::Array<int> six = {7, 7, 7, 7, 7, 7};
        bool set = true;
        switch (cut) {
            case Cut::EdgeCount: set = vemrox::MP::SetIntegerParam (memo.memo, "nEdge", count, 8); break;
            case Cut::Coords:
                coords.pop_back ();
                set = vemrox::MP::SetDoubleParamArray (memo.memo, "edgeCoords", count, coords);
                break;
            case Cut::Now: set = vemrox::MP::SetIntegerParamArray (memo.memo, "iEdgeStatus", count, six); break;
            case Cut::Placed: set = vemrox::MP::SetIntegerParamArray (memo.memo, "iApiStatus", count, six); break;
            case Cut::Columns:
                for (auto& row : coords)
                    row.pop_back ();
                set = vemrox::MP::SetDoubleParamArray (memo.memo, "edgeCoords", count, coords);
                break;
        }
        ASSERT_TRUE (set);
        ASSERT_EQ (InUndoStep ([&] () { return ACAPI_Element_ChangeMemo (guid, APIMemoMask_AddPars, &memo.memo); }), NoError);
        EXPECT_FALSE (Finalize ());
        ASSERT_TRUE (Delete ());
        FreeDummies ();
    }
}

// Without review records, objects that hold no review object are a review of nothing,
// confirmed; a review object left without its records is not; no object at all fails.
TEST_F (Review, ConfirmationWithoutReviewRecords)
{
    struct Case {
        const char* what;
        std::string project;
        bool placeReview, confirmed;
    };
    const std::string tile = placetest::TileObject ("T", placetest::GableNodes, placetest::GableStat, 5, R"("position": [0, 0])");
    const Case cases[] = {
        {"a tile object only", placetest::Project (tile), false, true},
        {"a review object without records", placetest::Project (tile), true, false},
        {"no object", placetest::Project (""), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        LoadProject (c.project);
        if (c.placeReview) {
            UseGable ();
            ASSERT_TRUE (Place ());
        }
        FreeDummies ();
        EXPECT_EQ (Finalize (), c.confirmed);
    }
}

// A review object copied or deleted leaves the records unmatched.
TEST_F (Review, CopiedOrDeletedReviewObjectFailsTheConfirmation)
{
    UseGable ();
    ASSERT_TRUE (Place ());
    ASSERT_EQ (InUndoStep ([&] () { return ACAPI_Element_Delete ({Record (0).guid}); }), NoError);
    EXPECT_FALSE (Finalize ());

    FreeDummies ();
    ASSERT_TRUE (Place ());
    API_Element copy = Object (Record (0).guid);
    ObjectPart::Memo memo;
    ASSERT_EQ (ACAPI_Element_GetMemo (Record (0).guid, &memo.memo, APIMemoMask_AddPars), NoError);
    ASSERT_EQ (InUndoStep ([&] () { return ACAPI_Element_Create (&copy, &memo.memo); }), NoError);
    EXPECT_FALSE (Finalize ());
}

TEST_F (Review, CloseBoxDiscardsTheReviewInOneUndoStep)
{
    Use ({South ({11, 21, 41, 21, -1}, 1), North ({11, 21, 41, 21, -1}, 2)});
    ASSERT_TRUE (Place ());
    ASSERT_EQ (ReviewObjects ().size (), 2u);
    ASSERT_NE (OpenPalette (), 0);
    const size_t steps = host::Project ().UndoCount ();
    std::string error;
    ASSERT_TRUE (Play (R"({"do": "closePalette"})", error)) << error;
    EXPECT_TRUE (ReviewObjects ().empty ());
    EXPECT_EQ (host::Project ().UndoCount (), steps + 1);
    EXPECT_TRUE (host::Dialogs ().Palettes ().empty ());
    EXPECT_FALSE (dummy_veglegesites_folyamatban);
    EXPECT_EQ (dummies.count, 0);
    EXPECT_TRUE (roofs.IsEmpty ());
    EXPECT_TRUE (placedCodes.empty ());
    ASSERT_TRUE (host::Project ().Undo ());
    EXPECT_EQ (ReviewObjects ().size (), 2u);
}

// A palette still open when the session ends is closed with item 0: the review is discarded.
TEST_F (Review, SessionEndClosesTheOpenPalette)
{
    UseGable ();
    ASSERT_TRUE (Place ());
    ASSERT_NE (OpenPalette (), 0);
    std::string error;
    ASSERT_TRUE (Play ("", error)) << error;
    EXPECT_TRUE (host::Dialogs ().Palettes ().empty ());
    EXPECT_TRUE (ReviewObjects ().empty ());
    EXPECT_FALSE (dummy_veglegesites_folyamatban);
}

bool suspendedWhilePlacing = false;
void NoteSuspension (const void*, GS::Array<myRoof_T>&, unsigned long)
{
    suspendedWhilePlacing = host::Project ().GroupsSuspended ();
}

TEST_F (Review, GroupSuspensionComesBackAsItWas)
{
    for (bool suspended : {false, true}) {
        UseGable ();
        ASSERT_TRUE (Place ());
        host::Project ().SuspendGroups (suspended);
        suspendedWhilePlacing = false;
        callback.placeOne = &NoteSuspension;
        const short dialId = OpenPalette ();
        EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 1), 1);
        EXPECT_TRUE (suspendedWhilePlacing);
        EXPECT_EQ (host::Project ().GroupsSuspended (), suspended);
    }
}

// Group suspension that cannot be switched on: reported, nothing done, the palette stays.
GSErrCode SuspendFails (bool)
{
    return APIERR_GENERAL;
}

TEST_F (Review, ConfirmationThatCannotSuspendGroupsKeepsThePaletteOpen)
{
    UseGable ();
    ASSERT_TRUE (Place ());
    host::Project ().SuspendGroups (false);
    const short dialId = OpenPalette ();
    {
        testhost::HostTablePatch failing;
        failing.Table ().ACAPI_Grouping_ChangeSuspendGroup = &SuspendFails;
        failing.Apply ();
        EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 1), 0);
    }
    EXPECT_TRUE (Shown ("Could not switch the suspension of groups."));
    EXPECT_NE (host::Dialogs ().FindPalette (dialId), nullptr);
    EXPECT_EQ (ReviewObjects ().size (), 1u);
    EXPECT_TRUE (dummy_veglegesites_folyamatban);
    // Confirming again works.
    EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 1), 1);
    EXPECT_TRUE (ReviewObjects ().empty ());
    EXPECT_EQ (placedCodes.size (), 2u);
}

} // namespace

namespace {

using namespace reviewtest;

API_Guid undeletable = APINULLGuid;
GSErrCode DeleteRefused (const GS::Array<API_Guid>& guids)
{
    if (guids.Contains (undeletable))
        return APIERR_GENERAL;
    return host::GetFunctionTable ().ACAPI_Element_Delete (guids);
}

void MakeTile (const void*, GS::Array<myRoof_T>& planes, unsigned long index)
{
    myRoof_T& plane = planes[static_cast<GS::UIndex> (index)];
    Roof_GDL tile;
    tile.pos = plane.origin;
    API_Guid guid = APINULLGuid;
    if (tile.CreateGDL (guid, false) == NoError)
        plane.tileGuid = guid;
}

// A re-fitted roof whose earlier tile object cannot be deleted: the confirmation is taken
// back whole and the review closed, so the roof keeps its one tiling.
TEST_F (Review, ConfirmationTakenBackWhenEarlierTilesCannotGo)
{
    using namespace placetest;
    LoadProject (placetest::Project (GableRoof ("RA", 0, 0, 3) + "," +
                                         TileObject ("OTA", GableNodes, GableStat, 5, R"("position": [0, 0], "level": 3.001)"),
                                     R"(, "links": [)" + BothWays ("RA", "OTA", 1) + "]"));
    host::Project ().GoToStory (1);
    Read ("RA");
    ASSERT_EQ (roofs.GetSize (), 2u);
    for (myRoof_T& plane : roofs) {
        plane.dummyGroup = 1;
        plane.selected = 1;
    }
    nDummyGroup = 1;
    ASSERT_TRUE (Place ());
    const size_t elements = host::Project ().Elements ().size ();
    callback.placeOne = &MakeTile;
    const short dialId = OpenPalette ();
    undeletable = Guid ("OTA");
    {
        testhost::HostTablePatch failing;
        failing.Table ().ACAPI_Element_Delete = &DeleteRefused;
        failing.Apply ();
        EXPECT_EQ (host::Dialogs ().ClickPalette (dialId, 1), 1);
    }
    EXPECT_TRUE (Shown ("The earlier tiles of a roof could not be removed"));
    EXPECT_TRUE (host::Dialogs ().Palettes ().empty ());
    EXPECT_TRUE (ReviewObjects ().empty ());
    EXPECT_TRUE (Exists (Guid ("OTA")));
    EXPECT_EQ (LinkKind (Guid ("RA"), Guid ("OTA")), 1u);
    // Only the review object went: no new tile object stayed.
    EXPECT_EQ (host::Project ().Elements ().size (), elements - 1);
    EXPECT_EQ (dummies.count, 0);
    EXPECT_TRUE (roofs.IsEmpty ());
}

} // namespace
