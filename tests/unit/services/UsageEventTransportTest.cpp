// Usage events against loopback peers with real TLS: one POST per event, made only when the
// message loop runs; every failing or misleading transport ends as a quiet 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "AnalyticsSender.hpp"
#include "AnalyticsTask.hpp"
#include "MessageLoopExecutor.hpp"
#include "TestHost.hpp"
#include "report/ReportWindow.hpp"
#include "services/ServicePeers.hpp"

namespace {

using servicetest::Loopback;
using vemrox::analytics::AnalyticsParams;
using vemrox::analytics::AnalyticsSender;
using vemrox::analytics::AnalyticsTask;

const char* const EventPath = "/api/v1/analytics/";

// result starts at -1, which no test here expects, so an outcome that was not filled in cannot
// pass for the quiet 0.
struct Outcome {
    int result = -1;
    double seconds = 0.0;
    std::string stderrText;
};

// The peers live as long as the test binary and their lists also hold requests of other tests, so
// requests are picked by exact target, in the order of arrival.
std::vector<testpeer::Received> RequestsTo (const testpeer::ServicePeer& peer, const std::string& target)
{
    std::vector<testpeer::Received> found;
    for (const testpeer::Received& r : peer.Requests ())
        if (r.target == target)
            found.push_back (r);
    return found;
}

class UsageEventTransport : public servicetest::PeerTest {
protected:
    // The base class goes first because it checks the peers and names the test CA. The reports are
    // cleared so that the later checks for an empty list speak of this test alone.
    void SetUp () override
    {
        servicetest::PeerTest::SetUp ();
        testhost::BindHost ();
        host::Reports ().Clear ();
    }

    // All inputs are fixed, so two calls must give the same text; the comparison of the received
    // body with Body () depends on that.
    std::string Body () const
    {
        AnalyticsParams params (7, 700);
        params.InitAddonBuildDate ("Oct  8 2026");
        params.SetOsVersion ("14.2.1");
        return AnalyticsTask (params, "PlaceTiles", 5).EventBody ();
    }

    Outcome Post (const std::string& url)
    {
        Outcome outcome;
        testing::internal::CaptureStderr ();
        const auto start = std::chrono::steady_clock::now ();
        // PostURL is called directly, without the message loop, so the request is finished and its
        // result known when Post returns.
        outcome.result = AnalyticsTask::PostURL (url.c_str (), GS::UniString::FromUTF8 (Body ()));
        outcome.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
        outcome.stderrText = testing::internal::GetCapturedStderr ();
        return outcome;
    }

