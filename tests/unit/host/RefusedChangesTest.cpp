// The test interfaces that have the host refuse an object's parameter changes, or an
// element's changes after a number of them: only that element, and only in the project
// they were set for.
#include "HostDbFixture.hpp"

#include <cstring>
#include <sstream>

#include "TestHost.hpp"
#include "session/SessionPlayer.hpp"

namespace hostdb {

namespace {

// Writes the element back with the values just read and every mask bit set, inside one undoable
// command. Callers look only at the returned code, which tells whether the host took the change.
// The id must exist in the loaded project, as the lookup is dereferenced unchecked.
GSErrCode ChangeLayer (const char* id)
{
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = host::Project ().FindByFileId (id)->guid;
    EXPECT_EQ (ACAPI_Element_Get (&element, 0), NoError);
    API_Element mask;
    std::memset (static_cast<void*> (&mask), 0xFF, sizeof mask);
    GS::Array<API_Guid> one;
    one.Push (element.header.guid);
    return ACAPI_CallUndoableCommand (GS::UniString ("Test"),
                                      [&] () { return ACAPI_Element_ChangeParameters (one, &element, nullptr, &mask); });
}

// Shifts an object along x through ACAPI_Element_Change. Only pos is set in the mask, so the rest
// of the element is not part of the request. The position is read afresh on each call, which makes
// repeated moves add up.
GSErrCode MoveBy (const char* id, double dx)
{
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = host::Project ().FindByFileId (id)->guid;
    EXPECT_EQ (ACAPI_Element_Get (&element, 0), NoError);
    element.object.pos.x += dx;
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR (mask);
    ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, pos);
    return ACAPI_CallUndoableCommand (GS::UniString ("Test"),
                                      [&] () { return ACAPI_Element_Change (&element, &mask, nullptr, 0, true); });
}

} // namespace

TEST_F (HostDb, ElementChangesGoThroughAsOftenAsAllowedThenAreRefused)
{
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE (host::PlaySessionText (R"({"steps": [{"do": "refuseElementChanges", "element": "O1", "after": 2}]})",
                                        "s.json", out, error))
        << error;
    // Setting up the refusal is not a project change and leaves no undo step.
    EXPECT_EQ (host::Project ().UndoCount (), 0u);
    EXPECT_EQ (MoveBy ("O1", 1.0), NoError);
    EXPECT_EQ (MoveBy ("O1", 1.0), NoError);
    // "after": 2 lets two changes through, so the third is the first one refused.
    EXPECT_EQ (MoveBy ("O1", 1.0), APIERR_REFUSEDCMD);
    // Two accepted moves of 1.0 bring O1 from 1.0 to 3.0; the refused one left no trace.
    EXPECT_EQ (host::Project ().FindByFileId ("O1")->object.pos.x, 3.0);
    EXPECT_EQ (MoveBy ("O2", 1.0), NoError);
    // Loading a project drops the refusal, even though it is the same text with the same ids.
    ASSERT_TRUE (testhost::LoadProject (SmallProject, error)) << error;
    EXPECT_EQ (MoveBy ("O1", 1.0), NoError);
}

TEST_F (HostDb, RefusedChangesHoldForTheNamedObjectUntilAnotherProject)
{
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE (host::PlaySessionText (R"({"steps": [{"do": "refuseChanges", "element": "O2"}]})", "s.json", out, error))
        << error;
    EXPECT_EQ (host::Project ().UndoCount (), 0u);
    EXPECT_EQ (ChangeLayer ("O2"), APIERR_REFUSEDCMD);
    // O1 is changed in the same way as O2, so the refusal depends on the element and not on the
    // kind of change.
    EXPECT_EQ (ChangeLayer ("O1"), NoError);
    ASSERT_TRUE (testhost::LoadProject (SmallProject, error)) << error;
    EXPECT_EQ (ChangeLayer ("O2"), NoError);
}

} // namespace hostdb
