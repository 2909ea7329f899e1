// The update check against loopback peers with real TLS: what answers mean, and how a
// transport that fails, misleads or floods ends as "no update" with one line on stderr.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "services/ServicePeers.hpp"
#include "utils/Updater.hpp"

namespace {

using servicetest::PeerTest;

// result is the pair from CheckUpdate: first says whether a newer version was found, second is the
// address to open, empty when none was accepted.
struct Outcome {
    std::pair<bool, std::string> result;
    std::string stderrText;
    double seconds = 0.0;
};

// Counts newline characters, so a message counts once it is ended by a newline; an unfinished last
// line adds nothing.
size_t Lines (const std::string& text)
{
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

Outcome Check (const std::string& address, unsigned int major = 7, unsigned int minor = 0, unsigned int patch = 1)
{
    vemrox::Updater& updater = vemrox::Updater::instance ();
    // The updater is a single instance shared by the tests, so address and installed version are
    // set before every check; otherwise the values of an earlier test would still apply.
    updater.Setup (address, "...", major, minor, patch);
    Outcome outcome;
    testing::internal::CaptureStderr ();
    // The steady clock does not jump when the system time is adjusted, so the limits on seconds
    // hold on any machine.
    const auto start = std::chrono::steady_clock::now ();
    outcome.result = updater.CheckUpdate ();
    outcome.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
    // gtest allows one stderr capture at a time. It has to be ended here, before the next call of
    // Check starts another.
    outcome.stderrText = testing::internal::GetCapturedStderr ();
    return outcome;
}

// Both arguments are pasted in as raw JSON, which lets a case pass a number or a malformed value.
// A text has to bring its own quotes: Quoted ("/get") gives a JSON string, 42 stays a number.
std::string Answer (const std::string& version, const std::string& location)
{
    return "{\"version\":" + version + ",\"update_location\":" + location + ",\"changelog\":[\"x\"]}";
}

// The parts are raw JSON too, so "\"1\"" makes a quoted member and "-1" a negative one, which
// unsigned arguments could not express.
std::string Version (const std::string& major, const std::string& minor, const std::string& patch)
{
    return "{\"major\":" + major + ",\"minor\":" + minor + ",\"patch\":" + patch + "}";
}

// PeerTest has already set the test CA when a test body runs, so the good peer is trusted unless a
// test changes ARDENO_CA_FILE itself.
class UpdateCheck : public PeerTest {
protected:
    // Serves body at a path of its own on the good peer and checks it.
    Outcome Serve (const std::string& path, const std::string& body, unsigned int major = 7, unsigned int minor = 0,
                   unsigned int patch = 1)
    {
        testpeer::Route route;
        route.body = body;
        // The route must be in place before Check, which sends the request at once. The query is
        // added to the address alone; the route is registered under the bare path.
        peers ().good.SetRoute (path, route);
        return Check (peers ().good.Url (path) + "?id=ardeno", major, minor, patch);
    }

    std::string L () { return peers ().good.Url ("/get"); }
    std::string Quoted (const std::string& text) { return "\"" + text + "\""; }
};

TEST_F (UpdateCheck, AnswersAreComparedWithTheInstalledVersion)
{
    // The {port} mark must come back as the port of the good peer, because the returned location
    // is compared with L (), which carries the real number.
    const std::string loc = Quoted ("https://127.0.0.1:{port}/get");
    // newer and location are judged apart: a newer version with an unusable address still reports
    // true, but with an empty location and one line on stderr. An unusable version loses both.
    struct Case {
        std::string body;
        unsigned int major, minor, patch;
        bool newer;
        bool location;   // L handed back
        size_t lines;    // on stderr
    };
    // Parts are compared from major to patch, and the first difference decides: 8.0.0 is newer
    // than 7.9.3 although its minor and patch are lower. A version without minor, major 7 and
    // patch 5, reads as 7.0.5 and beats 7.0.1, while a missing version reads as 0.0.0 and does
    // not. 4294967296 is 2^32, one more than a 32-bit unsigned number holds, and is refused
    // instead of wrapping to 0.
    const Case cases[] = {
        {Answer (Version ("7", "0", "2"), loc), 7, 0, 1, true, true, 0},
        {Answer (Version ("7", "1", "0"), loc), 7, 0, 1, true, true, 0},
        {Answer (Version ("8", "0", "0"), loc), 7, 0, 1, true, true, 0},
        {Answer (Version ("8", "0", "0"), loc), 7, 9, 3, true, true, 0},
        {Answer (Version ("7", "0", "1"), loc), 7, 0, 1, false, true, 0},
        {Answer (Version ("7", "0", "0"), loc), 7, 0, 1, false, true, 0},
        {Answer (Version ("6", "9", "9"), loc), 7, 0, 1, false, true, 0},
        // Numbers, not texts: 10 is above 9.
        {Answer (Version ("7", "10", "0"), loc), 7, 9, 3, true, true, 0},
        {Answer (Version ("7", "9", "3"), loc), 7, 10, 0, false, true, 0},
        // A missing member counts as 0.
        {"{\"version\":{\"major\":7,\"patch\":5},\"update_location\":" + loc + "}", 7, 0, 1, true, true, 0},
        {"{\"update_location\":" + loc + "}", 7, 0, 1, false, true, 0},
        // A member of the wrong kind makes the whole answer unusable.
        {Answer (Version ("7", "1", "-1"), loc), 7, 0, 1, false, false, 1},
        {Answer (Version ("7", "\"1\"", "0"), loc), 7, 0, 1, false, false, 1},
        {Answer (Version ("8.0", "0", "0"), loc), 7, 0, 1, false, false, 1},
        {Answer (Version ("4294967296", "0", "0"), loc), 7, 0, 1, false, false, 1},
        {Answer ("\"7.1.0\"", loc), 7, 0, 1, false, false, 1},
        // Only an absolute https address may reach the browser.
        {Answer (Version ("7", "1", "0"), Quoted ("http://127.0.0.1:{port}/get")), 7, 0, 1, true, false, 1},
        {Answer (Version ("7", "1", "0"), Quoted ("file:///etc/hosts")), 7, 0, 1, true, false, 1},
        {Answer (Version ("7", "1", "0"), "42"), 7, 0, 1, true, false, 1},
        {Answer (Version ("7", "1", "0"), Quoted ("/get")), 7, 0, 1, true, false, 1},
        {Answer (Version ("7", "1", "0"), Quoted ("https:///get")), 7, 0, 1, true, false, 1},
        {Answer (Version ("7", "1", "0"), Quoted ("https://127.0.0.1:{port}/a b")), 7, 0, 1, true, false, 1},
        {Answer (Version ("7", "1", "0"), Quoted ("javascript:alert(1)")), 7, 0, 1, true, false, 1},
        // Answers that are no version object at all.
        {"not json", 7, 0, 1, false, false, 1},
        {"", 7, 0, 1, false, false, 1},
        {"[1,2]", 7, 0, 1, false, false, 1},
        {"{\"version\":", 7, 0, 1, false, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives every case a path of its own, /answer0, /answer1 and so on, so no case
        // can be answered with the body of another.
        const Outcome got = Serve ("/answer" + std::to_string (n++), c.body, c.major, c.minor, c.patch);
        EXPECT_EQ (got.result.first, c.newer) << c.body;
        EXPECT_EQ (got.result.second, c.location ? L () : std::string ()) << c.body;
        EXPECT_EQ (Lines (got.stderrText), c.lines) << c.body << "\n" << got.stderrText;
    }
}

TEST_F (UpdateCheck, ASecondCheckReadsOnlyItsOwnAnswer)
{
    // Both checks use one path and one updater. If text of the first answer stayed in the buffer,
    // the second would be read as two JSON documents in a row and fail instead of reporting 7.0.2.
    const Outcome first = Serve ("/again", Answer (Version ("7", "0", "1"), Quoted (L ())));
    EXPECT_FALSE (first.result.first);
    const Outcome second = Serve ("/again", Answer (Version ("7", "0", "2"), Quoted (L ())));
    EXPECT_TRUE (second.result.first) << second.stderrText;
    EXPECT_EQ (second.result.second, L ());
}

TEST_F (UpdateCheck, TheRequestIsOneGetOfTheAddress)
{
    // The peer keeps its requests across tests, so the count is taken first and the test looks at
    // the growth: exactly one more means no retry and no extra probe.
    const size_t before = peers ().good.Requests ().size ();
    Serve ("/vemrox_update/vemrox_update.php", Answer (Version ("7", "0", "1"), Quoted (L ())));
    const auto requests = peers ().good.Requests ();
    ASSERT_EQ (requests.size (), before + 1);
    EXPECT_EQ (requests.back ().method, "GET");
    EXPECT_EQ (requests.back ().target, "/vemrox_update/vemrox_update.php?id=ardeno");
}

TEST_F (UpdateCheck, AnHttpsRedirectIsFollowed)
{
    testpeer::Route moved;
    moved.status = 302;
    // The second hop stays on https and on the same peer, whose certificate is trusted; the last
    // recorded target shows that the answer came from /moved.
    moved.location = "https://127.0.0.1:{port}/moved";
    peers ().good.SetRoute ("/old", moved);
    testpeer::Route answer;
    answer.body = Answer (Version ("7", "1", "0"), Quoted (L ()));
    peers ().good.SetRoute ("/moved", answer);
    const Outcome got = Check (peers ().good.Url ("/old"));
    EXPECT_TRUE (got.result.first) << got.stderrText;
    EXPECT_EQ (got.result.second, L ());
    EXPECT_EQ (peers ().good.Requests ().back ().target, "/moved");
}

TEST_F (UpdateCheck, RedirectsLeavingHttpsOrLoopingAreFailures)
{
    // The plain peer offers a newer version on purpose. A client that followed the redirect down
    // to http would report true, and the request count of the plain peer would grow.
    testpeer::Route newer;
    newer.body = Answer (Version ("7", "1", "0"), Quoted (L ()));
    peers ().plain.SetRoute ("/", newer);
    testpeer::Route toPlain;
    toPlain.status = 302;
    toPlain.location = peers ().plain.Url ("/");
    peers ().good.SetRoute ("/to-plain", toPlain);
    testpeer::Route loop;
    loop.status = 302;
    // This route points at itself, so the check ends only if the number of redirects is limited.
    loop.location = "https://127.0.0.1:{port}/loop";
    peers ().good.SetRoute ("/loop", loop);

    const size_t plainBefore = peers ().plain.Requests ().size ();
    for (const char* path : {"/to-plain", "/loop"}) {
        const Outcome got = Check (peers ().good.Url (path));
        EXPECT_FALSE (got.result.first) << path;
        EXPECT_EQ (got.result.second, "") << path;
        EXPECT_EQ (Lines (got.stderrText), 1u) << path << got.stderrText;
    }
    // The result alone would not show a request that was sent and then ignored; the unchanged
    // count shows that plain HTTP was not asked at all.
    EXPECT_EQ (peers ().plain.Requests ().size (), plainBefore);
}

TEST_F (UpdateCheck, AnErrorStatusIsAFailureWhateverItsBody)
{
    for (int status : {500, 404}) {
        testpeer::Route route;
        route.status = status;
        // The body would be a valid answer with a newer version, so a true result would mean that
        // it was read in spite of the status.
        route.body = Answer (Version ("9", "0", "0"), Quoted (L ()));
        const std::string path = "/status" + std::to_string (status);
        peers ().good.SetRoute (path, route);
        const Outcome got = Check (peers ().good.Url (path));
        EXPECT_FALSE (got.result.first) << status;
        EXPECT_EQ (got.result.second, "") << status;
        EXPECT_EQ (Lines (got.stderrText), 1u) << got.stderrText;
        // The status number must stand in the message, so that the one line tells a 404 from a
        // 500.
        EXPECT_NE (got.stderrText.find (std::to_string (status)), std::string::npos) << got.stderrText;
    }
}

TEST_F (UpdateCheck, ASlowOrSilentServiceIsGivenUpWithinTheTimeOut)
{
    testpeer::Route held;
    // The answer is held for 10 seconds and the check must be over in less than 5, so a client
    // that simply waits fails both on time and by finding version 9.0.0.
    held.delayMs = 10000;
    held.body = Answer (Version ("9", "0", "0"), Quoted (L ()));
    peers ().good.SetRoute ("/held", held);
    // The two addresses stall at different stages. The held route completes the TLS handshake and
    // then delays its reply; the silent listener does not get that far, so the time limit must
    // cover setting up the connection as well.
    const std::string addresses[] = {peers ().good.Url ("/held"),
                                     "https://" + servicetest::Loopback (peers ().silent.Port ()) + "/get"};
    for (const std::string& address : addresses) {
        const Outcome got = Check (address);
        EXPECT_FALSE (got.result.first) << address;
        EXPECT_EQ (got.result.second, "") << address;
        EXPECT_LT (got.seconds, 5.0) << address;
        EXPECT_EQ (Lines (got.stderrText), 1u) << got.stderrText;
    }
}

TEST_F (UpdateCheck, AClosedPortKeepsTheTransferFailureLine)
{
    const Outcome got = Check ("https://" + servicetest::Loopback (peers ().closed.Port ()) + "/get");
    EXPECT_FALSE (got.result.first);
    EXPECT_EQ (got.result.second, "");
    // The words after the colon are libcurl's own text for a refused connection, so a libcurl that
    // words it differently breaks this comparison.
    EXPECT_EQ (got.stderrText, "curl_easy_perform() failed: Couldn't connect to server\n");
}

TEST_F (UpdateCheck, AnUntrustedPeerIsNeverAsked)
{
    testpeer::Route newer;
    newer.body = Answer (Version ("9", "0", "0"), Quoted (L ()));
    peers ().other.SetRoute ("/get", newer);
    peers ().stranger.SetRoute ("/get", newer);
    peers ().good.SetRoute ("/trusted-only", newer);
    // caFile false means that the check runs without ARDENO_CA_FILE, leaving the system's
    // certificates to decide.
    struct Case {
        testpeer::ServicePeer* peer;
        std::string host;
        bool caFile;
    };
    const Case cases[] = {
        {&peers ().other, "127.0.0.1", true},
        {&peers ().stranger, "127.0.0.1", true},
        {&peers ().stranger, "localhost", true},
        {&peers ().good, "127.0.0.1", false},  // the system store does not know the test CA
    };
    for (const Case& c : cases) {
        // The variable is not set again inside the loop, so the case without it has to stay last;
        // a case after it would run without the test CA too. SetUp restores it for the next test.
        if (!c.caFile)
            unsetenv ("ARDENO_CA_FILE");
        const size_t before = c.peer->Requests ().size ();
        const Outcome got = Check ("https://" + c.host + ":" + std::to_string (c.peer->Port ()) +
                                   (c.peer == &peers ().good ? "/trusted-only" : "/get"));
        EXPECT_FALSE (got.result.first) << c.host << c.peer->Port ();
        EXPECT_EQ (got.result.second, "");
        EXPECT_EQ (Lines (got.stderrText), 1u) << got.stderrText;
        // The certificate is checked during the TLS handshake, before any HTTP is sent, so a
        // refused peer must have recorded no new request, whatever route it offers.
        EXPECT_EQ (c.peer->Requests ().size (), before);
    }
}

// A CA file that is no regular file is refused before anything is sent: a named pipe
// would block the check for ever, a device would be read without end.
TEST_F (UpdateCheck, ACaFileThatIsNoRegularFileIsRefusedUnread)
{
    testpeer::Route newer;
    newer.body = Answer (Version ("9", "0", "0"), Quoted (L ()));
    peers ().good.SetRoute ("/get", newer);
    char folder[] = "/tmp/ardeno-ca-XXXXXX";
    ASSERT_NE (::mkdtemp (folder), nullptr);
    const std::string pipe = std::string (folder) + "/ca.pem";
    ASSERT_EQ (::mkfifo (pipe.c_str (), 0600), 0);
    // These are a named pipe, a character device and a directory: three things that exist under
    // their path, so a test for existence alone would let them through.
    for (const std::string& caFile : {pipe, std::string ("/dev/zero"), std::string (folder)}) {
        // This replaces the value from SetUp; TearDown clears the variable whichever value it
        // holds by then.
        setenv ("ARDENO_CA_FILE", caFile.c_str (), 1);
        const size_t before = peers ().good.Requests ().size ();
        const Outcome got = Check (L ());
        EXPECT_FALSE (got.result.first) << caFile;
        EXPECT_EQ (got.stderrText, "update check: cannot set up the request: ARDENO_CA_FILE: " + caFile + ": not a regular file\n");
        EXPECT_EQ (peers ().good.Requests ().size (), before) << caFile;
    }
    ::unlink (pipe.c_str ());
    ::rmdir (folder);
}

TEST_F (UpdateCheck, AnOversizedAnswerIsStoppedAtTheCap)
{
    // A chunked reply declares no total length in advance, so the cap has to act on the bytes as
    // they arrive and cannot rest on Content-Length alone.
    for (bool chunked : {false, true}) {
        testpeer::Route flood;
        // 10 * 1024 * 1024 is 10485760 bytes, sent by the peer as a stream.
        flood.streamBytes = 10u * 1024u * 1024u;
        flood.chunked = chunked;
        const std::string path = chunked ? "/flood-chunked" : "/flood";
        peers ().good.SetRoute (path, flood);
        const Outcome got = Check (peers ().good.Url (path));
        EXPECT_FALSE (got.result.first) << path;
        EXPECT_EQ (got.result.second, "") << path;
        EXPECT_EQ (Lines (got.stderrText), 1u) << got.stderrText;
        EXPECT_LT (got.seconds, 5.0) << path;
    }
}

TEST (UpdateAnswer, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // A parser that calls itself for every open bracket would need 100000 nested calls here. The
    // refusal has to come back as an ordinary result with a problem text, not as a crash.
    const std::string deep (100000, '[');
    const vemrox::UpdateAnswer got = vemrox::EvaluateUpdateAnswer (deep.data (), deep.size (), 7, 0, 1);
    EXPECT_FALSE (got.newer);
    EXPECT_EQ (got.location, "");
    EXPECT_FALSE (got.problem.empty ());
}

TEST (UpdateAnswer, BytesAfterTheObjectOrInsideTheAddressAreRefused)
{
    // The object is 23 bytes long, so the first byte behind it is at offset 23.
    const std::string object = "{\"version\":{\"major\":8}}";
    // Bytes after the object, also behind a zero byte where a reader would stop.
    for (const std::string& trailing : {object + " x", object + std::string (1, '\0') + "x", object + std::string (1, '\0')}) {
        // Pointer and size are passed, not a C string, so a zero byte and whatever follows it
        // still belong to the answer.
        const vemrox::UpdateAnswer refused = vemrox::EvaluateUpdateAnswer (trailing.data (), trailing.size (), 7, 0, 1);
        EXPECT_FALSE (refused.newer) << trailing.size ();
        // The reported position skips a blank but not a zero byte: with " x" it is 23 + 1 = 24,
        // with the zero byte it is 23. The sentence in the middle is the JSON parser's own and
        // changes if that library words it differently.
        EXPECT_EQ (refused.problem, "the answer is no JSON (The document root must not be followed by other values. at byte " +
                                        std::to_string (object.size () + (trailing[object.size ()] == ' ' ? 1 : 0)) + ")");
    }
    const std::string nul = "{\"version\":{\"major\":8},\"update_location\":\"https://a.example/\\u0000x\"}";
    const vemrox::UpdateAnswer got = vemrox::EvaluateUpdateAnswer (nul.data (), nul.size (), 7, 0, 1);
    EXPECT_TRUE (got.newer);
    EXPECT_EQ (got.location, "");
}

TEST (UpdateAnswer, OnlyAbsoluteHttpsAddressesWithAHostAreLocations)
{
    // The scheme is matched without regard to case and must be followed by two slashes and a host:
    // user@ or a port alone is not enough. The port must be digits, so 8o fails, and letters
    // outside ASCII are refused. A backslash is refused as well, since some readers take it for a
    // slash and would see a different host.
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"https://example.com/update?v=7.1.0", true},
        {"HTTPS://Example.com", true},
        {"https://[::1]:8443/x", true},
        {"http://example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.com", false},
        {"https://:80/", false},
        {"https://user@/", false},
        {"https://example.com:8o/", false},
        {"https://[::1/", false},
        {"https://ex\xC3\xA4mple.com", false},
        {"https://example.com/\n", false},
        {"https://example.com\\@evil.com", false},
        // Characters the URL parser lets into a host name, which no host name has.
        {"https://a|b.example/", false},
        {"https://a{b}.example/", false},
        {"ftp://example.com/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (vemrox::IsHttpsAddress (c.text), c.taken) << c.text;
}

TEST (UpdateAnswer, TheWriteCallbackRefusesBytesPastTheCap)
{
    std::string text;
    std::string block (1024, 'a');
    // Whole blocks fill the text exactly to the cap, which works because the cap is a multiple of
    // the block size; the size check below would fail otherwise.
    for (size_t i = 0; i < vemrox::Updater::MaxAnswerBytes / block.size (); ++i)
        ASSERT_EQ (vemrox::Updater::WriteCallback (&block[0], 1, block.size (), &text), block.size ());
    char one = 'b';
    // libcurl takes a return value other than the number of bytes offered as an error and ends the
    // transfer, so 0 for one byte stops the download.
    EXPECT_EQ (vemrox::Updater::WriteCallback (&one, 1, 1, &text), 0u);
    EXPECT_EQ (text.size (), vemrox::Updater::MaxAnswerBytes);
    // A product that overflows is refused, not wrapped.
    std::string empty;
    // SIZE_MAX * 2 would wrap to SIZE_MAX - 1, so the product cannot be trusted as a length. The
    // call must return before it reads from the single byte behind the pointer.
    EXPECT_EQ (vemrox::Updater::WriteCallback (&one, SIZE_MAX, 2, &empty), 0u);
    EXPECT_TRUE (empty.empty ());
}

} // namespace