    // Serves route at path on the good peer and posts there.
    Outcome Serve (const std::string& path, const testpeer::Route& route)
    {
        peers ().good.SetRoute (path, route);
        return Post (peers ().good.Url (path));
    }
};

TEST_F (UsageEventTransport, TheServiceTakesOnePostWithTheEventAndItsReplyNumberComesBack)
{
    testpeer::Route route;
    route.body = "1";
    // Other tests post to this path as well, so the test compares counts before and after instead
    // of expecting a fixed number.
    const size_t before = RequestsTo (peers ().good, EventPath).size ();
    const Outcome outcome = Serve (EventPath, route);
    EXPECT_EQ (outcome.result, 1);
    const auto requests = RequestsTo (peers ().good, EventPath);
    ASSERT_EQ (requests.size (), before + 1);
    const testpeer::Received& r = requests.back ();
    EXPECT_EQ (r.method, "POST");
    EXPECT_EQ (r.Header ("Content-Type"), "application/json");
    EXPECT_EQ (r.Header ("User-Agent"), "ArchiCAD - AddOn");
    EXPECT_EQ (r.body, Body ());
    EXPECT_TRUE (outcome.stderrText.empty ());
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (UsageEventTransport, RepliesAreReadOnlyAsFarAsTheyGo)
{
    // Digits at the start are read and the rest is ignored, so "7 thanks" gives 7; with no digits
    // in front the result is 0. The long reply has 16 digits and therefore gives 0, not a cut-off
    // number.
    const struct {
        const char* path;
        const char* body;
        int result;
    } cases[] = {
        {"/reply-plain", "42", 42},
        {"/reply-text", "7 thanks", 7},
        {"/reply-none", "", 0},
        {"/reply-word", "ok", 0},
        {"/reply-long", "1234567890123456", 0},   // 16 bytes or more count as no number
    };
    for (const auto& c : cases) {
        testpeer::Route route;
        route.body = c.body;
        EXPECT_EQ (Serve (c.path, route).result, c.result) << c.path;
    }
}

TEST_F (UsageEventTransport, RedirectsAndErrorStatusesAreQuietFailures)
{
    const struct {
        const char* path;
        int status;
        const char* location;
    } cases[] = {
        {"/moved-away", 302, "https://127.0.0.1:{port}/moved-target"},
        {"/server-error", 500, ""},
        {"/not-found", 404, ""},
    };
    testpeer::Route target;
    // Both the redirect target and the error replies carry "1". A client that followed the
    // redirect or ignored the status would return 1, so 0 proves that neither happened.
    target.body = "1";
    peers ().good.SetRoute ("/moved-target", target);
    for (const auto& c : cases) {
        testpeer::Route route;
        route.status = c.status;
        route.body = "1";
        route.location = c.location;
        const Outcome outcome = Serve (c.path, route);
        EXPECT_EQ (outcome.result, 0) << c.path;
        // This count is absolute, which requires that no other test uses these paths; it also
        // shows that a failed post is not repeated.
        EXPECT_EQ (RequestsTo (peers ().good, c.path).size (), 1u) << c.path;
        EXPECT_TRUE (outcome.stderrText.empty ()) << c.path << ": " << outcome.stderrText;
    }
    EXPECT_TRUE (RequestsTo (peers ().good, "/moved-target").empty ());
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (UsageEventTransport, PeersThatHangRefuseOrFloodGiveZeroInBoundedTime)
{
    testpeer::Route held;
    held.body = "1";
    // The reply comes after 10 seconds while the post must end within 8, so waiting for it would
    // fail the test on time and with the result 1.
    held.delayMs = 10000;
    const Outcome holding = Serve ("/held", held);
    EXPECT_EQ (holding.result, 0);
    EXPECT_LT (holding.seconds, 8.0);

    const Outcome silent = Post ("https://" + Loopback (peers ().silent.Port ()) + EventPath);
    EXPECT_EQ (silent.result, 0);
    EXPECT_LT (silent.seconds, 8.0);

    EXPECT_EQ (Post ("https://" + Loopback (peers ().closed.Port ()) + EventPath).result, 0);

    for (bool chunked : {false, true}) {
        testpeer::Route flood;
        // 10 << 20 is 10485760 bytes, sent once with and once without chunked encoding.
        flood.streamBytes = 10u << 20;
        flood.chunked = chunked;
        const Outcome outcome = Serve (chunked ? "/flood-chunked" : "/flood", flood);
        EXPECT_EQ (outcome.result, 0) << chunked;
        EXPECT_LT (outcome.seconds, 8.0) << chunked;
    }
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (UsageEventTransport, UntrustedPeersAreNeverAsked)
{
    testpeer::Route route;
    route.body = "1";
    for (testpeer::ServicePeer* peer : {&peers ().other, &peers ().stranger}) {
        peer->SetRoute (EventPath, route);
        // The count is taken per peer just before the post; if it stays the same, the event was
        // not handed over before the certificate was refused.
        const size_t before = peer->Requests ().size ();
        EXPECT_EQ (Post (peer->Url (EventPath)).result, 0);
        EXPECT_EQ (peer->Requests ().size (), before);
    }
    // Without the test CA the good peer is a stranger too.
    peers ().good.SetRoute ("/without-ca", route);
    // From here on the test CA is gone for this test, so the posts that need it must come earlier.
    // SetUp names it again for the next test.
    unsetenv ("ARDENO_CA_FILE");
    EXPECT_EQ (Post (peers ().good.Url ("/without-ca")).result, 0);
    EXPECT_TRUE (RequestsTo (peers ().good, "/without-ca").empty ());
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (UsageEventTransport, EventsGoOutWhenTheMessageLoopRunsOnePostEach)
{
    // Whatever other tests left queued goes to the refusing default first.
    GS::MessageLoopExecutor::RunPending ();
    const char* given = std::getenv ("ARDENO_ANALYTICS_HOST");
    // The text is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable. Afterwards given serves only to tell whether the variable was set.
    const std::string saved = given != nullptr ? given : "";
    setenv ("ARDENO_ANALYTICS_HOST", Loopback (peers ().good.Port ()).c_str (), 1);

    testpeer::Route route;
    route.body = "1";
    peers ().good.SetRoute (EventPath, route);
    const size_t before = RequestsTo (peers ().good, EventPath).size ();
    {
        AnalyticsSender sender (7, 700);
        EXPECT_TRUE (sender.SendToServer ("SetCutLoss", false, false, false, false));
        EXPECT_TRUE (sender.SendToServer ("PlaceTiles"));
        // SendToServer has returned true twice, yet the peer has seen nothing: true means queued,
        // not delivered.
        EXPECT_EQ (RequestsTo (peers ().good, EventPath).size (), before);
        // The return value is the number of tasks run, one for each queued event.
        EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 2u);
        const auto requests = RequestsTo (peers ().good, EventPath);
        ASSERT_EQ (requests.size (), before + 2);
        // Index before is the first request added by this test. The events arrive in the order
        // they were queued, SetCutLoss and then PlaceTiles. Four false flags give addon_state 5,
        // and the call without flags gives 0.
        EXPECT_NE (requests[before].body.find ("\"addon_state\":5,\"function\":\"SetCutLoss\"}"), std::string::npos)
            << requests[before].body;
        EXPECT_NE (requests[before + 1].body.find ("\"addon_state\":0,\"function\":\"PlaceTiles\"}"), std::string::npos)
            << requests[before + 1].body;

        // A sender that goes away takes its unsent events along.
        AnalyticsSender leaving (7, 700);
        // This event is queued but the loop does not run again before the block ends and the
        // sender is destroyed, so the next RunPending must find nothing.
        EXPECT_TRUE (leaving.SendToServer ("EditTiles"));
        (void) leaving;
    }
    EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 0u);
    EXPECT_EQ (RequestsTo (peers ().good, EventPath).size (), before + 2);

    // After a failed global start nothing is queued, so nothing is posted.
    AnalyticsSender::SimulateInitFailure (true);
    {
        AnalyticsSender failed (7, 700);
        // The switch is turned off right after construction, yet sending still fails: the sender
        // keeps the outcome of its own start, and later senders are not affected.
        AnalyticsSender::SimulateInitFailure (false);
        EXPECT_FALSE (failed.SendToServer ("SetCutLoss", false, false, false, false));
        EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 0u);
    }
    EXPECT_EQ (RequestsTo (peers ().good, EventPath).size (), before + 2);

    // The previous state is put back, including the case of no variable at all; otherwise later
    // tests would send their events to the good peer.
    if (given != nullptr)
        setenv ("ARDENO_ANALYTICS_HOST", saved.c_str (), 1);
    else
        unsetenv ("ARDENO_ANALYTICS_HOST");
}

} // namespace
