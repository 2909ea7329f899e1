// Element events of the user's operations and the selection handler's timing.
#include "HostDbFixture.hpp"

#include <sstream>
#include <vector>

#include "api/Notifier.hpp"
#include "session/SessionPlayer.hpp"
#include "session/UserOperations.hpp"

namespace hostdb {

namespace {

// Checks which element events and selection changes reach the registered handlers, and when. The
// handlers are plain functions, so they record into variables of this namespace, which the fixture
// clears before a test body runs. A test attaches observers to elements, performs an operation
// through the host or an ACAPI call, and compares the recorded list with the expected one.
// ElementHandler also looks the element up in the project as the event arrives, which shows
// whether an event came before or after a deletion. The whileHearing hook lets a test act from
// inside the handler.
struct Heard {
    API_ElementDBEventID id;
    API_Guid guid;
    bool existed;       // whether the element was in the project when the event came
};
std::vector<Heard> heard;
std::vector<API_Neig> selections;
std::function<void (const API_NotifyElementType*)> whileHearing;

GSErrCode ElementHandler (const API_NotifyElementType* n)
{
    // The lookup is done before the hook below runs, so existed tells the state at the event's
    // arrival, not what the hook made of it.
    heard.push_back ({n->notifID, n->elemHead.guid, host::Project ().Find (n->elemHead.guid) != nullptr});
    if (whileHearing)
        whileHearing (n);
    return NoError;
}

GSErrCode SelectionHandler (const API_Neig* neig)
{
    // Stores a copy of the neig, so the tests can compare it after the handler has returned.
    selections.push_back (*neig);
    return NoError;
}

class HostDbEvents : public HostDb {
protected:
    void SetUp () override
    {
        HostDb::SetUp ();
        // Cleared after the base set-up, so that anything recorded while it ran does not count
        // towards a test's exact sizes.
        heard.clear ();
        selections.clear ();
        whileHearing = nullptr;
        // Installing the handler is not enough to hear of edits: a test must also attach an
        // observer to the elements it wants to hear. The selection handler is not installed here;
        // the tests that need it do so themselves.
        ASSERT_EQ (ACAPI_Element_InstallElementObserver (ElementHandler), NoError);
    }
    void TearDown () override
    {
        // Dropped before the base tears down, so an event sent during that cannot run a test's
        // lambda.
        whileHearing = nullptr;
        HostDb::TearDown ();
    }
    static void Observe (const char* id) { ASSERT_EQ (ACAPI_Element_AttachObserver (G (id)), NoError); }
};

} // namespace

TEST_F (HostDbEvents, AMoveSendsBeginThenOneEventPerObservedElementThenEnd)
{
    Observe ("R1");
    Observe ("S1");
    std::string error;
    ASSERT_TRUE (host::MoveRoof (G ("R1"), 1.0, 2.0, 0.0, error)) << error;
    ASSERT_EQ (heard.size (), 4u);
    const API_ElementDBEventID ids[] = {APINotifyElement_BeginEvents, APINotifyElement_Edit, APINotifyElement_Edit, APINotifyElement_EndEvents};
    // The begin and end events carry the guid of the roof that was moved. S1 gets an edit of its
    // own although the call names just R1.
    const char* who[] = {"R1", "R1", "S1", "R1"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ (heard[i].id, ids[i]) << i;
        EXPECT_TRUE (heard[i].guid == G (who[i])) << i;
    }
    EXPECT_EQ (host::Project ().FindByFileId ("R1")->roof.outline.contours[0][0], (host::Point2 {1.0, 2.0}));
    EXPECT_EQ (host::Project ().FindByFileId ("S1")->skylight.anchor, (host::Point2 {7.0, 5.0}));
    // The roof and its skylight change in one undo step, not one each.
    EXPECT_EQ (host::Project ().UndoCount (), 1u);
}

TEST_F (HostDbEvents, ElementsNobodyObservesSendNothing)
{
    std::string error;
    ASSERT_TRUE (host::MoveRoof (G ("R2"), 1.0, 0.0, 0.0, error)) << error;
    EXPECT_TRUE (heard.empty ());
    // A wall is refused with a message that names the element by its file id.
    ASSERT_FALSE (host::MoveRoof (G ("W1"), 1.0, 0.0, 0.0, error));
    EXPECT_EQ (error, "element 'W1' is not a roof");
}

TEST_F (HostDbEvents, ADeletionIsHeardWhileTheElementsStillExist)
{
    Observe ("R1");
    Observe ("S1");
    std::string error;
    ASSERT_TRUE (host::DeleteRoof (G ("R1"), error)) << error;
    // Begin, one deletion for the roof, one for its skylight, end. The size is asserted first
    // because the lines below index into the list.
    ASSERT_EQ (heard.size (), 4u);
    EXPECT_EQ (heard[1].id, APINotifyElement_Delete);
    EXPECT_TRUE (heard[1].existed);
    EXPECT_EQ (heard[2].id, APINotifyElement_Delete);
    EXPECT_TRUE (heard[2].existed);
    EXPECT_EQ (heard[3].id, APINotifyElement_EndEvents);
    // The end event still carries a guid, but by then the element is gone, so the handler's lookup
    // finds nothing. A handler that needs the element's data has to read it at the delete event.
    EXPECT_FALSE (heard[3].existed);
    EXPECT_FALSE (Exists ("R1"));
    EXPECT_FALSE (Exists ("S1"));
}

TEST_F (HostDbEvents, DeletedElementsAreHeardWhileTheyStillExistAndGoInOneStep)
{
    Observe ("O1");
    Observe ("O2");
    const API_Guid o1 = G ("O1"), o2 = G ("O2");
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE (host::PlaySessionText (R"({"steps": [{"do": "deleteElements", "elements": ["O2"]}]})", "s.json", out, error))
        << error;
    // O2 brings its group: both are heard, each while it is still there.
    ASSERT_EQ (heard.size (), 4u);
    EXPECT_EQ (heard[0].id, APINotifyElement_BeginEvents);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ (heard[i].id, APINotifyElement_Delete) << i;
        EXPECT_TRUE (heard[i].existed) << i;
    }
    // The order of the two group members is left open; it is enough that both are heard between
    // begin and end.
    EXPECT_TRUE ((heard[1].guid == o1 && heard[2].guid == o2) || (heard[1].guid == o2 && heard[2].guid == o1));
    EXPECT_EQ (heard[3].id, APINotifyElement_EndEvents);
    EXPECT_FALSE (heard[3].existed);
    EXPECT_FALSE (Exists ("O1"));
    EXPECT_FALSE (Exists ("O2"));
    // Both deletions share one step, so the single undo played next brings back the two objects
    // together.
    EXPECT_EQ (host::Project ().UndoCount (), 1u);
    ASSERT_TRUE (host::PlaySessionText (R"({"steps": [{"do": "undo"}]})", "s.json", out, error)) << error;
    EXPECT_TRUE (Exists ("O1"));
    EXPECT_TRUE (Exists ("O2"));
}

