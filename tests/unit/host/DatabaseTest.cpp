// The host's database as the add-on meets it: undo steps, the write scope, links,
// groups and their suspension, the selection, filters and stories.
#include "HostDbFixture.hpp"

#include <stdexcept>

#include "api/Notifier.hpp"
#include "session/UserOperations.hpp"

namespace hostdb {

namespace {

// Builds a hotspot ready to be created but does not create it. Callers that pass the result to
// ACAPI_Element_Create need an open undo step for that.
API_Element NewHotspot (double x)
{
    API_Element element;
    // Zeroing comes first, and the type must be set before the defaults are asked for, since the
    // header's type tells the host whose defaults to fill in. The position is written last so the
    // defaults cannot overwrite it.
    std::memset (&element, 0, sizeof (element));
    element.header.type = API_ElemType (API_HotspotID);
    EXPECT_EQ (ACAPI_Element_GetDefaults (&element, nullptr), NoError);
    element.hotspot.pos = {x, 1.0};
    return element;
}

} // namespace

// ---------------------------------------------------------------- undo steps

TEST_F (HostDb, AFailingCommandLeavesNoTraceOfAnyKindOfChange)
{
    // Text () gives the project as one string, so a single comparison at the end covers elements,
    // links and groups together.
    std::string before = Text ();
    GSErrCode err = Command ([&] () -> GSErrCode {
        API_Element spot = NewHotspot (5.0);
        EXPECT_EQ (ACAPI_Element_Create (&spot, nullptr), NoError);
        API_Element roof = Read ("R1");
        API_Element mask;
        // The mask is cleared and then only the thickness is set, so the change carries that one
        // field and not the rest of the roof read above.
        ACAPI_ELEMENT_MASK_CLEAR (mask);
        roof.roof.shellBase.thickness = 0.5;
        ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, shellBase.thickness);
        EXPECT_EQ (ACAPI_Element_Change (&roof, &mask, nullptr, 0, true), NoError);
        EXPECT_EQ (ACAPI_ElementLink_Link (G ("R2"), G ("O2"), 2), NoError);
        EXPECT_EQ (ACAPI_Grouping_Tool ({G ("R2"), G ("W1")}, APITool_Group, nullptr), NoError);
        // W1 was grouped with R2 one line earlier, so with groups active this delete takes R2 as
        // well, and with it the new link from R2 to O2. The rollback therefore has to restore
        // things that depend on each other.
        EXPECT_EQ (ACAPI_Element_Delete ({G ("W1")}), NoError);
        // Every call above succeeded; this return value alone makes the command fail and triggers
        // the rollback.
        return APIERR_CANCEL;
    });
    EXPECT_EQ (err, APIERR_CANCEL);
    EXPECT_EQ (Text (), before);
    EXPECT_EQ (host::Project ().UndoCount (), 0u);
}

// An exception has to end the step just as an error code does. The delete has already succeeded
// when the throw comes, so equal text proves that it was rolled back, and EXPECT_THROW proves that
// the exception was not swallowed.
TEST_F (HostDb, ACommandThatThrowsIsRolledBackAndTheExceptionGoesOn)
{
    std::string before = Text ();
    EXPECT_THROW (Command ([&] () -> GSErrCode {
                      EXPECT_EQ (ACAPI_Element_Delete ({G ("R2")}), NoError);
                      throw std::runtime_error ("broken");
                  }),
                  std::runtime_error);
    EXPECT_EQ (Text (), before);
    // Calling an empty std::function throws std::bad_function_call, so this covers a command that
    // fails before any of its own code has run.
    EXPECT_THROW (Command (std::function<GSErrCode ()> ()), std::bad_function_call);
}

