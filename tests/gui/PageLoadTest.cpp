// Loading a page: the main frame's failures (a missing file, HTTP errors, a refused
// connection, a certificate not accepted) reach the load-failed handler once; https with
// a certificate accepted for its host only; header lines and form data reach the server.
#include "GuiHost.hpp"
#include "PageHarness.hpp"

#include "ServicePeer.hpp"
#include "WebViewController.hpp"
#include "panels/PanelWindows.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace pagetest;
using vemrox::BrowserWrapper;

// A page a peer serves: it reports "loaded" with its address.
const std::string ServedPage = std::string ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script>") + PageScript +
                               "</script></head><body><script>report('loaded', location.pathname);</script></body></html>";

// Whatever the status, the body is the same page that reports "loaded". A 404 or 500 whose content
// the view did run would therefore show up as a report in the controller.
testpeer::Route Html (int status = 200)
{
    testpeer::Route route;
    route.status = status;
    route.body = ServedPage;
    route.contentType = "text/html";
    return route;
}

// Test certificates (made once) and the peers that use them.
struct Peers {
    // Folder of the certificate files. Tests build paths from it, and TearDownTestSuite deletes it
    // with all it holds.
    std::string dir;
    // plain is given no certificate. good and stranger each present their own, and stranger's is
    // one that no test accepts.
    std::unique_ptr<testpeer::ServicePeer> plain, good, stranger;
};

// The peers are made on the first call and kept in a function-local static, so all tests share
// them. A failure at any step is kept as well: later calls return the same null and nothing is
// tried again.
Peers* TestPeers ()
{
    static std::unique_ptr<Peers> peers = [] {
        auto made = std::make_unique<Peers> ();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char dir[] = "/tmp/ardeno-page-certs-XXXXXX";
        if (mkdtemp (dir) == nullptr)
            return std::unique_ptr<Peers> ();
        made->dir = dir;
        // The script gets the folder as its one argument, with both paths quoted so that spaces do
        // not split them. The server and stranger .pem and .key files named below are expected in
        // that folder afterwards.
        if (std::system ((std::string ("bash '") + ARDENO_MAKE_TEST_CERTS + "' '" + made->dir + "'").c_str ()) != 0)
            return std::unique_ptr<Peers> ();
        made->plain = std::make_unique<testpeer::ServicePeer> ("", "");
        made->good = std::make_unique<testpeer::ServicePeer> (made->dir + "/server.pem", made->dir + "/server.key");
        made->stranger = std::make_unique<testpeer::ServicePeer> (made->dir + "/stranger.pem", made->dir + "/stranger.key");
        // All three peers serve the same four paths, so a test can switch peers and keep the path.
        // Any other path, such as /nowhere, has no route here and is expected to answer 404.
        for (testpeer::ServicePeer* peer : {made->plain.get (), made->good.get (), made->stranger.get ()}) {
            peer->SetRoute ("/page.html", Html ());
            peer->SetRoute ("/form", Html ());
            peer->SetRoute ("/missing.html", Html (404));
            peer->SetRoute ("/broken.html", Html (500));
            // One peer that does not start gives up the whole set: returning here destroys made,
            // and with it the peers already started.
            if (!peer->Start ())
                return std::unique_ptr<Peers> ();
        }
        return made;
    }();
    return peers.get ();
}

class PageLoadTest : public testing::Test {
protected:
    void SetUp () override
    {
        // A fatal failure in SetUp makes gtest skip the test body, which is why the bodies use
        // TestPeers () without a null check.
        ASSERT_NE (TestPeers (), nullptr) << "the loopback peers could not be made";
    }
    void TearDown () override
    {
        // The count is polled for up to 3000 ms instead of being read once, because a view may go
        // a little later than the dialog that showed it.
        EXPECT_TRUE (Spin ([] { return BrowserWrapper::LiveViewCount () == 0; }, 3000))
            << BrowserWrapper::LiveViewCount () << " views outlived their pages";
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0);
    }
    static void TearDownTestSuite ()
    {
        if (TestPeers () == nullptr)
            return;
        // The static that owns the peers lives until the program exits, so they are stopped here
        // explicitly, before their certificate folder is removed.
        for (auto* peer : {TestPeers ()->plain.get (), TestPeers ()->good.get (), TestPeers ()->stranger.get ()})
            peer->Stop ();
        std::system (("rm -rf '" + TestPeers ()->dir + "'").c_str ());
    }

    // Loads the address in a page dialog until it failed or reported "loaded", then a
    // little longer, so a second failure would show.
    static PageDialog* Load (PageDialog& page, FakeController& controller, const std::string& url,
                             const std::string& header = std::string (), const std::string& postData = std::string ())
    {
        // Either outcome ends the wait, so good and failing addresses share this helper. The
        // caller finds out which one came from page.failures and from the controller.
        EXPECT_TRUE (page.Run ([&] { page.Load (url, header, postData); },
                               [&] { return !page.failures.empty () || !controller.Seen ("loaded").empty (); })) << url;
        // The condition never holds, so the full 300 ms pass. Checks for exactly one failure
        // depend on this pause.
        Spin ([] { return false; }, 300);
        return &page;
    }
};

