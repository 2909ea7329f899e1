// The usage event's body, the identity it carries and the sender's queueing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <curl/curl.h>
#include <rapidjson/document.h>

#include "AnalyticsSender.hpp"
#include "AnalyticsTask.hpp"
#include "MessageLoopExecutor.hpp"
#include "TestHost.hpp"
#include "environment/Environment.hpp"
#include "report/ReportWindow.hpp"

namespace {

using namespace vemrox::analytics;

// The identity of the worked example: the host answers 27.0 build 5000 "INT".
AnalyticsParams ExampleParams ()
{
    // The constructor reads the parent version from the host, so the host must be bound before
    // this is called.
    AnalyticsParams params (7, 700);
    params.InitAddonBuildDate ("Oct  8 2026");
    params.SetOsVersion ("14.2.1");
    return params;
}

class UsageEvent : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::BindHost ();
        host::Reports ().Clear ();
        // Runs the tasks earlier tests left queued, so they can't run or report in the middle of
        // this case.
        GS::MessageLoopExecutor::RunPending ();
    }
    void TearDown () override
    {
        // Both failure switches outlive a single case; left on, they would break the cases that
        // follow.
        host::TheEnvironment ().applicationInfoError = NoError;
        AnalyticsSender::SimulateInitFailure (false);
        host::Reports ().Clear ();
    }
};

TEST_F (UsageEvent, BodyOfTheWorkedExampleByteForByte)
{
    // None of the four flags is set, which gives the addon_state of 5 in the expected text.
    const AnalyticsTask task (ExampleParams (), "PlaceTiles", ToAddonState (false, false, false, false));
    EXPECT_EQ (task.EventBody (),
               "{\"product_id\":7,\"product_version\":700,\"product_build_date\":\"2026.10.08\",\"parent\":\"ArchiCAD\","
               "\"parent_version\":\"27.0.5000 INT\",\"os\":\"MacOS\",\"os_version\":\"14.2.1\",\"addon_state\":5,"
               "\"function\":\"PlaceTiles\"}");
    // Shows that the host's version was read without an error report.
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST_F (UsageEvent, TextsAreEscapedAsJsonAndParseBackEqual)
{
    AnalyticsParams params = ExampleParams ();
    // A quote, a two-byte UTF-8 letter, a backslash and a newline. The letter must stay as raw
    // bytes while the other three are escaped.
    params.SetParentVersion (GS::UniString::FromUTF8 ("27.0 \"\xCE\xB2\"\\\n"));
    const AnalyticsTask task (params, GS::UniString::FromUTF8 ("Set\tCut"), 3);
    const std::string body = task.EventBody ();
    EXPECT_NE (body.find ("\"parent_version\":\"27.0 \\\"\xCE\xB2\\\"\\\\\\n\""), std::string::npos) << body;
    // A raw newline would be invalid inside a JSON string; only its escaped form may appear.
    EXPECT_EQ (body.find ('\n'), std::string::npos);

    rapidjson::Document doc;
    ASSERT_FALSE (doc.Parse (body.c_str ()).HasParseError ()) << body;
    ASSERT_TRUE (doc.IsObject ());
    const char* order[] = {"product_id", "product_version", "product_build_date", "parent", "parent_version",
                           "os", "os_version", "addon_state", "function"};
    // Must stop the test on a mismatch, since the loop below indexes the nine names by member
    // position.
    ASSERT_EQ (doc.MemberCount (), 9u);
    int i = 0;
    for (auto it = doc.MemberBegin (); it != doc.MemberEnd (); ++it, ++i)
        EXPECT_STREQ (it->name.GetString (), order[i]);
    EXPECT_EQ (doc["product_id"].GetUint (), 7u);
    EXPECT_EQ (doc["product_version"].GetUint (), 700u);
    EXPECT_STREQ (doc["product_build_date"].GetString (), "2026.10.08");
    EXPECT_STREQ (doc["parent"].GetString (), "ArchiCAD");
    EXPECT_EQ (std::string (doc["parent_version"].GetString ()), params.GetParentVersion ().ToUTF8 ());
    EXPECT_STREQ (doc["os"].GetString (), "MacOS");
    EXPECT_STREQ (doc["os_version"].GetString (), "14.2.1");
    EXPECT_EQ (doc["addon_state"].GetInt (), 3);
    EXPECT_STREQ (doc["function"].GetString (), "Set\tCut");
}

TEST_F (UsageEvent, BuildDateFromTheCompilerText)
{
    // The compiler pads a one-digit day with a space, and the result pads it with a zero. A text
    // that doesn't parse gives an empty date.
    const struct {
        const char* text;
        const char* date;
    } cases[] = {
        {"Oct  8 2026", "2026.10.08"},
        {"Jan  1 2027", "2027.01.01"},
        {"Dec 31 2030", "2030.12.31"},
        {"Xyz 1 2026", ""},
        {"anF 1 2026", ""},     // inside "JanFeb", not at a month's place
        {"Sept 1 2026", ""},    // a month name is three letters
        {"Oct", ""},
    };
    for (const auto& c : cases) {
        AnalyticsParams params (7, 700);
        params.InitAddonBuildDate (c.text);
        EXPECT_EQ (params.GetAddonBuildDate ().ToUTF8 (), c.date) << c.text;
    }
}

TEST_F (UsageEvent, AddonStateIsTheFirstTrueFlag)
{
    // The result is the position of the first true flag, counted from 1: here the second and third
    // are set, so 2. With none set it is 5.
    EXPECT_EQ (ToAddonState (false, true, true, false), 2);
    EXPECT_EQ (ToAddonState (false, false, false, false), 5);
    EXPECT_EQ (ToAddonState (true, true, true, true), 1);
    EXPECT_EQ (ToAddonState (false, false, true, true), 3);
    EXPECT_EQ (ToAddonState (false, false, false, true), 4);
}

TEST_F (UsageEvent, FailedHostVersionReadIsReportedWithoutAlertAndLeavesTheVersionEmpty)
{
    host::TheEnvironment ().applicationInfoError = APIERR_GENERAL;
    // The constructor itself makes the failing read, so the report is there before a getter is
    // called.
    const AnalyticsParams params (7, 700);
    EXPECT_TRUE (params.GetParentVersion ().IsEmpty ());
    // An ASSERT, because the next lines index the first entry.
    ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, "Error in GetServerApplicationInfo(): #APIERR_GENERAL");
    EXPECT_FALSE (host::Reports ().Entries ()[0].alert);
}

