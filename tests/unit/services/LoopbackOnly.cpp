// Every run of the unit tests stays on loopback, under ctest or not: both service hosts
// point at a port that refuses connections unless the environment names its own, and no
// proxy is asked.
#include <cstdlib>

namespace {

struct LoopbackOnly {
    LoopbackOnly ()
    {
        setenv ("ARDENO_UPDATE_HOST", "127.0.0.1:1", 0);
        setenv ("ARDENO_ANALYTICS_HOST", "127.0.0.1:1", 0);
        setenv ("no_proxy", "*", 1);
        setenv ("NO_PROXY", "*", 1);
    }
};

const LoopbackOnly loopbackOnly;

} // namespace