// Two elements are created in one command and must come and go together. The text before and after
// the command is compared with the text after undo and after redo.
TEST_F (HostDb, ASucceedingCommandIsOneStepThatUndoAndRedoTakeBackAndBringAgain)
{
    std::string before = Text ();
    API_Guid created = APINULLGuid;
    ASSERT_EQ (Command ([&] () -> GSErrCode {
                   API_Element a = NewHotspot (5.0), b = NewHotspot (6.0);
                   EXPECT_EQ (ACAPI_Element_Create (&a, nullptr), NoError);
                   EXPECT_EQ (ACAPI_Element_Create (&b, nullptr), NoError);
                   // The guid is read back from the header that ACAPI_Element_Create was given,
                   // because the host assigns it there. It is kept outside the lambda for the
                   // lookups after undo and redo.
                   created = b.header.guid;
                   return NoError;
               }),
               NoError);
    std::string after = Text ();
    // Two creations count as one step: steps are counted by command, not by change.
    EXPECT_EQ (host::Project ().UndoCount (), 1u);
    std::string error;
    ASSERT_TRUE (host::UndoStep (error)) << error;
    EXPECT_EQ (Text (), before);
    EXPECT_EQ (host::Project ().Find (created), nullptr);
    ASSERT_TRUE (host::RedoStep (error)) << error;
    EXPECT_EQ (Text (), after);
    // The element is found again under the guid it had before the undo, so guids kept by a caller
    // stay valid across undo and redo.
    EXPECT_NE (host::Project ().Find (created), nullptr);
    // The single step has just been redone, so a second redo must fail and say why in the error
    // string.
    EXPECT_FALSE (host::RedoStep (error));
    EXPECT_EQ (error, "there is nothing to redo");
}

// The inner command deletes R2 and fails, while the outer one creates a hotspot and succeeds. Only
// the inner delete may be taken back.
TEST_F (HostDb, AFailingInnerCommandRollsBackAloneInsideItsOuterOne)
{
    ASSERT_EQ (Command ([&] () -> GSErrCode {
                   API_Element a = NewHotspot (5.0);
                   EXPECT_EQ (ACAPI_Element_Create (&a, nullptr), NoError);
                   // The inner error is checked here and not passed on. If the outer lambda
                   // returned it, the outer step would be rolled back as well.
                   EXPECT_EQ (Command ([&] () -> GSErrCode {
                                  EXPECT_EQ (ACAPI_Element_Delete ({G ("R2")}), NoError);
                                  return APIERR_GENERAL;
                              }),
                              APIERR_GENERAL);
                   return NoError;
               }),
               NoError);
    EXPECT_TRUE (Exists ("R2"));
    // The hotspot was made before the inner command started, so it shows that the rollback stops
    // at the point where the inner command began.
    EXPECT_TRUE (Exists ("Hotspot4"));
    // One step, not two: the inner command adds none of its own.
    EXPECT_EQ (host::Project ().UndoCount (), 1u);
}

// Every database change outside an undo step is refused and changes nothing.
TEST_F (HostDb, ChangesOutsideAnUndoStepAreRefused)
{
    std::string before = Text ();
    struct Case {
        const char* what;
        std::function<GSErrCode ()> call;
    };
    // Each case calls the interface directly, without Command. The unlink case names the existing
    // link from R1 to O1, so its refusal cannot come from a missing link.
    const Case cases[] = {
        {"create", [] { API_Element e = NewHotspot (1.0); return ACAPI_Element_Create (&e, nullptr); }},
        {"change", [] {
             API_Element e = Read ("R1");
             e.roof.shellBase.thickness = 0.7;
             return ACAPI_Element_Change (&e, nullptr, nullptr, 0, true);
         }},
        {"delete", [] { return ACAPI_Element_Delete ({G ("W1")}); }},
        {"link", [] { return ACAPI_ElementLink_Link (G ("R2"), G ("W1"), 1); }},
        {"unlink", [] { return ACAPI_ElementLink_Unlink (G ("R1"), G ("O1")); }},
        {"group", [] { return ACAPI_Grouping_Tool ({G ("R2"), G ("W1")}, APITool_Group, nullptr); }},
        {"lock", [] { return ACAPI_Grouping_Tool ({G ("R2")}, APITool_Lock, nullptr); }},
        {"user data", [] {
             API_Elem_Head head {};
             head.guid = G ("R2");
             API_UserData data {};
             return ACAPI_Element_SetUserData (&head, &data);
         }},
        {"attribute", [] {
             API_Attribute layer;
             std::memset (static_cast<void*> (&layer), 0, sizeof (layer));
             layer.header.typeID = API_LayerID;
             layer.header.index = API_AttributeIndex (3);
             // Reading needs no undo step, so this must succeed even here; only the modify call
             // below is to be refused.
             EXPECT_EQ (ACAPI_Attribute_Get (&layer), NoError);
             layer.header.flags = 0;
             return ACAPI_Attribute_Modify (&layer, nullptr);
         }},
        {"story", [] {
             API_StoryCmdType cmd {};
             cmd.action = APIStory_Create;
             cmd.elevation = 6.0;
             return ACAPI_ProjectSetting_ChangeStorySettings (&cmd);
         }},
    };
    // The calls run one after another on the same project, and the name of the case is printed
    // when one of them gives another code.
    for (const Case& c : cases)
        EXPECT_EQ (c.call (), APIERR_NEEDSUNDOSCOPE) << c.what;
    // Compared once after all the cases. A difference here says that some refused call still
    // changed the project, but not which one.
    EXPECT_EQ (Text (), before);
}

