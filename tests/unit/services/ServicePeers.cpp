/*
 * Builds the shared peers on first use: a script fills a fresh temporary directory with
 * certificates, Peers takes its file names from there, and four servers are started. TestPeers
 * keeps that one result for the whole binary, null included, so a failed set-up is not tried
 * again. The destructor stops the servers before it removes their certificate directory.
 */
#include "services/ServicePeers.hpp"

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace servicetest {

namespace {

std::string MakeCerts ()
{
    char dir[] = "/tmp/ardeno-test-certs-XXXXXX";
    if (mkdtemp (dir) == nullptr)
        return std::string ();
    const std::string command = std::string ("bash '") + ARDENO_MAKE_TEST_CERTS + "' '" + dir + "'";
    if (std::system (command.c_str ()) != 0)
        return std::string ();
    return dir;
}

} // namespace

Peers::Peers (const std::string& dir)
    : certDir (dir),
      caFile (dir + "/ca.pem"),
      good (dir + "/server.pem", dir + "/server.key"),
      other (dir + "/other.pem", dir + "/other.key"),
      stranger (dir + "/stranger.pem", dir + "/stranger.key"),
      plain ("", "")
{
}

Peers::~Peers ()
{
    good.Stop ();
    other.Stop ();
    stranger.Stop ();
    plain.Stop ();
    std::system (("rm -rf '" + certDir + "'").c_str ());
}

Peers* TestPeers ()
{
    static std::unique_ptr<Peers> peers = [] {
        const std::string dir = MakeCerts ();
        if (dir.empty ())
            return std::unique_ptr<Peers> ();
        auto made = std::make_unique<Peers> (dir);
        if (!made->good.Start () || !made->other.Start () || !made->stranger.Start () || !made->plain.Start ())
            return std::unique_ptr<Peers> ();
        return made;
    }();
    return peers.get ();
}

void PeerTest::SetUp ()
{
    // A fatal failure here leaves SetUp before the null pointer is used, and gtest then skips the
    // test body, where peers () would dereference it.
    ASSERT_NE (TestPeers (), nullptr) << "the loopback peers could not be made";
    setenv ("ARDENO_CA_FILE", TestPeers ()->caFile.c_str (), 1);
}

void PeerTest::TearDown ()
{
    unsetenv ("ARDENO_CA_FILE");
}

std::string Loopback (int port)
{
    return "127.0.0.1:" + std::to_string (port);
}

} // namespace servicetest
