// The update service's answer: any bytes give a result without a crash, and a location
// handed back is always an absolute https address.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "utils/Updater.hpp"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const vemrox::UpdateAnswer got = vemrox::EvaluateUpdateAnswer (reinterpret_cast<const char*> (data), size, 7, 0, 1);
    if (!got.location.empty () && !vemrox::IsHttpsAddress (got.location)) {
        std::fprintf (stderr, "location handed back that is no https address: %s\n", got.location.c_str ());
        std::abort ();
    }
    return 0;
}