// The handler changes the project without an undo step of its own: its changes join
// the user's step and go with it on undo.
TEST_F (HostDbEvents, AHandlerMayChangeTheProjectAndItsChangesJoinTheUsersStep)
{
    Observe ("R1");
    std::string before = Text ();
    whileHearing = [] (const API_NotifyElementType* n) {
        // Acts at the end event alone, which comes once per operation; deleting W1 at the other
        // events too would repeat the call on an element already gone.
        if (n->notifID == APINotifyElement_EndEvents) {
            EXPECT_EQ (ACAPI_Element_Delete ({G ("W1")}), NoError);
        }
    };
    std::string error;
    ASSERT_TRUE (host::MoveRoof (G ("R1"), 1.0, 0.0, 0.0, error)) << error;
    EXPECT_FALSE (Exists ("W1"));
    ASSERT_TRUE (host::UndoStep (error)) << error;
    // Comparing the whole project text proves that one undo reverted both the roof's move and the
    // wall's deletion.
    EXPECT_EQ (Text (), before);
}

TEST_F (HostDbEvents, ANewSkylightGoesToTheHandlerOfItsToolAndTheRoofHearsAnEdit)
{
    Observe ("R1");
    API_ToolBoxItem tool {};
    tool.type = API_ElemType (API_SkylightID);
    // New elements have no guid to observe beforehand, so they are caught by tool type. R1 is
    // observed by guid in the usual way and hears its edit through the same handler.
    ASSERT_EQ (ACAPI_Element_CatchNewElement (&tool, ElementHandler), NoError);
    host::ProjectElement skylight = host::Project ().DefaultOf (API_SkylightID);
    skylight.skylight.owner = G ("R1");
    skylight.skylight.anchor = {4.0, 4.0};
    std::string error;
    ASSERT_TRUE (host::PlaceSkylight (skylight, error)) << error;
    // Expected order: begin, new skylight, edit of the owning roof, end. Begin and end frame the
    // operation, and the end event carries the skylight's guid, not the roof's.
    ASSERT_EQ (heard.size (), 4u);
    EXPECT_EQ (heard[0].id, APINotifyElement_BeginEvents);
    EXPECT_EQ (heard[1].id, APINotifyElement_New);
    EXPECT_TRUE (heard[1].guid == skylight.guid);
    EXPECT_EQ (heard[2].id, APINotifyElement_Edit);
    EXPECT_TRUE (heard[2].guid == G ("R1"));
    EXPECT_EQ (heard[3].id, APINotifyElement_EndEvents);
    EXPECT_TRUE (heard[3].guid == skylight.guid);
}