// ---------------------------------------------------------------- links

TEST_F (HostDb, LinksKeepTheirFlagsAndTheOrderTheyWereMade)
{
    // R1 already has a link to O1 in the fixture's project, so the new one to O2 must come second
    // in the list read below.
    ASSERT_EQ (Command ([] { return ACAPI_ElementLink_Link (G ("R1"), G ("O2"), 2); }), NoError);
    GS::Array<API_Guid> linked;
    ASSERT_EQ (ACAPI_ElementLink_GetLinks (G ("R1"), &linked), NoError);
    ASSERT_EQ (linked.GetSize (), 2u);
    EXPECT_TRUE (linked[0] == G ("O1"));
    EXPECT_TRUE (linked[1] == G ("O2"));
    GSFlags flags = 0;
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("R1"), G ("O2"), &flags), NoError);
    EXPECT_EQ (flags, 2u);
    // Links have a direction: making R1 to O2 does not make O2 to R1.
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("O2"), G ("R1"), &flags), APIERR_LINKNOTEXIST);
    // A pair can be linked once in each direction. Asking for flags 1 where the link has 2 is
    // refused as a duplicate and is no way to change the flags.
    EXPECT_EQ (Command ([] { return ACAPI_ElementLink_Link (G ("R1"), G ("O2"), 1); }), APIERR_LINKEXIST);
}

// Guards the pairing of links with their flags when the list shifts. R1 to O1 goes from its place
// before the new links, then undo puts it back and takes the new ones away, and each lookup must
// still give the flags of its own link.
TEST_F (HostDb, LinksAfterOneRemovedOrTakenBackKeepTheirOwnFlags)
{
    // Links made after the one removed move up in the project's list.
    ASSERT_EQ (Command ([] {
                   EXPECT_EQ (ACAPI_ElementLink_Link (G ("R1"), G ("O2"), 2), NoError);
                   EXPECT_EQ (ACAPI_ElementLink_Link (G ("R2"), G ("O2"), 3), NoError);
                   return ACAPI_ElementLink_Unlink (G ("R1"), G ("O1"));
               }),
               NoError);
    GSFlags flags = 0;
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("R1"), G ("O1"), &flags), APIERR_LINKNOTEXIST);
    // The project also holds the opposite link, O1 to R1, with flags 1. Unlinking one direction
    // must leave the other alone.
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("O1"), G ("R1"), &flags), NoError);
    EXPECT_EQ (flags, 1u);
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("R2"), G ("O2"), &flags), NoError);
    // Flags 3 belong to this link alone. A lookup that was one place off after the removal would
    // give another link's flags or none.
    EXPECT_EQ (flags, 3u);
    // One undo takes back the whole command, so both links made in it vanish and the removed one
    // returns.
    ASSERT_TRUE (host::Project ().Undo ());
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("R1"), G ("O1"), &flags), NoError);
    EXPECT_EQ (flags, 1u);
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("R2"), G ("O2"), &flags), APIERR_LINKNOTEXIST);
    // The restored link must also count when duplicates are looked for, not only when flags are
    // read.
    EXPECT_EQ (Command ([] { return ACAPI_ElementLink_Link (G ("R1"), G ("O1"), 1); }), APIERR_LINKEXIST);
}