TEST_F (PageLoadTest, MainFrameFailuresReachTheHandlerOnce)
{
    testpeer::ClosedPort closed;
    const std::string unknownIssuer = "The server's certificate was not accepted (unknown issuer)";
    // reason selects the check: an empty text means the page must load, "*" accepts any non-empty
    // reason, and anything else must match exactly. "*" is used where the wording is not fixed by
    // the test, as for a refused connection.
    struct Case { const char* what; std::string url; std::string reason; };
    const Case cases[] = {
        {"a missing file", PageFile ("there.html", "") + ".missing", "*"},
        {"HTTP 404", TestPeers ()->plain->Url ("/missing.html"), "HTTP status 404"},
        {"HTTP 500", TestPeers ()->plain->Url ("/broken.html"), "HTTP status 500"},
        {"an unrouted address (404)", TestPeers ()->plain->Url ("/nowhere"), "HTTP status 404"},
        {"a refused connection", "http://127.0.0.1:" + std::to_string (closed.Port ()) + "/page.html", "*"},
        {"a self-signed certificate", TestPeers ()->stranger->Url ("/page.html"), unknownIssuer},
        {"a page that loads", TestPeers ()->plain->Url ("/page.html"), ""},
    };
    for (const Case& c : cases) {
        // A new controller and page for each case, so that reports and failures counted below
        // belong to this address alone.
        FakeController controller;
        PageDialog page;
        Load (page, controller, c.url);
        // The good page is the counterpart to the failures: it shows that "loaded" does arrive
        // through the same steps. The page reports location.pathname, so the expected text has no
        // host or port.
        if (c.reason.empty ()) {
            EXPECT_TRUE (page.failures.empty ()) << c.what << ": " << (page.failures.empty () ? "" : page.failures[0]);
            EXPECT_EQ (controller.Seen ("loaded"), std::vector<std::string> {"/page.html"}) << c.what;
            continue;
        }
        // An assertion, because failures[0] is read next. A wrong count ends the whole test,
        // including the cases still to come.
        ASSERT_EQ (page.failures.size (), 1u) << c.what;
        if (c.reason == "*") {
            EXPECT_FALSE (page.failures[0].empty ()) << c.what;
        } else {
            EXPECT_EQ (page.failures[0], c.reason) << c.what;
        }
        EXPECT_TRUE (controller.Seen ("loaded").empty ()) << c.what << ": an error page ran";
    }
}

// The failure handler closes the page, as the page controller does.
TEST_F (PageLoadTest, HandlerMayCloseThePage)
{
    FakeController controller;
    PageDialog page;
    // The handler has to record the reason itself, since Load waits for page.failures to fill. It
    // then closes the wrapper from inside that wrapper's own callback, so the wrapper must cope
    // with being closed while it is still reporting.
    page.wrapper.SetLoadFailedHandler ([&] (const std::string& reason) {
        page.failures.push_back (reason);
        page.wrapper.Close ();
        page.dialog->Abort ();
    });
    Load (page, controller, TestPeers ()->plain->Url ("/missing.html"));
    EXPECT_EQ (page.failures, std::vector<std::string> {"HTTP status 404"});
    EXPECT_FALSE (page.wrapper.IsConnected ());
}

