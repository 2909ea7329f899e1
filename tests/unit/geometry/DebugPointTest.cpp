// The crossing marker: a hotspot made from the host's defaults. The host's
// element functions are replaced by recorders here, so the test sees exactly
// what the add-on asks of the host.
#include <gtest/gtest.h>

#include <vector>

#include "DebugPoint.hpp"
#include "EdgeRelations.hpp"
#include "TestHost.hpp"
#include "api/FunctionTable.hpp"
#include "project/Project.hpp"

namespace {

// What the recorders saw, together with the results they are told to return. defaultsType starts
// as API_ZombieElemID, so finding API_HotspotID there proves that the defaults were asked for with
// the type already set.
struct Calls {
    API_ElemTypeID defaultsType = API_ZombieElemID;
    int            creates = 0;
    API_Element    created {};
    int            disposes = 0;
    GSErrCode      createResult = NoError;
    GSErrCode      defaultsResult = NoError;
};
Calls calls;

// Fills in a pen and a height that no test expects back: if td_DbgPutPoint kept them, or set its
// own before fetching the defaults, 1 and -99 would show up in the created element.
GSErrCode FakeGetDefaults (API_Element* element, API_ElementMemo*)
{
    calls.defaultsType = element->header.type.typeID;
    element->hotspot.pen = 1;
    element->hotspot.height = -99.0;
    return calls.defaultsResult;
}

GSErrCode FakeCreate (API_Element* element, API_ElementMemo*)
{
    ++calls.creates;
    // Copied, because the test reads the element after td_DbgPutPoint has returned.
    calls.created = *element;
    return calls.createResult;
}

GSErrCode FakeDispose (API_ElementMemo*)
{
    ++calls.disposes;
    return NoError;
}

class DebugPoint : public ::testing::Test {
protected:
    void SetUp () override
    {
        calls = Calls ();
        // Starting from the host's table keeps its other entries; just the three calls under test
        // are swapped before the table is handed over.
        table = host::GetFunctionTable ();
        table.ACAPI_Element_GetDefaults = &FakeGetDefaults;
        table.ACAPI_Element_Create = &FakeCreate;
        table.ACAPI_DisposeElemMemoHdls = &FakeDispose;
        SetImportedFuncAddrs (&table);
    }
    // Binds the host again, since the table with the recorders is a member of the fixture and dies
    // with it.
    void TearDown () override { testhost::BindHost (); }

    HostFunctionTable table {};
};

TEST_F (DebugPoint, CreatesAHotspotWithPenAndPosition)
{
    td_DbgPutPoint (RV_Vector3D (1.5, -2.0, 3.25), 10);
    EXPECT_EQ (calls.defaultsType, API_HotspotID);
    ASSERT_EQ (calls.creates, 1);
    EXPECT_EQ (calls.created.header.type.typeID, API_HotspotID);
    EXPECT_EQ (calls.created.hotspot.pen, 10);
    EXPECT_EQ (calls.created.hotspot.pos.x, 1.5);
    EXPECT_EQ (calls.created.hotspot.pos.y, -2.0);
    EXPECT_EQ (calls.created.hotspot.height, 3.25);
    EXPECT_EQ (calls.disposes, 1);
}

TEST_F (DebugPoint, HostFailuresAreIgnoredAndTheMemoFreed)
{
    struct Case { GSErrCode defaults, create; int creates; };
    // A refused creation means one attempt, while failed defaults stop the marker before it
    // creates anything. In both rows the memo is disposed exactly once.
    const Case cases[] = {
        {NoError, APIERR_NEEDSUNDOSCOPE, 1},
        {APIERR_BADID, NoError, 0},
    };
    for (const Case& c : cases) {
        // Resetting wipes the chosen results along with the counters, so it has to come before
        // they are set.
        calls = Calls ();
        calls.defaultsResult = c.defaults;
        calls.createResult = c.create;
        td_DbgPutPoint (RV_Vector3D (0, 0, 0), 10);
        EXPECT_EQ (calls.creates, c.creates);
        EXPECT_EQ (calls.disposes, 1);
    }
}

// The same marker in the real host: a hotspot element stays in the project.
class DebugPointInHost : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        testhost::BindHost ();
        host::Project ().Clear ();
    }

    static std::vector<API_HotspotType> Hotspots ()
    {
        GS::Array<API_Guid> guids;
        EXPECT_EQ (ACAPI_Element_GetElemList (API_ElemType (API_HotspotID), &guids, APIFilt_None, APINULLGuid), NoError);
        std::vector<API_HotspotType> result;
        for (GS::UIndex i = 0; i < guids.GetSize (); ++i) {
            API_Element element {};
            // The list yields guids alone; the guid in the header tells ACAPI_Element_Get which
            // element to fill in.
            element.header.guid = guids[i];
            EXPECT_EQ (ACAPI_Element_Get (&element, 0), NoError);
            result.push_back (element.hotspot);
        }
        return result;
    }
};

TEST_F (DebugPointInHost, CrossingEdgesLeaveAHotspotWithPen10)
{
    // Starts as true, so the false expected below can only come from RelateEdges having run inside
    // the command. The edges meet halfway along both: (1,-2,3) + 0.5 * (0,4,0) = (1,0,3), which is
    // where the hotspot must be.
    bool related = true;
    const GSErrCode step = ACAPI_CallUndoableCommand ("Check edges", [&] () -> GSErrCode {
        EdgeRel_T rel {};
        related = RelateEdges (RV_Edge3D (1, -2, 3, 1, 2, 3), RV_Edge3D (-1, 0, 3, 3, 0, 3), &rel, td_DbgPutPoint);
        return NoError;
    });
    ASSERT_EQ (step, NoError);
    EXPECT_FALSE (related);
    const std::vector<API_HotspotType> spots = Hotspots ();
    ASSERT_EQ (spots.size (), 1u);
    EXPECT_EQ (spots[0].pen, 10);
    EXPECT_DOUBLE_EQ (spots[0].pos.x, 1.0);
    EXPECT_DOUBLE_EQ (spots[0].pos.y, 0.0);
    EXPECT_DOUBLE_EQ (spots[0].height, 3.0);
}

// Outside an undo step the host refuses the element; the marker is only a hint,
// so nothing else happens.
TEST_F (DebugPointInHost, OutsideAnUndoStepNothingIsCreated)
{
    td_DbgPutPoint (RV_Vector3D (1, 2, 3), 10);
    EXPECT_TRUE (Hotspots ().empty ());
}

} // namespace