TEST_F (UsageEvent, SystemVersionIsTheFirstThreeNumbersOfTheRelease)
{
    // Missing numbers are filled with 0, so "6.8" gives "6.8.0"; a fourth number or a suffix is
    // dropped, and "6.x" stops at the letter. Without a leading number the answer is "?".
    const struct {
        const char* release;
        const char* version;
    } cases[] = {
        {"6.1.0-18-amd64", "6.1.0"},
        {"5.15.153.1-microsoft-standard-WSL2", "5.15.153"},
        {"6.8", "6.8.0"},
        {"6", "6.0.0"},
        {"6.x", "6.0.0"},
        {"linux", "?"},
        {"", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProcessInfoVersionOf (c.release), c.version) << c.release;
    // Reads the running system, so only the fact that a version was found can be checked.
    EXPECT_NE (getProcessInfoVersion_C (), "?");
}

TEST_F (UsageEvent, SendingQueuesATaskAndReturnsAtOnceAndTheSenderTakesItsTasksAlong)
{
    // The queue is shared by the whole process, so counts are compared with this start value, not
    // with zero.
    const size_t before = GS::MessageLoopExecutor::PendingCount ();
    {
        AnalyticsSender sender (7, 700);
        ASSERT_FALSE (sender.HasInitError ());
        EXPECT_TRUE (sender.SendToServer ("SetCutLoss", false, false, false, false));
        EXPECT_TRUE (sender.SendToServer ("PlaceTiles"));
        // Both tasks are still pending, which shows that the calls queued them without running
        // them.
        EXPECT_EQ (GS::MessageLoopExecutor::PendingCount (), before + 2);
        ASSERT_EQ (sender.SentEvents ().GetSize (), 2u);
        EXPECT_EQ (sender.SentEvents ()[0].ToUTF8 (), "SetCutLoss");
    }
    // Leaving the block destroyed the sender, and its two unsent tasks left the queue with it.
    EXPECT_EQ (GS::MessageLoopExecutor::PendingCount (), before);
}

TEST_F (UsageEvent, AfterAFailedGlobalStartNothingIsQueued)
{
    AnalyticsSender::SimulateInitFailure (true);
    AnalyticsSender failed (7, 700);
    // Switched off at once: the failed sender keeps its own error, while the one built further
    // down starts normally.
    AnalyticsSender::SimulateInitFailure (false);
    EXPECT_TRUE (failed.HasInitError ());
    const size_t before = GS::MessageLoopExecutor::PendingCount ();
    EXPECT_FALSE (failed.SendToServer ("SetCutLoss", false, false, false, false));
    EXPECT_FALSE (failed.SendToServer ("SetCutLoss"));
    EXPECT_EQ (GS::MessageLoopExecutor::PendingCount (), before);
    EXPECT_EQ (failed.SentEvents ().GetSize (), 0u);

    // Assignment hands over the failure and the identity, not the record.
    AnalyticsSender working (8, 800);
    EXPECT_TRUE (working.SendToServer ("EditTiles"));
    // The target keeps its single recorded event but takes over product id 7 and the init error,
    // so its next send is refused.
    working = failed;
    EXPECT_TRUE (working.HasInitError ());
    EXPECT_EQ (working.GetProductId (), 7);
    EXPECT_EQ (working.SentEvents ().GetSize (), 1u);
    EXPECT_FALSE (working.SendToServer ("EditTiles"));
}

TEST_F (UsageEvent, AnInvalidAddressOverrideSendsNothingAndSaysSoOnce)
{
    const char* given = std::getenv ("ARDENO_ANALYTICS_HOST");
    // Copied before the first setenv, which may invalidate the pointer getenv returned.
    const std::string saved = given != nullptr ? given : "";
    const bool wasSet = given != nullptr;
    // In order: empty, a space, port 0, a port above 65535, letters after the port, a path, a user
    // part and a leading dash.
    const char* bad[] = {"", "host name", "peer:0", "peer:70000", "peer:12a", "evil/path", "user@peer", "-peer"};
    for (const char* value : bad) {
        setenv ("ARDENO_ANALYTICS_HOST", value, 1);
        // A new task for each value, so each one has to give its own single line on stderr.
        AnalyticsTask task (ExampleParams (), "SetCutLoss", 5);
        testing::internal::CaptureStderr ();
        EXPECT_EQ (task.CallServerCommand (), 0) << value;
        const std::string err = testing::internal::GetCapturedStderr ();
        EXPECT_EQ (std::count (err.begin (), err.end (), '\n'), 1) << value << ": " << err;
        EXPECT_NE (err.find ("ARDENO_ANALYTICS_HOST"), std::string::npos) << err;
    }
    // A valid override replaces host and port only; the https scheme and the path stay fixed.
    setenv ("ARDENO_ANALYTICS_HOST", "127.0.0.1:8443", 1);
    std::string url;
    EXPECT_TRUE (AnalyticsAddress (url));
    EXPECT_EQ (url, "https://127.0.0.1:8443/api/v1/analytics/");
    unsetenv ("ARDENO_ANALYTICS_HOST");
    EXPECT_TRUE (AnalyticsAddress (url));
    // Here the name is the compile-time macro, the fallback once the environment variable of the
    // same name is gone.
    EXPECT_EQ (url, std::string ("https://") + ARDENO_ANALYTICS_HOST + "/api/v1/analytics/");
    // Later tests rely on this variable to stay on loopback. The checks above are EXPECTs, so a
    // failed one still reaches this line.
    if (wasSet)
        setenv ("ARDENO_ANALYTICS_HOST", saved.c_str (), 1);
}

} // namespace

