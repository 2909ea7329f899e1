// Project files: whatever loads must keep the loader's bounds, save, load back and save
// again to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/Project.hpp"
#include "project/ProjectFile.hpp"

// Loads the input into the one global project, checks its line types, then compares two saves with
// a reload between them. The reload has no Clear before it, so entries it added instead of
// replacing would show up as a different text.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    std::string error;
    // The project outlives the call, so without this an input could see what the previous one
    // loaded.
    host::Project ().Clear ();
    if (!host::LoadProjectText (text, "fuzz.json", error))
        return 0;
    for (const host::LineType& lineType : host::Project ().Attrs ().lineTypes.All ()) {
        // Exactly kMaxLineItems items still pass.
        if (lineType.items.size () > host::kMaxLineItems) {
            std::fprintf (stderr, "line type '%s' loaded with %zu items, past the bound of %zu\n", lineType.name.c_str (),
                          lineType.items.size (), host::kMaxLineItems);
            std::abort ();
        }
    }
    const std::string saved = host::WriteProject (host::Project ());
    if (!host::LoadProjectText (saved, "saved.json", error)) {
        std::fprintf (stderr, "a saved project does not load back: %s\n--- saved ---\n%s\n", error.c_str (), saved.c_str ());
        std::abort ();
    }
    const std::string again = host::WriteProject (host::Project ());
    // The input itself is not compared, since it may spell the same project differently from the
    // writer.
    if (again != saved) {
        std::fprintf (stderr, "saving a reloaded project gives another text\n--- first ---\n%s\n--- second ---\n%s\n",
                      saved.c_str (), again.c_str ());
        std::abort ();
    }
    return 0;
}
