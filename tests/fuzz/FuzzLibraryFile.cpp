// Library files: whatever reads must write back to a text that reads to the same library.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/LibraryFile.hpp"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    host::LibraryFileData library;
    std::string error;
    if (!host::ParseLibraryText (text, library, error))
        return 0;
    const std::string written = host::LibraryText (library);
    host::LibraryFileData again;
    if (!host::ParseLibraryText (written, again, error)) {
        std::fprintf (stderr, "a written library does not read back: %s\n--- written ---\n%s\n", error.c_str (), written.c_str ());
        std::abort ();
    }
    if (host::LibraryText (again) != written) {
        std::fprintf (stderr, "writing a read-back library gives another text\n");
        std::abort ();
    }
    return 0;
}