namespace {

using vemrox::analytics::AnalyticsTask;

TEST (UsageEventPost, NothingButHttpsIsAskedAndAClosedPortIsAQuietFailure)
{
    // These cases don't use the fixture, so they bind the host and empty the report window
    // themselves.
    testhost::BindHost ();
    host::Reports ().Clear ();
    const GS::UniString body ("{}");
    // A refused connection and a refused scheme both come back as 0, and neither may leave a
    // report.
    EXPECT_EQ (AnalyticsTask::PostURL ("https://127.0.0.1:1/api/v1/analytics/", body), 0);
    EXPECT_EQ (AnalyticsTask::PostURL ("http://127.0.0.1:1/api/v1/analytics/", body), 0);
    EXPECT_EQ (AnalyticsTask::PostURL ("file:///etc/hostname", body), 0);
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
}

TEST (UsageEventPost, AnOptionTheLibraryRefusesIsAlertedWithItsTextEvenWhenTheErrorBufferIsEmpty)
{
    testhost::BindHost ();
    host::Reports ().Clear ();
    // libcurl refuses texts past its input limit when the option is set, before any transfer.
    const std::string url = "https://127.0.0.1:1/" + std::string (8000001, 'a');
    // libcurl fills the error buffer during a transfer, and none has begun here, so the text has
    // to come from the error code. Unlike a failed connection, this is shown as an alert.
    EXPECT_EQ (AnalyticsTask::PostURL (url.c_str (), GS::UniString ("{}")), 0);
    ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, curl_easy_strerror (CURLE_BAD_FUNCTION_ARGUMENT));
    EXPECT_TRUE (host::Reports ().Entries ()[0].alert);
    host::Reports ().Clear ();
}

TEST (UsageEventPost, EscapePercentEncodesTheUtf8Form)
{
    // Works byte by byte: the space becomes %20, the slash %2F, and the one letter past ASCII
    // gives two escapes, %C3%9F. Plain letters pass unchanged.
    EXPECT_EQ (AnalyticsTask::Escape (GS::UniString::FromUTF8 ("a b/\xC3\x9F")).ToUTF8 (), "a%20b%2F%C3%9F");
    EXPECT_EQ (AnalyticsTask::Escape (GS::UniString ()).ToUTF8 (), "");
}

} // namespace
