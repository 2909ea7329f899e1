// The loopback peers of the service tests, made once per test binary: certificates from
// make-test-certs.sh, an HTTPS peer per certificate, a plain HTTP peer, a silent TCP
// listener and a refusing port. ARDENO_CA_FILE names the test CA while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ServicePeer.hpp"

namespace servicetest {

struct Peers {
    std::string certDir;
    std::string caFile;
    testpeer::ServicePeer good;      // signed by the test CA for 127.0.0.1
    testpeer::ServicePeer other;     // signed by the test CA for other.invalid only
    testpeer::ServicePeer stranger;  // self-signed, outside the CA
    testpeer::ServicePeer plain;     // plain HTTP
    testpeer::SilentListener silent;
    testpeer::ClosedPort closed;

    explicit Peers (const std::string& dir);
    ~Peers ();
};

// The peers, or null when they could not be made (the test then fails on its own).
Peers* TestPeers ();

// Sets ARDENO_CA_FILE to the test CA for the test and clears it after.
class PeerTest : public ::testing::Test {
protected:
    void SetUp () override;
    void TearDown () override;
    Peers& peers () { return *TestPeers (); }
};

// "host:port" of a loopback port.
std::string Loopback (int port);

} // namespace servicetest