TEST_F (HostDb, DeletingAnElementRemovesItsLinksBothWays)
{
    // Without suspension the delete would take the rest of the group, O2, along with O1.
    // Suspending groups keeps the test to one element.
    host::Project ().SuspendGroups (true);
    // The guid is taken while O1 still exists, so that the lookup after the delete can ask for a
    // link to an element that is gone.
    API_Guid o1 = G ("O1");
    ASSERT_EQ (Command ([&] { return ACAPI_Element_Delete ({o1}); }), NoError);
    GS::Array<API_Guid> linked;
    ASSERT_EQ (ACAPI_ElementLink_GetLinks (G ("R1"), &linked), NoError);
    EXPECT_TRUE (linked.IsEmpty ());
    GSFlags flags = 0;
    EXPECT_EQ (ACAPI_ElementLink_GetLinkFlags (G ("R1"), o1, &flags), APIERR_LINKNOTEXIST);
    // The whole list is empty, so the link from O1 to R1 has gone as well as the one from R1 to O1
    // that the calls above look for.
    EXPECT_TRUE (host::Project ().Links ().empty ());
}

// S1 has R1 as its owner and goes with it. O1 is merely linked to R1 and stays: deleting follows
// ownership and groups, not links.
TEST_F (HostDb, DeletingARoofTakesItsSkylights)
{
    ASSERT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("R1")}); }), NoError);
    EXPECT_FALSE (Exists ("S1"));
    EXPECT_TRUE (Exists ("O1"));
}

// ---------------------------------------------------------------- groups and suspension

TEST_F (HostDb, DeletingAGroupedElementTakesItsGroupUnlessGroupsAreSuspended)
{
    ASSERT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("O1")}); }), NoError);
    EXPECT_FALSE (Exists ("O2"));
    EXPECT_TRUE (host::Project ().Groups ().empty ());

    // The first half deleted both objects, so the project is set up afresh before the same delete
    // is tried with groups suspended.
    SetUp ();
    // Suspending groups is a setting and not a database change, so it works outside an undo step.
    ASSERT_EQ (ACAPI_Grouping_ChangeSuspendGroup (true), NoError);
    bool suspended = false;
    ASSERT_EQ (ACAPI_View_IsSuspendGroupOn (&suspended), NoError);
    EXPECT_TRUE (suspended);
    ASSERT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("O1")}); }), NoError);
    EXPECT_TRUE (Exists ("O2"));
    // A group of one is no group: it goes in the same undo step, and undo brings it back.
    EXPECT_TRUE (host::Project ().Groups ().empty ());
    ASSERT_TRUE (host::Project ().Undo ());
    EXPECT_TRUE (Exists ("O1"));
    ASSERT_EQ (host::Project ().Groups ().size (), 1u);
    // Undo must bring back the members in their old order, not just the same set.
    EXPECT_EQ (host::Project ().Groups ()[0].members, (std::vector<API_Guid> {G ("O1"), G ("O2")}));
}

TEST_F (HostDb, AGroupLeftWithOneMemberGivesItsPlaceToThatMember)
{
    // G1 (O1, O2) inside a new group with W1 and R2, then O1 goes with groups suspended.
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("O1"), G ("W1"), G ("R2")}, APITool_Group, nullptr); }),
               NoError);
    API_Guid outer = APINULLGuid;
    ASSERT_EQ (ACAPI_Grouping_GetMainGroupGuid (G ("O1"), &outer), NoError);
    // With groups active, deleting O1 would take along the whole outer group, and no group with a
    // single member would be left to look at.
    ASSERT_EQ (ACAPI_Grouping_ChangeSuspendGroup (true), NoError);
    ASSERT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("O1")}); }), NoError);
    ASSERT_EQ (host::Project ().Groups ().size (), 1u);
    // The outer group held G1, W1 and R2. G1 is down to O2 and dissolves, and O2 takes the place
    // G1 had, at the front, instead of being added at the end.
    EXPECT_EQ (host::Project ().Groups ()[0].members, (std::vector<API_Guid> {G ("O2"), G ("W1"), G ("R2")}));

    // Down to one member, the outer group goes too and R2 stands alone.
    ASSERT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("O2"), G ("W1")}); }), NoError);
    EXPECT_TRUE (host::Project ().Groups ().empty ());
    // Started with the old outer group, so the null guid expected below can only have been written
    // by the call.
    API_Guid main = outer;
    ASSERT_EQ (ACAPI_Grouping_GetMainGroupGuid (G ("R2"), &main), NoError);
    EXPECT_TRUE (main == APINULLGuid);

    // Two undos for the two deletes. The second brings O1 back, and with it G1 as a member of the
    // outer group, which makes two groups again.
    ASSERT_TRUE (host::Project ().Undo ());
    ASSERT_TRUE (host::Project ().Undo ());
    ASSERT_EQ (host::Project ().Groups ().size (), 2u);
    ASSERT_EQ (ACAPI_Grouping_GetMainGroupGuid (G ("O1"), &main), NoError);
    // The outer group returns under its old guid; it is restored and not built anew.
    EXPECT_TRUE (main == outer);
}

