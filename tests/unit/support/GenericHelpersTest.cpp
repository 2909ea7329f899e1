// Pens, neig types, drawing-order tools, connected elements, the toolbox by type and
// GUID records in host handles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HostTablePatch.hpp"
#include "generic/Environment.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Grouping.hpp"

namespace {

using testhost::HostTablePatch;

// Short form for the fixed ids below, which differ in their last digit alone. The tests use them
// as opaque values to see which id arrives where, and in which order.
API_Guid Guid (const char* text) { return APIGuidFromString (text); }

const API_Guid G1 = Guid ("00000000-0000-0000-0000-000000000001");
const API_Guid G2 = Guid ("00000000-0000-0000-0000-000000000002");
const API_Guid G3 = Guid ("00000000-0000-0000-0000-000000000003");

// ---------------------------------------------------------------- GetPenRGB
struct PenCall {
    Int16     askedIndex = 0;
    bool      restCleared = false;
    GSErrCode answer = NoError;
} penCall;

// Stands in for the host's pen query. It builds a zeroed record with the same index and compares
// all bytes, padding included, so the caller must have cleared the whole record and not just some
// fields. On a refusal it returns before it writes a colour.
GSErrCode FakeGetPen (API_Pen* pen)
{
    API_Pen cleared;
    std::memset (&cleared, 0, sizeof (cleared));
    cleared.index = pen->index;
    penCall.askedIndex = pen->index;
    penCall.restCleared = std::memcmp (&cleared, pen, sizeof (cleared)) == 0;
    if (penCall.answer != NoError)
        return penCall.answer;
    pen->rgb = API_RGBColor {0.25, 0.5, 0.75};
    return NoError;
}

TEST (GetPenRGB, CopiesTheColourOfAPenTheHostReads)
{
    HostTablePatch patch;
    // The entry is set before Apply, and the patch object stays alive until the end of the test.
    patch.Table ().ACAPI_Attribute_GetPen = &FakeGetPen;
    patch.Apply ();
    penCall = PenCall {};

    API_RGBColor rgb {1.0, 1.0, 1.0};
    EXPECT_EQ (vemrox::GetPenRGB (17, rgb), NoError);
    EXPECT_EQ (penCall.askedIndex, 17);
    EXPECT_TRUE (penCall.restCleared);
    // The three values differ from each other and from the starting 1.0, so swapped or uncopied
    // channels would show. They are exact in binary, which allows comparing without a tolerance.
    EXPECT_EQ (rgb.f_red, 0.25);
    EXPECT_EQ (rgb.f_green, 0.5);
    EXPECT_EQ (rgb.f_blue, 0.75);
}

TEST (GetPenRGB, RefusedPenLeavesTheColourUntouched)
{
    HostTablePatch patch;
    patch.Table ().ACAPI_Attribute_GetPen = &FakeGetPen;
    patch.Apply ();
    penCall = PenCall {};
    penCall.answer = APIERR_BADINDEX;

    API_RGBColor rgb {0.1, 0.2, 0.3};
    EXPECT_EQ (vemrox::GetPenRGB (999, rgb), APIERR_BADINDEX);
    EXPECT_EQ (rgb.f_red, 0.1);
    EXPECT_EQ (rgb.f_green, 0.2);
    EXPECT_EQ (rgb.f_blue, 0.3);
}

// ---------------------------------------------------------------- NeigToElemID
GSErrCode FakeNeigType (API_NeigID neigID, API_ElemType& type)
{
    if (neigID == APINeig_Roof) {
        type = API_ElemType (API_RoofID, 3);
        return NoError;
    }
    type = API_ElemType (API_WallID);   // a refusing host may still write something
    return APIERR_BADID;
}

TEST (NeigToElemID, GivesTheTypeOrZero)
{
    HostTablePatch patch;
    patch.Table ().ACAPI_Element_NeigIDToElemType = &FakeNeigType;
    patch.Apply ();

    // The variable starts as a hatch, a type the fake never gives, so both the roof and the
    // cleared value must have been written by the call.
    API_ElemTypeID typeId = API_HatchID;
    EXPECT_EQ (vemrox::NeigToElemID (APINeig_Roof, typeId), NoError);
    EXPECT_EQ (typeId, API_RoofID);

    typeId = API_HatchID;
    EXPECT_EQ (vemrox::NeigToElemID (APINeig_Symb, typeId), APIERR_BADID);
    // The output is cleared on failure; neither the old hatch nor the fake's wall may remain.
    EXPECT_EQ (typeId, API_ZombieElemID);
}

// ---------------------------------------------------------------- drawing order and locks
struct ToolCall {
    std::vector<API_Guid> guids;
    API_ToolCmdID         cmd = 0;
    void*                 data = reinterpret_cast<void*> (1);
} toolCall;

// Records the call and always answers with an error, so the test can see that each wrapper returns
// the host's answer and not a fixed NoError.
GSErrCode FakeTool (const GS::Array<API_Guid>& elemGuids, API_ToolCmdID toolCmd, void* toolData)
{
    toolCall.guids = elemGuids.Std ();
    toolCall.cmd = toolCmd;
    toolCall.data = toolData;
    return APIERR_NOTEDITABLE;
}

TEST (DrawingOrderTools, EachSendsItsToolCode)
{
    HostTablePatch patch;
    patch.Table ().ACAPI_Grouping_Tool = &FakeTool;
    patch.Apply ();

    struct Case { GSErrCode (*tool) (const GS::Array<API_Guid>&); const char* code; };
    const Case cases[] = {
        {&vemrox::BringToFront, "OFR0"}, {&vemrox::BringForward, "OFR1"},
        {&vemrox::SendToBack,   "OBA0"}, {&vemrox::SendBackward, "OBA1"},
        {&vemrox::Lock,         "LOCK"}, {&vemrox::Unlock,       "ULCK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.code);
        toolCall = ToolCall {};
        // Packs the four letters with the first in the highest byte: "LOCK" becomes 0x4C4F434B.
        // The step through UInt8 keeps a char with its top bit set from spreading its sign into
        // the upper bytes.
        const API_ToolCmdID expected = (UInt32 (UInt8 (c.code[0])) << 24) | (UInt32 (UInt8 (c.code[1])) << 16) |
                                       (UInt32 (UInt8 (c.code[2])) << 8) | UInt32 (UInt8 (c.code[3]));
        EXPECT_EQ (c.tool ({G1, G2}), APIERR_NOTEDITABLE);
        EXPECT_EQ (toolCall.cmd, expected);
        // The ids must arrive complete and in the given order.
        EXPECT_EQ (toolCall.guids, (std::vector<API_Guid> {G1, G2}));
        EXPECT_EQ (toolCall.data, nullptr);
    }
}

// ---------------------------------------------------------------- connected elements
API_ElemType connectedType;

// Keeps the element type it was asked for and adds one known id, so the test can check the request
// and the way the result gets back to the caller.
GSErrCode FakeConnected (const API_Guid&, const API_ElemType& type, GS::Array<API_Guid>* connected, API_ElemFilterFlags, const API_Guid&)
{
    connectedType = type;
    connected->Push (G3);
    return NoError;
}

TEST (GetConnectedElements, AsksForTheTypeAndVariationWithoutClassification)
{
    HostTablePatch patch;
    patch.Table ().ACAPI_Grouping_GetConnectedElements = &FakeConnected;
    patch.Apply ();

    GS::Array<API_Guid> connected;
    EXPECT_EQ (vemrox::Grouping::GetConnectedElements (G1, API_SkylightID, connected, APIFilt_IsEditable, 4), NoError);
    // The separate type and variation arguments must reach the host joined in one API_ElemType,
    // with the classification left null.
    EXPECT_EQ (connectedType.typeID, API_SkylightID);
    EXPECT_EQ (connectedType.variationID, 4);
    EXPECT_EQ (connectedType.classificationID, APINULLGuid);
    EXPECT_EQ (connected.Std (), (std::vector<API_Guid> {G3}));
}

// ---------------------------------------------------------------- toolbox by type
TEST (SetToolBoxModeByType, SwitchesToTheToolOfThatTypeWithVariationZero)
{
    testhost::BindHost ();
    API_ToolBoxItem item;
    std::memset (static_cast<void*> (&item), 0, sizeof (item));
    // Starts from another tool with variation 9. If switching by type kept the old variation, the
    // check for 0 below would fail.
    item.type = API_ElemType (API_WallID, 9);
    ASSERT_EQ (vemrox::Environment::SetToolBoxMode (item), NoError);

    ASSERT_EQ (vemrox::Environment::SetToolBoxMode (API_ObjectID), NoError);
    API_ToolBoxItem active;
    ASSERT_EQ (vemrox::Environment::GetToolBoxMode (active), NoError);
    EXPECT_EQ (active.type.typeID, API_ObjectID);
    EXPECT_EQ (active.type.variationID, 0);
    EXPECT_EQ (active.type.classificationID, APINULLGuid);

    // A type past the last one is refused, and the active tool must still be the object tool set
    // before.
    EXPECT_EQ (vemrox::Environment::SetToolBoxMode (static_cast<API_ElemTypeID> (API_LastElemType + 1)), APIERR_BADELEMENTTYPE);
    ASSERT_EQ (vemrox::Environment::GetToolBoxMode (active), NoError);
    EXPECT_EQ (active.type.typeID, API_ObjectID);
}

// ---------------------------------------------------------------- GUID records in host handles
template <typename T>
T** NewRecords (UInt32 n)
{
    T** handle = reinterpret_cast<T**> (BMAllocateHandle (static_cast<Int32> (n * sizeof (T)), ALLOCATE_CLEAR, 0));
    for (UInt32 i = 0; i < n; ++i)
        std::memset (static_cast<void*> (&(*handle)[i]), 0xEE, sizeof (T));
    return handle;
}

template <typename T>
void KillRecords (T**& handle)
{
    BMKillHandle (reinterpret_cast<GSHandle*> (&handle));
}

// True while every byte still has the 0xEE that NewRecords wrote; one changed byte is enough for
// false.
bool Untouched (const void* record, size_t size)
{
    const auto* bytes = static_cast<const UInt8*> (record);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0xEE)
            return false;
    return true;
}

TEST (ACDoublePtrGuidRaii, WritesGuidsAndClearsTheTypesOfHeads)
{
    vemrox::ACDoublePtrGuidRaii<API_Elem_Head> heads;
    heads.count = 2;
    heads.handle = NewRecords<API_Elem_Head> (2);
    heads.fill (nullptr, {G1, G2});
    EXPECT_EQ ((*heads.handle)[0].guid, G1);
    EXPECT_EQ ((*heads.handle)[1].guid, G2);
    // The type held 0xEE bytes before, so a zero type shows that fill clears it beside writing the
    // id.
    EXPECT_EQ ((*heads.handle)[0].type.typeID, API_ZombieElemID);
    EXPECT_EQ ((*heads.handle)[1].type.typeID, API_ZombieElemID);
    KillRecords (heads.handle);
}

TEST (ACDoublePtrGuidRaii, ListShorterThanTheCountFillsOnlyWhatTheListHolds)
{
    vemrox::ACDoublePtrGuidRaii<API_Guid> guids;
    // The count promises three records but the list has two ids, so filling has to stop at the end
    // of the list and leave the third record as it was.
    guids.count = 3;
    guids.handle = NewRecords<API_Guid> (3);
    guids.fill (guids.handle, {G1, G2});
    EXPECT_EQ ((*guids.handle)[0], G1);
    EXPECT_EQ ((*guids.handle)[1], G2);
    EXPECT_TRUE (Untouched (&(*guids.handle)[2], sizeof (API_Guid)));
    KillRecords (guids.handle);
}

TEST (ACDoublePtrGuidRaii, HandleShorterThanTheCountIsNotOverrun)
{
    vemrox::ACDoublePtrGuidRaii<API_Elem_Head> heads;
    // Here count and list agree on five, and just the block is smaller. The number of records must
    // therefore also be limited by the size of the handle's block, which holds two.
    heads.count = 5;
    heads.handle = NewRecords<API_Elem_Head> (2);
    heads.fill (nullptr, {G1, G2, G3, G1, G2});     // ASan reports any write past the block
    EXPECT_EQ ((*heads.handle)[1].guid, G2);
    KillRecords (heads.handle);
}

TEST (ACDoublePtrGuidRaii, RecordedErrorWritesNothing)
{
    vemrox::ACDoublePtrGuidRaii<API_Guid> guids;
    // Count, handle and list would all allow one record to be written, so the stored error is the
    // only thing that can hold fill back.
    guids.err = APIERR_MEMFULL;
    guids.count = 1;
    guids.handle = NewRecords<API_Guid> (1);
    guids.fill (nullptr, {G1});
    EXPECT_TRUE (Untouched (&(*guids.handle)[0], sizeof (API_Guid)));
    KillRecords (guids.handle);
}

} // namespace