// Once the page asked for has loaded, a navigation of its own that fails (a missing file,
// an HTTP error) is logged and leaves the page open and working; an address the add-on
// loads into it afterwards is its to report again.
TEST_F (PageLoadTest, AFailedNavigationOfALoadedPageKeepsItOpen)
{
    // The suffix turns the address of a page file into one for which no file was written.
    const std::string missing = PageFile ("gone.html", "") + ".missing";
    struct Case { const char* what; std::string page; std::string target; const char* logged; };
    const Case cases[] = {
        {"to a missing file", PageFile ("in-use.html", "<script>report('loaded', '');</script>"), missing,
         "Page navigation failed: "},
        {"to an HTTP error", TestPeers ()->plain->Url ("/page.html"), TestPeers ()->plain->Url ("/missing.html"),
         "Page navigation failed: HTTP status 404"},
    };
    for (const Case& c : cases) {
        FakeController controller;
        LogCapture log;
        PageDialog page;
        // Run asks the condition below again and again, so step remembers how far the case has
        // come. Each action is taken once, on the way to the next step: navigate after "loaded",
        // load the missing address after the log line, finish on the reported failure.
        enum class Step { Loading, Navigating, Reloading } step = Step::Loading;
        bool answered = false;
        std::vector<std::string> failuresAfterNavigation;
        EXPECT_TRUE (page.Run ([&] { page.Load (c.page); }, [&] {
            vemrox::WebViewController* view = page.View ();
            switch (step) {
                case Step::Loading:
                    // The navigation must wait for the report. Started earlier, its failure could
                    // count as that of the page the add-on asked for, which goes to the handler
                    // and not to the log.
                    if (!controller.Seen ("loaded").empty ()) {
                        step = Step::Navigating;
                        view->ExecuteJavascript ("location.href = '" + c.target + "'");
                    }
                    return false;
                case Step::Navigating: {
                    // For the missing file only the start of the line is looked for, as the reason
                    // after it is left open. For the HTTP error the status is part of the text.
                    if (!log.Has (c.logged))
                        return false;
                    // The page is still there and answers.
                    std::string value;
                    // One script checks both directions: report() must reach the controller, and
                    // the value of the last expression, 'still', must come back to the caller.
                    answered = view->StringByEvaluatingJavaScript ("report('after', 'yes'); 'still'", value) && value == "still";
                    // Copied before the next load, which is meant to add a failure to the same
                    // list.
                    failuresAfterNavigation = page.failures;
                    step = Step::Reloading;
                    view->LoadUrl (missing, std::string (), std::string ());
                    return false;
                }
                case Step::Reloading:
                    return !page.failures.empty ();
            }
            // Not reached, as each case above returns. It gives the lambda a value on the path
            // after the switch.
            return true;
        })) << c.what;
        // gtest evaluates the streamed message only when the check fails, so element 0 is read
        // only if there is one.
        EXPECT_TRUE (failuresAfterNavigation.empty ()) << c.what << ": " << failuresAfterNavigation[0];
        EXPECT_TRUE (answered) << c.what;
        EXPECT_EQ (controller.Seen ("after").size (), 1u) << c.what;
        // One in total: none from the navigation and one from the LoadUrl after it.
        EXPECT_EQ (page.failures.size (), 1u) << c.what << ": a new address of the add-on's own is reported";
    }
}

// The order of the steps matters. An acceptance is given without a page and applies to pages
// opened later, so the loads that must be refused come before the call that accepts the
// certificate for 127.0.0.1.
TEST_F (PageLoadTest, HttpsLoadsWithTheCertificateAcceptedForItsHostOnly)
{
    const std::string url = TestPeers ()->good->Url ("/page.html");
    {
        FakeController controller;
        PageDialog page;
        Load (page, controller, url);
        EXPECT_EQ (page.failures, std::vector<std::string> {"The server's certificate was not accepted (unknown issuer)"});
    }
    std::string error;
    // Refusals say why in texts of the resources.
    EXPECT_FALSE (BrowserWrapper::AllowCertificateForHost (TestPeers ()->dir + "/none.pem", "127.0.0.1", error));
    EXPECT_EQ (error, TestPeers ()->dir + "/none.pem: cannot read the file (No such file or directory)");
    // The file is the one accepted further down, so only the empty host can be the cause of this
    // refusal.
    EXPECT_FALSE (BrowserWrapper::AllowCertificateForHost (TestPeers ()->dir + "/server.pem", "", error));
    EXPECT_EQ (error, "no host given");
    // Accepted for another host, it changes nothing here.
    ASSERT_TRUE (BrowserWrapper::AllowCertificateForHost (TestPeers ()->dir + "/server.pem", "localhost", error)) << error;
    {
        FakeController controller;
        PageDialog page;
        Load (page, controller, url);
        EXPECT_EQ (page.failures.size (), 1u) << "accepted for localhost, used on 127.0.0.1";
    }
    ASSERT_TRUE (BrowserWrapper::AllowCertificateForHost (TestPeers ()->dir + "/server.pem", "127.0.0.1", error)) << error;
    {
        // The same address that was refused twice now loads, and only the acceptance has changed
        // in between.
        FakeController controller;
        PageDialog page;
        Load (page, controller, url);
        EXPECT_TRUE (page.failures.empty ()) << page.failures[0];
        EXPECT_EQ (controller.Seen ("loaded"), std::vector<std::string> {"/page.html"});
    }
    {
        // Another certificate on the same host is still refused.
        FakeController controller;
        PageDialog page;
        Load (page, controller, TestPeers ()->stranger->Url ("/page.html"));
        EXPECT_EQ (page.failures.size (), 1u);
    }
}