// The same neig for O2 is selected twice. With groups active the selection holds O1 and O2, with
// groups suspended just O2. No undo step is needed, as selecting does not change the database.
TEST_F (HostDb, SelectingAGroupedElementSelectsItsGroupUnlessGroupsAreSuspended)
{
    API_Neig neig (G ("O2"));
    neig.neigID = APINeig_Symb;
    ASSERT_EQ (ACAPI_Selection_Select ({neig}, true), NoError);
    EXPECT_EQ (host::Project ().Selection ().size (), 2u);
    // Emptied so that the second count starts from nothing; otherwise the two elements of the
    // first selection would still be in it.
    ASSERT_EQ (ACAPI_Selection_DeselectAll (), NoError);
    ASSERT_EQ (ACAPI_Grouping_ChangeSuspendGroup (true), NoError);
    ASSERT_EQ (ACAPI_Selection_Select ({neig}, true), NoError);
    ASSERT_EQ (host::Project ().Selection ().size (), 1u);
    EXPECT_TRUE (host::Project ().Selection ()[0] == G ("O2"));
}

// O1 is already in G1, so grouping it with W1 puts G1 as a whole into a new group. GetGroup then
// gives the innermost group of an element and GetMainGroupGuid the outermost.
TEST_F (HostDb, GroupsNestAndTheToolsTakeTheSelectionWhenGivenNoElements)
{
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("O1"), G ("W1")}, APITool_Group, nullptr); }), NoError);
    API_Guid group = APINULLGuid, main = APINULLGuid;
    ASSERT_EQ (ACAPI_Grouping_GetGroup (G ("O1"), &group), NoError);
    EXPECT_EQ (host::Project ().FindGroup (group)->fileId, "G1");
    ASSERT_EQ (ACAPI_Grouping_GetMainGroupGuid (G ("O1"), &main), NoError);
    ASSERT_NE (host::Project ().FindGroup (main), nullptr);
    GS::Array<API_Guid> grouped;
    ASSERT_EQ (ACAPI_Grouping_GetGroupedElems (main, &grouped), NoError);
    // The nested group is resolved down to its elements: O1 and O2 from G1, and W1.
    EXPECT_EQ (grouped.GetSize (), 3u);

    // An empty element list makes the tool use the selection. W1 sits directly in the outer group,
    // so ungrouping dissolves that one level, and G1 becomes the main group of O1.
    host::Project ().SetSelection ({G ("W1")});
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({}, APITool_Ungroup, nullptr); }), NoError);
    ASSERT_EQ (ACAPI_Grouping_GetMainGroupGuid (G ("O1"), &main), NoError);
    EXPECT_EQ (host::Project ().FindGroup (main)->fileId, "G1");
    ASSERT_EQ (ACAPI_Grouping_GetGroup (G ("W1"), &group), NoError);
    // An element without a group is no error: the call gives NoError and the null guid.
    EXPECT_TRUE (group == APINULLGuid);
}

TEST_F (HostDb, LockingAndDrawOrder)
{
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("R2")}, APITool_Lock, nullptr); }), NoError);
    EXPECT_TRUE (Read ("R2").header.locked);
    API_Element r2 = Read ("R2");
    r2.roof.shellBase.thickness = 1.0;
    // The copy was read after locking and then altered, so the change is valid in itself and is
    // refused because of the lock.
    EXPECT_EQ (Command ([&] { return ACAPI_Element_Change (&r2, nullptr, nullptr, 0, true); }), APIERR_NOTEDITABLE);
    // Unlocking has to work on a locked element, or a lock could never be taken off again.
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("R2")}, APITool_Unlock, nullptr); }), NoError);
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("W1")}, APITool_BringToFront, nullptr); }), NoError);
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("R1")}, APITool_SendToBack, nullptr); }), NoError);
    // Bringing to front gives W1 the index 1 and sending to back gives R1 -1.
    EXPECT_EQ (Read ("W1").header.drwIndex, 1);
    EXPECT_EQ (Read ("R1").header.drwIndex, -1);
    // A tool code the host does not know is an error, not a silent success.
    EXPECT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("R1")}, 0x41414141, nullptr); }), APIERR_BADPARS);
}

