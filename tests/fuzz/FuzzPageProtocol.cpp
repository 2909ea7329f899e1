// The page texts on arbitrary input: the whole path from a page's message to the reply
// script, and the input directly as a request, a reply, a push object and a text to
// escape (invariants in tests/unit/browser/PageProtocolCheck.hpp).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PageProtocolCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string broken = pagecheck::CheckPageProtocol (data, size);
    if (!broken.empty ()) {
        std::fprintf (stderr, "page protocol invariant broken: %s\n", broken.c_str ());
        std::abort ();
    }
    return 0;
}
