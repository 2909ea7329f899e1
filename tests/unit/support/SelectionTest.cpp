// The selection class: reading, filtering by type, the empty selection and failed reads.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostTablePatch.hpp"
#include "generic/Selection.hpp"

namespace {

using testhost::HostTablePatch;

// Turns text into the GUID constants below; they are built once at start-up and compared by value
// in the tests.
API_Guid Guid (const char* text) { return APIGuidFromString (text); }

const API_Guid Roof1 = Guid ("00000000-0000-0000-0000-0000000000A1");
const API_Guid Wall1 = Guid ("00000000-0000-0000-0000-0000000000B1");
const API_Guid Roof2 = Guid ("00000000-0000-0000-0000-0000000000A2");
const API_Guid Hot1  = Guid ("00000000-0000-0000-0000-0000000000C1");

API_Neig Neig (API_NeigID id, const API_Guid& guid)
{
    API_Neig neig (guid);
    neig.neigID = id;
    return neig;
}

// What the stand-in host selection answers.
struct SelectionAnswer {
    GSErrCode             code = NoError;
    std::vector<API_Neig> neigs;
    bool                  marquee = true;    // hands over a marquee handle the reader must free
    int                   reads = 0;
    bool                  onlyEditable = false;
    bool                  ignorePartial = false;
    Int32                 relativePos = -1;
} answer;

// Notes the arguments of the call, then fills the caller's array and info before it answers
// answer.code. The list is handed over even with an error code, which lets a test give a failed
// read together with part of a list.
GSErrCode FakeSelectionGet (API_SelectionInfo* info, GS::Array<API_Neig>* neigs, bool onlyEditable, bool ignorePartial, Int32 relativePos)
{
    ++answer.reads;
    answer.onlyEditable = onlyEditable;
    answer.ignorePartial = ignorePartial;
    answer.relativePos = relativePos;
    // Push adds to what the array already holds, so a reader that passes the same array twice
    // without clearing it ends up with both lists.
    for (const API_Neig& neig : answer.neigs)
        neigs->Push (neig);
    info->typeID = answer.neigs.empty () ? API_SelEmpty : API_SelElems;
    info->sel_nElem = static_cast<Int32> (answer.neigs.size ());
    if (answer.marquee)
        info->marquee_coords = reinterpret_cast<API_Coord**> (BMAllocateHandle (4 * sizeof (API_Coord), ALLOCATE_CLEAR, 0));
    return answer.code;
}

// Knows roofs and walls alone. Every other id, such as APINeig_Hot, is answered with APIERR_BADID,
// which the unknown type test builds on.
GSErrCode FakeNeigType (API_NeigID neigID, API_ElemType& type)
{
    switch (neigID) {
        case APINeig_Roof: type = API_ElemType (API_RoofID); return NoError;
        case APINeig_Wall: type = API_ElemType (API_WallID); return NoError;
        default:           return APIERR_BADID;
    }
}

struct UngroupCall {
    int                   calls = 0;
    API_ToolCmdID         cmd = 0;
    std::vector<API_Guid> guids;
} ungroup;

// Records the call and then refuses it. The ungroup test still expects both roofs back, so the
// tool's answer must not change the collected list.
GSErrCode FakeTool (const GS::Array<API_Guid>& guids, API_ToolCmdID cmd, void*)
{
    ++ungroup.calls;
    ungroup.cmd = cmd;
    ungroup.guids = guids.Std ();
    return APIERR_NOTEDITABLE;      // ignored by the reader
}

class SelectionRead : public ::testing::Test {
protected:
    // The answers are globals that outlive a test, so both are reset here before the fakes are put
    // into the table and applied. The three neigs stand in the order roof, wall, roof, so a roof
    // filter has to skip one in the middle.
    void SetUp () override
    {
        answer = SelectionAnswer {};
        answer.neigs = {Neig (APINeig_Roof, Roof1), Neig (APINeig_Wall, Wall1), Neig (APINeig_Roof, Roof2)};
        ungroup = UngroupCall {};
        patch.Table ().ACAPI_Selection_Get = &FakeSelectionGet;
        patch.Table ().ACAPI_Element_NeigIDToElemType = &FakeNeigType;
        patch.Table ().ACAPI_Grouping_Tool = &FakeTool;
        patch.Apply ();
    }
    HostTablePatch patch;
};

TEST_F (SelectionRead, ReadsEditableWholeElementsAndFreesTheMarquee)
{
    Selection selection;
    EXPECT_EQ (selection.GetError (), NoError);
    EXPECT_EQ (selection.GetSelection (), NoError);
    EXPECT_TRUE (answer.onlyEditable);
    EXPECT_TRUE (answer.ignorePartial);
    // The recorded position starts at -1 and both flags start as false, so these values can only
    // come from the reader's own call.
    EXPECT_EQ (answer.relativePos, 0);
    // The fake handed over a real handle; a null pointer here shows that the reader cleared it
    // after use.
    EXPECT_EQ (selection.GetSelectionInfo ().marquee_coords, nullptr);
    EXPECT_EQ (selection.GetNeigs ().GetSize (), 3u);
}

TEST_F (SelectionRead, FiltersByTypeInSelectionOrder)
{
    struct Case { const char* name; GS::Array<API_ElemTypeID> filter; std::vector<API_Guid> expected; };
    // The filter with both types names walls first, while the expected list starts with Roof1: the
    // order comes from the selection and not from the filter.
    const Case cases[] = {
        {"no filter",       {},                       {Roof1, Wall1, Roof2}},
        {"roofs",           {API_RoofID},             {Roof1, Roof2}},
        {"walls",           {API_WallID},             {Wall1}},
        {"roofs and walls", {API_WallID, API_RoofID}, {Roof1, Wall1, Roof2}},
        {"slabs",           {API_SlabID},             {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.name);
        Selection selection (c.filter);
        EXPECT_EQ (selection.GetSelectionGuids (false).Std (), c.expected);
        EXPECT_EQ (ungroup.calls, 0);
    }
    // A single type can be given without an array, and GetSelectionGuids can be called without the
    // ungroup argument.
    Selection oneType (API_RoofID);
    EXPECT_EQ (oneType.GetSelectionGuids ().Std (), (std::vector<API_Guid> {Roof1, Roof2}));
}

TEST_F (SelectionRead, UngroupsTheCollectedElements)
{
    Selection selection (API_RoofID);
    EXPECT_EQ (selection.GetSelectionGuids (true).Std (), (std::vector<API_Guid> {Roof1, Roof2}));
    // Both roofs go to the tool in one call, not in one call for each element.
    EXPECT_EQ (ungroup.calls, 1);
    EXPECT_EQ (ungroup.cmd, APITool_Ungroup);
    EXPECT_EQ (ungroup.guids, (std::vector<API_Guid> {Roof1, Roof2}));
}

TEST_F (SelectionRead, UnknownElementTypeGivesNothingAndUngroupsNothing)
{
    // The hotspot comes after two roofs that match the filter. The result is empty all the same,
    // so one element without a known type voids the whole list and nothing reaches the ungroup
    // tool.
    answer.neigs.push_back (Neig (APINeig_Hot, Hot1));
    Selection selection (API_RoofID);
    EXPECT_TRUE (selection.GetSelectionGuids (true).IsEmpty ());
    EXPECT_EQ (ungroup.calls, 0);

    Selection everything;       // without a filter no type is asked
    EXPECT_EQ (everything.GetSelectionGuids ().GetSize (), 4u);
}

TEST_F (SelectionRead, EmptySelectionThrowsWithTheErrorName)
{
    answer.neigs.clear ();
    answer.code = APIERR_NOSEL;
    Selection selection (API_RoofID);
    // The exception is caught by hand because its text is compared too, not just its type.
    try {
        selection.GetSelectionGuids (true);
        FAIL () << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_EQ (std::string (e.what ()), "APIERR_NOSEL - The selection was empty!");
    }
    // The error code stays readable after the exception.
    EXPECT_EQ (selection.GetError (), APIERR_NOSEL);
    EXPECT_EQ (ungroup.calls, 0);
}

TEST_F (SelectionRead, FailedReadLeavesNoStaleNeigs)
{
    Selection selection;
    // Three neigs must be there first, otherwise the empty list further down would prove nothing.
    ASSERT_EQ (selection.GetSelectionGuids ().GetSize (), 3u);

    // The host fails with something else than an empty selection and leaves part of a list.
    answer.code = APIERR_GENERAL;
    answer.neigs = {Neig (APINeig_Wall, Wall1)};
    EXPECT_EQ (selection.GetSelection (), APIERR_GENERAL);
    EXPECT_EQ (selection.GetError (), APIERR_GENERAL);
    EXPECT_TRUE (selection.GetNeigs ().IsEmpty ());
    // Only the empty selection is expected to throw here; after APIERR_GENERAL the caller gets an
    // empty list and has to look at GetError.
    EXPECT_TRUE (selection.GetSelectionGuids ().IsEmpty ());
}

TEST_F (SelectionRead, ReadingAgainReplacesTheList)
{
    Selection selection;
    ASSERT_EQ (selection.GetSelectionGuids ().GetSize (), 3u);
    // One wall replaces three neigs. If the second read added to the first, four GUIDs would come
    // back.
    answer.neigs = {Neig (APINeig_Wall, Wall1)};
    EXPECT_EQ (selection.GetSelectionGuids ().Std (), (std::vector<API_Guid> {Wall1}));
}

TEST_F (SelectionRead, MovedFilterIsCopied)
{
    GS::Array<API_ElemTypeID> filter {API_WallID};
    Selection selection (std::move (filter));
    // The filter keeps its one entry after std::move, so the constructor has to copy it and must
    // not empty the caller's array.
    EXPECT_EQ (filter.GetSize (), 1u);
    EXPECT_EQ (selection.GetSelectionGuids ().Std (), (std::vector<API_Guid> {Wall1}));
}

} // namespace
