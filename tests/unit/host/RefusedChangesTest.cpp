// The test interface that has the host refuse an object's parameter changes: only that
// object, through the settings of listed objects, and only in the project it was set for.
#include "HostDbFixture.hpp"

#include <cstring>
#include <sstream>

#include "TestHost.hpp"
#include "session/SessionPlayer.hpp"

namespace hostdb {

namespace {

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

} // namespace

TEST_F (HostDb, RefusedChangesHoldForTheNamedObjectUntilAnotherProject)
{
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE (host::PlaySessionText (R"({"steps": [{"do": "refuseChanges", "element": "O2"}]})", "s.json", out, error))
        << error;
    EXPECT_EQ (host::Project ().UndoCount (), 0u);
    EXPECT_EQ (ChangeLayer ("O2"), APIERR_REFUSEDCMD);
    EXPECT_EQ (ChangeLayer ("O1"), NoError);
    ASSERT_TRUE (testhost::LoadProject (SmallProject, error)) << error;
    EXPECT_EQ (ChangeLayer ("O2"), NoError);
}

} // namespace hostdb