TEST_F (HostDbEvents, TheAddOnsOwnChangesSendNoElementEvents)
{
    Observe ("R1");
    API_Element roof = Read ("R1");
    roof.roof.shellBase.thickness = 0.4;
    // R1 is observed, so the empty list at the end shows that changes made through the API are
    // left out, not that nobody listened.
    ASSERT_EQ (Command ([&] { return ACAPI_Element_Change (&roof, nullptr, nullptr, 0, true); }), NoError);
    ASSERT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("R1")}); }), NoError);
    EXPECT_TRUE (heard.empty ());
}

TEST_F (HostDbEvents, LockedRoofsCannotBeEditedByTheUser)
{
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("R1")}, APITool_Lock, nullptr); }), NoError);
    std::string error;
    EXPECT_FALSE (host::MoveRoof (G ("R1"), 1.0, 0.0, 0.0, error));
    EXPECT_EQ (error, "element 'R1' is locked");
    // Deletion is refused by the lock as well as the move.
    EXPECT_FALSE (host::DeleteRoof (G ("R1"), error));
}

TEST_F (HostDbEvents, TheSelectionHandlerRunsOnceTheAddOnCallHasReturned)
{
    ASSERT_EQ (ACAPI_Notification_CatchSelectionChange (SelectionHandler), NoError);
    {
        // Stands for an add-on call in progress; the end of this block is the moment the waiting
        // selection change is told.
        host::AddOnCall call;
        API_Neig roof (G ("R1"));
        roof.neigID = APINeig_Roof;
        API_Neig wall (G ("W1"));
        wall.neigID = APINeig_Wall;
        ASSERT_EQ (ACAPI_Selection_Select ({roof}, true), NoError);
        ASSERT_EQ (ACAPI_Selection_Select ({wall}, true), NoError);
        EXPECT_TRUE (selections.empty ());
    }
    // Two selections within one call give one notification, and it carries the neig of the element
    // selected last, the wall.
    ASSERT_EQ (selections.size (), 1u);
    EXPECT_TRUE (selections[0].guid == G ("W1"));
    EXPECT_EQ (selections[0].neigID, APINeig_Wall);

    // Outside any add-on call the change is told at once; an empty selection has no neig.
    ASSERT_EQ (ACAPI_Selection_DeselectAll (), NoError);
    ASSERT_EQ (selections.size (), 2u);
    EXPECT_EQ (selections[1].neigID, APINeig_None);
    // No change, no call.
    ASSERT_EQ (ACAPI_Selection_DeselectAll (), NoError);
    EXPECT_EQ (selections.size (), 2u);
}

// A project opens with the selection its file stores: the handler hears it once, as a
// change of the selection. After a project with a selection, one without is heard too (the
// selection went); none before and none after tells nothing.
TEST_F (HostDbEvents, OpeningAProjectTellsTheSelectionItOpensWithOnce)
{
    ASSERT_EQ (ACAPI_Notification_CatchSelectionChange (SelectionHandler), NoError);
    // The rows depend on their order, since each project replaces the one before it. The first
    // "[]" follows a project without a selection and tells nothing; the last "[]" follows R1 and
    // W1, so their loss is told with APINeig_None.
    const struct {
        const char* selection;
        bool heard;
        const char* last;       // the element the handler hears of, or none
    } opened[] = {
        {"[]", false, nullptr},
        {R"(["R1", "W1"])", true, "W1"},
        {R"(["R1", "W1"])", true, "W1"},    // the same file again: another project opened
        {"[]", true, nullptr},
    };
    for (const auto& c : opened) {
        // Cleared before the load, so the size checked below counts the calls of this one opening.
        selections.clear ();
        std::string text = SmallProject;
        // Inserts before the last closing brace, which makes "selection" the final member of the
        // project's outermost object.
        text.insert (text.rfind ('}'), std::string (R"(, "selection": )") + c.selection);
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (text, error)) << error;
        ASSERT_EQ (selections.size (), c.heard ? 1u : 0u) << c.selection;
        if (!c.heard)
            continue;
        if (c.last == nullptr) {
            EXPECT_EQ (selections[0].neigID, APINeig_None) << c.selection;
        } else {
            EXPECT_TRUE (selections[0].guid == G (c.last)) << c.selection;
            EXPECT_EQ (selections[0].neigID, APINeig_Wall) << c.selection;
        }
    }
}

} // namespace hostdb
