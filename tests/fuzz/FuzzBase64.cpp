// Base64: decoding any input reads only its bytes and agrees across the codec and its
// wrappers; every input comes back through encoding and decoding.
#include <cstdio>
#include <cstdlib>

#include "Base64Check.hpp"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string failure = base64check::Check (data, size);
    if (!failure.empty ()) {
        std::fprintf (stderr, "%s\n", failure.c_str ());
        std::abort ();
    }
    return 0;
}
