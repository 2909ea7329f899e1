// The database's look-ups (by GUID, readable id, type, owner, link end, group member)
// agree with the elements, links and groups they index after every kind of change, undo
// and redo; and undo and redo bring back exactly the project they were taken from.
#include "HostDbFixture.hpp"

#include <functional>
#include <vector>

#include "api/Notifier.hpp"
#include "project/ElementStore.hpp"
#include "session/UserOperations.hpp"

namespace hostdb {

namespace {

const API_ElemTypeID Types[] = {API_WallID, API_RoofID, API_ObjectID, API_SkylightID, API_HotspotID};

// The order is kept, because the lists compared with it must match in order and not only in
// content.
std::vector<API_Guid> GuidsOf (const std::vector<const host::ProjectElement*>& elements)
{
    std::vector<API_Guid> guids;
    for (const host::ProjectElement* e : elements)
        guids.push_back (e->guid);
    return guids;
}

// The element list the add-on asks for.
std::vector<API_Guid> Listed (API_ElemTypeID type, const API_Guid& owner)
{
    GS::Array<API_Guid> list;
    // The type API_ZombieElemID stands for no particular type here, so the list is then narrowed
    // by the owner alone; with APINULLGuid as owner it is narrowed by type alone.
    EXPECT_EQ (ACAPI_Element_GetElemList (API_ElemType (type), &list, APIFilt_None, owner), NoError);
    return list.Std ();
}

// Every look-up, answered again by walking the whole project.
void ExpectLookUpsAgree ()
{
    // The expected answers are built from the plain lists of elements, links and groups, without
    // any look-up, so an index that was not kept up to date cannot agree with itself by mistake.
    const host::ProjectDb& db = host::Project ();
    for (const host::ProjectElement& e : db.Elements ()) {
        // Addresses are compared, not contents: a look-up must lead to the element held by the
        // project, so a pointer to a stale or copied one fails.
        EXPECT_EQ (db.Find (e.guid), &e) << e.fileId;
        EXPECT_EQ (db.FindByFileId (e.fileId), &e) << e.fileId;

        std::vector<const host::ProjectElement*> owned;
        std::vector<API_Guid> from, to;
        // Walking in project order also fixes the order expected of the answer, since the vectors
        // are compared entry by entry.
        for (const host::ProjectElement& other : db.Elements ())
            if (host::OwnerOf (other) == e.guid)
                owned.push_back (&other);
        for (const host::ElementLink& l : db.Links ()) {
            if (l.from == e.guid)
                from.push_back (l.to);
            if (l.to == e.guid)
                to.push_back (l.from);
        }
        EXPECT_EQ (db.ElementsOwnedBy (e.guid), owned) << e.fileId;
        EXPECT_EQ (Listed (API_ZombieElemID, e.guid), GuidsOf (owned)) << e.fileId;
        EXPECT_EQ (db.LinksFrom (e.guid), from) << e.fileId;
        EXPECT_EQ (db.LinksTo (e.guid), to) << e.fileId;

        // This stays null for an element in no group, and the look-up must then give null too.
        const host::Group* holding = nullptr;
        for (const host::Group& g : db.Groups ())
            for (const API_Guid& member : g.members)
                if (member == e.guid)
                    holding = &g;
        EXPECT_EQ (db.GroupOf (e.guid), holding) << e.fileId;
    }
    for (API_ElemTypeID type : Types) {
        std::vector<const host::ProjectElement*> ofType;
        for (const host::ProjectElement& e : db.Elements ())
            if (e.type == type)
                ofType.push_back (&e);
        EXPECT_EQ (db.ElementsOfType (type), ofType) << type;
        EXPECT_EQ (Listed (type, APINULLGuid), GuidsOf (ofType)) << type;
    }
    // Links are found by both ends in their direction, so a link from A to B and one from B to A
    // are separate entries. Comparing the flags catches an index that still holds a link since
    // removed and made again.
    for (const host::ElementLink& l : db.Links ()) {
        const host::ElementLink* found = db.FindLink (l.from, l.to);
        ASSERT_NE (found, nullptr);
        EXPECT_EQ (found->flags, l.flags);
    }
    for (const host::Group& g : db.Groups ()) {
        EXPECT_EQ (db.FindGroup (g.guid), &g);
        EXPECT_EQ (db.FindGroupByFileId (g.fileId), &g);
    }
}

API_Element NewObject (const API_Guid& owner)
{
    API_Element element;
    // The structure is cleared first, and the type is set before the defaults are asked for, since
    // it tells which defaults are wanted. Owner and position come afterwards, or the defaults
    // could overwrite them.
    std::memset (&element, 0, sizeof (element));
    element.header.type = API_ElemType (API_ObjectID);
    EXPECT_EQ (ACAPI_Element_GetDefaults (&element, nullptr), NoError);
    element.object.owner = owner;
    element.object.pos = {4.0, 4.0};
    return element;
}

// The function receives a look-up from readable id to GUID and calls it while the change runs, so
// ids are resolved against the project of that moment.
struct Change {
    const char* name;
    std::function<void (const std::function<API_Guid (const char*)>& g)> run;
};

} // namespace

TEST_F (HostDb, LookUpsAgreeWithTheProjectAfterEveryChangeUndoAndRedo)
{
    // The bodies return nothing because the ASSERT macros need a void function. A failed one
    // leaves only its own lambda, and is still recorded as a failure of the test.
    const Change changes[] = {
        {"an object owned by a roof, linked both ways and grouped",
         [] (const auto& g) {
             API_Element o = NewObject (g ("R2"));
             ASSERT_EQ (ACAPI_Element_Create (&o, nullptr), NoError);
             ASSERT_EQ (ACAPI_ElementLink_Link (g ("R2"), o.header.guid, 4), NoError);
             ASSERT_EQ (ACAPI_ElementLink_Link (o.header.guid, g ("R2"), 4), NoError);
             ASSERT_EQ (ACAPI_Grouping_Tool ({o.header.guid, g ("W1")}, APITool_Group, nullptr), NoError);
         }},
        {"a grouped object deleted with its group",
         [] (const auto& g) { ASSERT_EQ (ACAPI_Element_Delete ({g ("O2")}), NoError); }},
        {"a roof deleted with its skylight and links",
         [] (const auto& g) { ASSERT_EQ (ACAPI_Element_Delete ({g ("R1")}), NoError); }},
        {"a link undone and made again with other flags",
         [] (const auto& g) {
             // The pair of ends stays the same while the flags become 9, so an index that kept the
             // first link would be found out by its flags.
             ASSERT_EQ (ACAPI_ElementLink_Unlink (g ("R1"), g ("O1")), NoError);
             ASSERT_EQ (ACAPI_ElementLink_Link (g ("R1"), g ("O1"), 9), NoError);
         }},
        {"an object made and deleted, and another taking its readable id",
         [] (const auto& g) {
             API_Element first = NewObject (g ("R1"));
             ASSERT_EQ (ACAPI_Element_Create (&first, nullptr), NoError);
             // The id is copied out, because the element it belongs to is deleted on the next
             // line. The second object is to get the same readable id but another GUID, so both
             // look-ups must have forgotten the first object.
             const std::string id = host::Project ().Find (first.header.guid)->fileId;
             ASSERT_EQ (ACAPI_Element_Delete ({first.header.guid}), NoError);
             API_Element second = NewObject (g ("R1"));
             ASSERT_EQ (ACAPI_Element_Create (&second, nullptr), NoError);
             EXPECT_EQ (host::Project ().Find (second.header.guid)->fileId, id);
             EXPECT_FALSE (second.header.guid == first.header.guid);
         }},
        {"draw order to the front and to the back",
         [] (const auto& g) {
             ASSERT_EQ (ACAPI_Grouping_Tool ({g ("W1")}, APITool_BringToFront, nullptr), NoError);
             ASSERT_EQ (ACAPI_Grouping_Tool ({g ("R2")}, APITool_SendToBack, nullptr), NoError);
             EXPECT_EQ (host::Project ().Find (g ("W1"))->drawIndex, 1);
             EXPECT_EQ (host::Project ().Find (g ("R2"))->drawIndex, -1);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE (change.name);
        // The fixture is set up and torn down by hand around each change, so that each starts from
        // the fixture's project and not from what the last one left. The test framework runs its
        // own pair as well, so both must bear being repeated.
        SetUp ();
        const std::string before = Text ();
        ASSERT_EQ (Command ([&] () -> GSErrCode {
                       change.run ([] (const char* id) { return G (id); });
                       return NoError;
                   }),
                   NoError);
        ExpectLookUpsAgree ();
        const std::string after = Text ();
        // Without a difference, the undo and redo below would pass without proving anything.
        ASSERT_NE (after, before);
        std::string error;
        ASSERT_TRUE (host::UndoStep (error)) << error;
        EXPECT_EQ (Text (), before);
        ExpectLookUpsAgree ();
        ASSERT_TRUE (host::RedoStep (error)) << error;
        EXPECT_EQ (Text (), after);
        ExpectLookUpsAgree ();
        TearDown ();
    }
}

TEST_F (HostDb, StepsUndoneOneByOneBringBackEachProjectInTurn)
{
    // The first entry is the untouched project, and each of the four steps adds one, giving five
    // states.
    std::vector<std::string> states {Text ()};
    const char* doomed[] = {"W1", "O1", "R1", "R2"};
    for (const char* id : doomed) {
        ASSERT_EQ (Command ([&] () -> GSErrCode {
                       // Each step both makes and deletes an element, so undo has to reverse
                       // several changes within one step. In the last round the deleted R2 is also
                       // the owner of the objects just made.
                       API_Element o = NewObject (G ("R2"));
                       EXPECT_EQ (ACAPI_Element_Create (&o, nullptr), NoError);
                       return ACAPI_Element_Delete ({G (id)});
                   }),
                   NoError);
        states.push_back (Text ());
    }
    std::string error;
    // The index runs from 4 down to 1 and compares with the state before it, so the last undo must
    // reach the untouched project.
    for (size_t i = states.size () - 1; i > 0; --i) {
        ASSERT_TRUE (host::UndoStep (error)) << error;
        EXPECT_EQ (Text (), states[i - 1]) << i;
    }
    ExpectLookUpsAgree ();
    for (size_t i = 1; i < states.size (); ++i) {
        ASSERT_TRUE (host::RedoStep (error)) << error;
        EXPECT_EQ (Text (), states[i]) << i;
    }
    ExpectLookUpsAgree ();
}

// A change outside a step (in a notification) and an observation are taken back with the
// step before them, and a redo brings back the project as it was when that step was undone.
TEST_F (HostDb, UndoAndRedoBringBackTheWholeProjectTheyWereTakenFrom)
{
    const std::string before = Text ();
    ASSERT_EQ (Command ([&] () -> GSErrCode {
                   API_Element o = NewObject (G ("R1"));
                   return ACAPI_Element_Create (&o, nullptr);
               }),
               NoError);
    host::UserData data;
    data.present = true;
    data.version = 3;
    data.data = {'a', 'b'};
    // The calls that enter and leave a notification enclose the changes, which lets them be made
    // with no step open.
    auto outsideAStep = [&] (const char* id, const host::UserData& d) {
        host::Project ().EnterNotification ();
        EXPECT_EQ (host::Project ().SetUserData (G (id), d), host::DbError::None);
        EXPECT_EQ (host::Project ().SetObserved (G ("R2"), true), host::DbError::None);
        host::Project ().LeaveNotification ();
    };
    outsideAStep ("W1", data);
    const std::string changedOutside = Text ();
    std::string error;
    // One undo takes back the new object together with the user data and the observation that came
    // after its step.
    ASSERT_TRUE (host::UndoStep (error)) << error;
    EXPECT_EQ (Text (), before);

    // Version 4 is set after the undo and differs from the 3 recorded earlier. The redo is still
    // expected to be possible, and to give the project with version 3, so this later change must
    // neither block it nor remain.
    data.version = 4;
    outsideAStep ("W1", data);
    ASSERT_TRUE (host::RedoStep (error)) << error;
    EXPECT_EQ (Text (), changedOutside);
    ExpectLookUpsAgree ();
}

TEST_F (HostDb, DeletingLeavesTheRestOfTheSelectionInItsOrderAndTellsOnlyWhenItShrinks)
{
    // The handler is a plain function pointer and can capture nothing; a static variable is
    // reachable without a capture.
    static int told;
    host::Notifications ().SetSelectionHandler ([] (const API_Neig*) -> GSErrCode {
        ++told;
        return NoError;
    });
    host::Project ().SetSelection ({G ("W1"), G ("R2"), G ("O1")});
    // Counting starts after the selection is made, so a notice about making it is not counted.
    told = 0;
    // K1 is refused and S1 is deleted, but neither is selected. The selection stays the same, so
    // the handler must not be called for either.
    ASSERT_EQ (Command ([&] () -> GSErrCode { return ACAPI_Element_Delete ({G ("K1")}); }), APIERR_NOTEDITABLE);
    ASSERT_EQ (Command ([&] () -> GSErrCode { return ACAPI_Element_Delete ({G ("S1")}); }), NoError);
    EXPECT_EQ (told, 0);
    // The GUIDs are taken while both elements exist, since they are still needed after the
    // deletions.
    const API_Guid w1 = G ("W1"), r2 = G ("R2");
    ASSERT_EQ (Command ([&] () -> GSErrCode { return ACAPI_Element_Delete ({G ("R2")}); }), NoError);
    EXPECT_EQ (told, 1);
    EXPECT_EQ (host::Project ().Selection (), (std::vector<API_Guid> {w1, G ("O1")}));
    // Undo brings the element back, not its place in the selection; selecting it again works.
    std::string error;
    ASSERT_TRUE (host::UndoStep (error)) << error;
    EXPECT_EQ (host::Project ().Selection (), (std::vector<API_Guid> {w1, G ("O1")}));
    // R2 stood in the middle before its deletion; selected again, it goes to the end.
    host::Project ().AddToSelection ({r2});
    EXPECT_EQ (host::Project ().Selection (), (std::vector<API_Guid> {w1, G ("O1"), r2}));
    ASSERT_EQ (Command ([&] () -> GSErrCode { return ACAPI_Element_Delete ({w1}); }), NoError);
    EXPECT_EQ (host::Project ().Selection (), (std::vector<API_Guid> {G ("O1"), r2}));
}

} // namespace hostdb