TEST_F (PageLoadTest, HeaderLinesReachTheServer)
{
    FakeController controller;
    PageDialog page;
    // The peer's list of requests goes on across tests. Its size before the load is the index of
    // the first request this load makes.
    const size_t before = TestPeers ()->plain->Requests ().size ();
    // Spaces around a value are dropped, so "first " arrives as "first", and a colon without a
    // space after it is enough. The empty line ends the headers: X-Three is well formed but stands
    // after it, so no value is expected.
    Load (page, controller, TestPeers ()->plain->Url ("/page.html?headers"),
          "X-One: first \r\nX-Two:second\r\n\r\nNoColon\r\nX-Three: 12:30");
    EXPECT_EQ (controller.Seen ("loaded").size (), 1u);
    const std::vector<testpeer::Received> requests = TestPeers ()->plain->Requests ();
    // Guards the index below. More than one new request is allowed, as only the first is looked
    // at.
    ASSERT_GT (requests.size (), before);
    const testpeer::Received& got = requests[before];
    EXPECT_EQ (got.target, "/page.html?headers");
    EXPECT_EQ (got.Header ("X-One"), "first");
    EXPECT_EQ (got.Header ("X-Two"), "second");
    EXPECT_EQ (got.Header ("X-Three"), "");
    EXPECT_EQ (got.Header ("NoColon"), "");
}

TEST_F (PageLoadTest, FormDataIsPostedOnlyAsOneJsonObject)
{
    struct Case { const char* what; std::string postData; std::string body; };
    // In the first case the line breaks between members do not matter and the members keep their
    // order. "roof & tile" becomes roof+%26+tile, so its ampersand cannot be taken for the one
    // that separates name from count=2. An empty body marks text that must be refused.
    const Case cases[] = {
        {"a braced object over several lines", "{\n  \"name\": \"roof & tile\",\r\n  \"count\": 2\n}", "name=roof+%26+tile&count=2"},
        {"a script object literal", "name: 'roof'", ""},
    };
    for (const Case& c : cases) {
        FakeController controller;
        PageDialog page;
        LogCapture log;
        const size_t before = TestPeers ()->plain->Requests ().size ();
        // A refusal is seen in the log and not as a failure or a report, so this case waits for
        // the log line instead of using Load.
        if (c.body.empty ()) {
            EXPECT_TRUE (page.Run ([&] { page.Load (TestPeers ()->plain->Url ("/form"), "", c.postData); },
                                   [&] { return log.Has ("Form data refused: "); })) << c.what;
            // Gives a request sent in spite of the refusal time to arrive before the requests are
            // counted.
            Spin ([] { return false; }, 300);
            EXPECT_EQ (TestPeers ()->plain->Requests ().size (), before) << c.what;
            continue;
        }
        Load (page, controller, TestPeers ()->plain->Url ("/form"), "", c.postData);
        EXPECT_EQ (controller.Seen ("loaded"), std::vector<std::string> {"/form"}) << c.what;
        const std::vector<testpeer::Received> requests = TestPeers ()->plain->Requests ();
        // Exactly one new request: the form must not be sent twice, and the index before is then
        // valid.
        ASSERT_EQ (requests.size (), before + 1) << c.what;
        EXPECT_EQ (requests[before].method, "POST") << c.what;
        EXPECT_EQ (requests[before].body, c.body) << c.what;
        EXPECT_TRUE (page.failures.empty ()) << c.what;
    }
}

TEST_F (PageLoadTest, WithoutAddressTheViewShowsTheBlankPage)
{
    PageDialog page;
    std::string address;
    // The view may not exist yet when the condition is first asked, hence the null check. The wait
    // ends with the first script that succeeds, which also fills address.
    EXPECT_TRUE (page.Run ([&] { page.wrapper.LoadUrl (page.dialog->GetNativeWindow (), GS::UniString (PageDialog::GuidText)); },
                           [&] { return page.View () != nullptr && page.View ()->StringByEvaluatingJavaScript ("location.href", address); }));
    EXPECT_EQ (address, "about:blank");
    EXPECT_TRUE (page.failures.empty ());
}

} // namespace