// As the real host: a call that would delete or change a locked element, or take one
// along as a member of a group, is refused whole.
TEST_F (HostDb, ALockedElementIsNeitherDeletedNorChanged)
{
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("O2")}, APITool_Lock, nullptr); }), NoError);
    const std::string before = Text ();
    struct Case {
        const char* what;
        std::function<GSErrCode ()> call;
    };
    // The lock is on O2 alone. The second case must leave W1 in place too, and the third names O1,
    // which is not locked itself but would take O2 along through their group.
    const Case cases[] = {
        {"delete it", [] { return ACAPI_Element_Delete ({G ("O2")}); }},
        {"delete it with another element", [] { return ACAPI_Element_Delete ({G ("W1"), G ("O2")}); }},
        {"delete a member of its group", [] { return ACAPI_Element_Delete ({G ("O1")}); }},
        {"change it", [] {
             API_Element e = Read ("O2");
             e.object.pos.x = 9.0;
             return ACAPI_Element_Change (&e, nullptr, nullptr, 0, true);
         }},
        {"change its memo", [] {
             API_ElementMemo memo;
             std::memset (static_cast<void*> (&memo), 0, sizeof memo);
             // Reading the memo of a locked element is allowed; only writing it back is refused.
             EXPECT_EQ (ACAPI_Element_GetMemo (G ("O2"), &memo, APIMemoMask_AddPars), NoError);
             const GSErrCode err = ACAPI_Element_ChangeMemo (G ("O2"), APIMemoMask_AddPars, &memo);
             // The memo's handles belong to the caller and are released before returning, whether
             // or not the change was accepted.
             ACAPI_DisposeElemMemoHdls (&memo);
             return err;
         }},
        {"change its parameters", [] {
             API_Element e = Read ("O2");
             API_Element mask;
             ACAPI_ELEMENT_MASK_CLEAR (mask);
             ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, pos);
             // The element is passed as it was read, so the position would not even move. The lock
             // is checked all the same.
             return ACAPI_Element_ChangeParameters ({G ("O2")}, &e, nullptr, &mask);
         }},
    };
    // Each call runs inside Command, so the refusal comes from the lock and not from a missing
    // undo step.
    for (const Case& c : cases)
        EXPECT_EQ (Command (c.call), APIERR_NOTEDITABLE) << c.what;
    EXPECT_EQ (Text (), before);

    // The counterpart to the cases above: once unlocked, the same delete goes through, which shows
    // that the lock was the only obstacle.
    ASSERT_EQ (Command ([] { return ACAPI_Grouping_Tool ({G ("O2")}, APITool_Unlock, nullptr); }), NoError);
    EXPECT_EQ (Command ([] { return ACAPI_Element_Delete ({G ("O2")}); }), NoError);
}

// ---------------------------------------------------------------- selection and filters

TEST_F (HostDb, TheSelectionKeepsTheOrderOfSelecting)
{
    // The order is chosen so that the two roofs do not follow their numbering, and a list sorted
    // by name would fail.
    host::Project ().SetSelection ({G ("W1"), G ("R2"), G ("R1")});
    API_SelectionInfo info;
    GS::Array<API_Neig> neigs;
    ASSERT_EQ (ACAPI_Selection_Get (&info, &neigs, true, true, 0), NoError);
    EXPECT_EQ (info.typeID, API_SelElems);
    ASSERT_EQ (neigs.GetSize (), 3u);
    const char* order[] = {"W1", "R2", "R1"};
    // The neig kind follows the type of the element: a wall gives APINeig_Wall and a roof
    // APINeig_Roof.
    const API_NeigID kinds[] = {APINeig_Wall, APINeig_Roof, APINeig_Roof};
    for (UInt32 i = 0; i < 3; ++i) {
        EXPECT_TRUE (neigs[i].guid == G (order[i])) << i;
        EXPECT_EQ (neigs[i].neigID, kinds[i]) << i;
    }
    // The marquee handle is allocated even for a plain selection of elements, and the caller has
    // to free it.
    ASSERT_NE (info.marquee_coords, nullptr);
    GSHandle marquee = reinterpret_cast<GSHandle> (info.marquee_coords);
    BMKillHandle (&marquee);
}

