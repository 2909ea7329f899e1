// The update prompt of the first accepted command: asked only of a valid service host,
// shown only with a place to download from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Ardeno.hpp"
#include "ResourceIds.hpp"
#include "RoofTiling.hpp"
#include "TestHost.hpp"
#include "TestStubs.hpp"
#include "addon/AddOn.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "menus/MenuRegistry.hpp"
#include "report/ReportWindow.hpp"
#include "services/ServicePeers.hpp"
#include "support/HostTablePatch.hpp"
#include "utils/Updater.hpp"

namespace {

// Runs the cutting-loss command against local peers that play the update service. The peers are
// set up before everything else and taken down last, because Serve needs their port. Each test
// chooses the host through ARDENO_UPDATE_HOST before it runs the command.
class UpdatePrompt : public servicetest::PeerTest {
protected:
    void SetUp () override
    {
        PeerTest::SetUp ();
        // Copied into a string at once, because the pointer from getenv need not stay valid after
        // the setenv calls of the tests.
        saved = std::getenv ("ARDENO_UPDATE_HOST") != nullptr ? std::getenv ("ARDENO_UPDATE_HOST") : "";
        testhost::ResetHost ();
        // Gives each test its own first command; otherwise only the first test of the process
        // would see an update check.
        ResetUpdateCheckForTest ();
        std::string error;
        ASSERT_TRUE (testhost::StartAddOn (error)) << error;
        patch.Table ().ACAPI_LibraryManagement_GetLibraries = &testhost::AddOnLibraryLoaded;
        patch.Apply ();
    }

    void TearDown () override
    {
        testhost::ResetHost ();
        setenv ("ARDENO_UPDATE_HOST", saved.c_str (), 1);
        PeerTest::TearDown ();
    }

    // Serves the answer as the update service on the good peer.
    void Serve (const std::string& answer)
    {
        testpeer::Route route;
        route.body = answer;
        peers ().good.SetRoute ("/vemrox_update/vemrox_update.php", route);
        setenv ("ARDENO_UPDATE_HOST", servicetest::Loopback (peers ().good.Port ()).c_str (), 1);
    }

    // Runs the cutting-loss command and gives what it wrote to stderr.
    std::string RunCommand ()
    {
        // The capture covers the command alone, so an empty result means that the command wrote
        // nothing to stderr.
        testing::internal::CaptureStderr ();
        EXPECT_EQ (host::Menus ().Run (CutLossMenuId), NoError);
        return testing::internal::GetCapturedStderr ();
    }

    std::string saved;
    testhost::HostTablePatch patch;
};

TEST_F (UpdatePrompt, AnInvalidHostOverrideAsksNobody)
{
    const unsigned int checks = vemrox::Updater::instance ().CheckCount ();
    // Has a path and a question mark after the host, so it does not fit the form host[:port].
    setenv ("ARDENO_UPDATE_HOST", "evil.example/path?", 1);
    EXPECT_EQ (RunCommand (), "ARDENO_UPDATE_HOST is not host[:port]; no request sent\n");
    // The refusal comes before the request, so it does not count as a check.
    EXPECT_EQ (vemrox::Updater::instance ().CheckCount (), checks);
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
    ASSERT_EQ (host::Dialogs ().Dialogs ().size (), 1u);  // the command itself goes on
    EXPECT_TRUE (host::TheAddOn ().KeptInMemory ());
    // Checked once per run, also when the override was refused.
    EXPECT_EQ (RunCommand (), "");
}

TEST_F (UpdatePrompt, ANewerVersionWithoutAnHttpsLocationShowsNoPrompt)
{
    Serve ("{\"version\":{\"major\":7,\"minor\":1,\"patch\":0},\"update_location\":\"http://127.0.0.1/get\"}");
    // Counted before the command, so that only the request of this check is measured.
    const size_t before = peers ().good.Requests ().size ();
    const std::string err = RunCommand ();
    // The answer offers version 7.1.0, but its download address is plain http. The command reports
    // this on stderr and leaves out the prompt.
    EXPECT_EQ (err, "update check: \"update_location\" is no absolute https address\n");
    // The service was asked once, so it is the answer that stops the prompt and not a missing
    // request.
    EXPECT_EQ (peers ().good.Requests ().size (), before + 1);
    EXPECT_TRUE (host::Dialogs ().Alerts ().empty ());
    EXPECT_TRUE (host::TheEnvironment ().desktop.addresses.empty ());
}

TEST_F (UpdatePrompt, LaterOpensNothing)
{
    Serve ("{\"version\":{\"major\":7,\"minor\":1,\"patch\":0},\"update_location\":\"https://127.0.0.1:{port}/get\"}");
    // Queued before the command, because the prompt is answered while the command is still
    // running. Answer 2 is the one that puts the update off.
    host::Dialogs ().QueueAlertAnswer (2);
    EXPECT_EQ (RunCommand (), "");
    ASSERT_EQ (host::Dialogs ().Alerts ().size (), 1u);
    EXPECT_TRUE (host::TheEnvironment ().desktop.addresses.empty ());
}

} // namespace
