// The service host override: only host[:port] is taken, and a bad one asks nobody.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "utils/HttpsRequest.hpp"

namespace {

TEST (ServiceHost, OnlyHostAndPortAreAccepted)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Ports run from 1 to 65535: [::1]:65535 passes while 0 and 65536 fail, and a sign (+443) or a
    // trailing letter (44a) is refused instead of being skipped. An IPv6 address passes in closed
    // brackets, with or without a port; bare ::1, [::1 and the name in [host] do not.
    const Case cases[] = {
        {"127.0.0.1:8443", true},
        {"localhost", true},
        {"update.example.com", true},
        {"a-b.example:1", true},
        {"[::1]:65535", true},
        {"[::1]", true},
        {"", false},
        {":443", false},
        {"host:", false},
        {"host:0", false},
        {"host:65536", false},
        {"host:+443", false},
        {"host:44a", false},
        {"https://host", false},
        {"host/path", false},
        {"host?id=x", false},
        {"user@host", false},
        {"host#x", false},
        {"ho st", false},
        {"host\n", false},
        {"-host", false},
        {"host..example", false},
        {"host.", false},
        {"[::1", false},
        {"[::1]x", false},
        {"[host]", false},
        {"::1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (vemrox::IsValidServiceHost (c.text), c.valid) << "'" << c.text << "'";
}

TEST (ServiceHost, TheOverrideWinsAndABadOneGivesNoHost)
{
    const char* name = "ARDENO_TEST_SERVICE_HOST";
    std::string host;

    // The fallback to built.example needs the variable to be absent, so a value left in the
    // environment is removed first.
    unsetenv (name);
    EXPECT_TRUE (vemrox::ServiceHost (name, "built.example", host));
    EXPECT_EQ (host, "built.example");

    setenv (name, "127.0.0.1:4443", 1);
    EXPECT_TRUE (vemrox::ServiceHost (name, "built.example", host));
    EXPECT_EQ (host, "127.0.0.1:4443");

    for (const char* bad : {"", "evil.example/x?", "127.0.0.1:99999"}) {
        // The marker proves that a refused override leaves the output string untouched, so a
        // caller must go by the returned false and not by what host holds.
        host = "untouched";
        setenv (name, bad, 1);
        testing::internal::CaptureStderr ();
        EXPECT_FALSE (vemrox::ServiceHost (name, "built.example", host)) << bad;
        const std::string err = testing::internal::GetCapturedStderr ();
        EXPECT_EQ (err, std::string (name) + " is not host[:port]; no request sent\n");
        EXPECT_EQ (host, "untouched");
    }
    unsetenv (name);
}

} // namespace