// The counts in the info and the list of neigs follow different rules: sel_nElem counts all three
// elements, sel_nElemEdit just the editable R1, and the list depends on the flag passed.
TEST_F (HostDb, OnlyEditableLeavesLockedElementsOut)
{
    host::Project ().SetSelection ({G ("L1"), G ("R1"), G ("K1")});
    API_SelectionInfo info;
    GS::Array<API_Neig> neigs;
    ASSERT_EQ (ACAPI_Selection_Get (&info, &neigs, true, true, 0), NoError);
    EXPECT_EQ (info.sel_nElem, 3);
    EXPECT_EQ (info.sel_nElemEdit, 1);
    ASSERT_EQ (neigs.GetSize (), 1u);
    EXPECT_TRUE (neigs[0].guid == G ("R1"));
    // Freed before the next read, which reuses info and would overwrite the pointer.
    GSHandle marquee = reinterpret_cast<GSHandle> (info.marquee_coords);
    BMKillHandle (&marquee);

    ASSERT_EQ (ACAPI_Selection_Get (&info, &neigs, false, true, 0), NoError);
    // Three and not four: a read replaces what the list held from the read before.
    EXPECT_EQ (neigs.GetSize (), 3u);
    marquee = reinterpret_cast<GSHandle> (info.marquee_coords);
    BMKillHandle (&marquee);
}

// A failed read empties the caller's list: nothing of an earlier read stays in it.
TEST_F (HostDb, AReadOfNothingGivesNoSelectionAndAnEmptyList)
{
    GS::Array<API_Neig> neigs;
    // A leftover entry, put in to show that the failing read clears it.
    neigs.Push (API_Neig (G ("R1")));
    API_SelectionInfo info;
    EXPECT_EQ (ACAPI_Selection_Get (&info, &neigs, true, true, 0), APIERR_NOSEL);
    EXPECT_EQ (info.typeID, API_SelEmpty);
    EXPECT_TRUE (neigs.IsEmpty ());
    // No marquee handle is handed out when nothing is selected, so there is nothing to free.
    EXPECT_EQ (info.marquee_coords, nullptr);

    neigs.Push (API_Neig (G ("R1")));
    // Even with a null info, which is refused as a bad parameter, the list must be emptied.
    EXPECT_EQ (ACAPI_Selection_Get (nullptr, &neigs, true, true, 0), APIERR_BADPARS);
    EXPECT_TRUE (neigs.IsEmpty ());

    host::Project ().SetSelection ({G ("L1")});
    // L1 is selected but not editable, so asking for editable elements finds no selection, while
    // sel_nElem still counts it.
    EXPECT_EQ (ACAPI_Selection_Get (&info, &neigs, true, true, 0), APIERR_NOSEL);
    EXPECT_EQ (info.sel_nElem, 1);
}

TEST_F (HostDb, FiltersAndElementLists)
{
    struct Case {
        const char* id;
        API_ElemFilterFlags bits;
        bool passes;
    };
    // The conditions are independent: L1 passes the visible layer filter and still is not
    // editable, while H1 fails both.
    const Case cases[] = {
        {"R1", APIFilt_IsEditable, true},  {"L1", APIFilt_IsEditable, false}, {"H1", APIFilt_IsEditable, false},
        {"K1", APIFilt_IsEditable, false}, {"H1", APIFilt_OnVisLayer, false}, {"L1", APIFilt_OnVisLayer, true},
        {"R1", APIFilt_OnActFloor, true},  {"L1", APIFilt_In3D, false},       {"W1", APIFilt_In3D, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ (ACAPI_Element_Filter (G (c.id), c.bits, APIVarId_Generic, APINULLGuid), c.passes) << c.id << " " << c.bits;
    // A guid that belongs to no element fails even without any filter bits, where an existing
    // element would pass.
    EXPECT_FALSE (ACAPI_Element_Filter (APIGuidFromString ("01234567-0000-0000-0000-000000000000"), 0, APIVarId_Generic, APINULLGuid));
    // The last argument restricts the filter to elements of that owner: S1 belongs to R1 and not
    // to R2.
    EXPECT_TRUE (ACAPI_Element_Filter (G ("S1"), 0, APIVarId_Generic, G ("R1")));
    EXPECT_FALSE (ACAPI_Element_Filter (G ("S1"), 0, APIVarId_Generic, G ("R2")));

    GS::Array<API_Guid> roofs;
    ASSERT_EQ (ACAPI_Element_GetElemList (API_ElemType (API_RoofID), &roofs, APIFilt_IsEditable, APINULLGuid), NoError);
    ASSERT_EQ (roofs.GetSize (), 2u);
    EXPECT_TRUE (roofs[0] == G ("R1"));
    GS::Array<API_Guid> hotspots;
    ASSERT_EQ (ACAPI_Element_GetElemList (API_ElemType (API_HotspotID), &hotspots, APIFilt_IsEditable, APINULLGuid), NoError);
    // A list without matches is a success with an empty array, unlike an empty selection, which
    // gives an error.
    EXPECT_TRUE (hotspots.IsEmpty ());
}

// ---------------------------------------------------------------- stories

TEST_F (HostDb, StorySettingsComeInAHandleForTheCaller)
{
    API_StoryInfo info;
    ASSERT_EQ (ACAPI_ProjectSetting_GetStorySettings (&info, 0), NoError);
    EXPECT_EQ (info.firstStory, -1);
    EXPECT_EQ (info.lastStory, 1);
    EXPECT_EQ (info.actStory, 0);
    ASSERT_NE (info.data, nullptr);
    // One entry for each story from -1 to 1, which makes 1 - (-1) + 1 = 3.
    ASSERT_EQ (BMGetHandleSize (reinterpret_cast<GSHandle> (info.data)), static_cast<Int32> (3 * sizeof (API_StoryType)));
    // Entries are counted from the lowest story, so a story's place is its index minus firstStory:
    // story -1 is at 0 and story 1 at 1 - (-1) = 2.
    EXPECT_EQ ((*info.data)[0].index, -1);
    EXPECT_DOUBLE_EQ ((*info.data)[0].level, -2.8);
    EXPECT_DOUBLE_EQ ((*info.data)[2].level, 3.0);
    EXPECT_EQ (GS::UniString ((*info.data)[2].uName), "Attic");
    GSHandle data = reinterpret_cast<GSHandle> (info.data);
    // The handle belongs to the caller, who has to free it.
    BMKillHandle (&data);
}

// One command structure is reused, so each step sets the fields it needs and the others keep their
// earlier values.
TEST_F (HostDb, StoryCommands)
{
    API_StoryCmdType cmd {};
    cmd.action = APIStory_GoTo;
    cmd.index = 1;
    // Going to a story changes the view and not the database, so it works without Command, unlike
    // deleting or setting a height.
    ASSERT_EQ (ACAPI_ProjectSetting_ChangeStorySettings (&cmd), NoError);
    EXPECT_EQ (host::Project ().CurrentStory (), 1);
    // The stories run from -1 to 1, so 5 names none.
    cmd.index = 5;
    EXPECT_EQ (ACAPI_ProjectSetting_ChangeStorySettings (&cmd), APIERR_BADINDEX);
    cmd.action = APIStory_Delete;
    cmd.index = 0;
    // A story that is still referred to cannot be deleted. Being inside an undo step does not
    // help, so the refusal is about the references.
    EXPECT_EQ (Command ([&] { return ACAPI_ProjectSetting_ChangeStorySettings (&cmd); }), APIERR_REFERENCEEXIST);
    cmd.action = APIStory_SetHeight;
    cmd.index = 0;
    cmd.height = 2.5;
    ASSERT_EQ (Command ([&] { return ACAPI_ProjectSetting_ChangeStorySettings (&cmd); }), NoError);
    // The height of story 0 decides where the next one begins, so story 1 moves from 3.0 down to
    // 2.5.
    EXPECT_DOUBLE_EQ (host::Project ().FindStory (1)->level, 2.5);
}

// Reads the fixture's unit settings through the interface. The last call shows that a preference
// id the host does not serve gives APIERR_BADPARS.
TEST_F (HostDb, WorkingUnitsComeFromTheProject)
{
    API_WorkingUnitPrefs prefs;
    ASSERT_EQ (ACAPI_ProjectSetting_GetPreferences (&prefs, APIPrefs_WorkingUnitsID), NoError);
    EXPECT_EQ (prefs.lengthUnit, 0);
    EXPECT_EQ (prefs.lenDecimals, 3);
    EXPECT_EQ (prefs.roundInch, 16);
    EXPECT_EQ (ACAPI_ProjectSetting_GetPreferences (&prefs, 7), APIERR_BADPARS);
}

} // namespace hostdb
