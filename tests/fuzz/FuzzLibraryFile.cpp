// Library files: whatever reads must write back to a text that reads to the same library,
// and every part read must pass through the host's parameter handles and its parameter
// section unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/LibraryFile.hpp"

namespace {

// Each input is parsed as a library text. A refused text ends the run quietly, while an accepted
// one is written, parsed again and written once more. The first parse result stays the reference:
// SamePart sets it against the reread part, and the handle and section checks each rebuild its
// parameters by a route of their own. A mismatch ends in Fail, whose abort makes the fuzzer keep
// the input.
[[noreturn]] void Fail (const char* what, const std::string& detail)
{
    std::fprintf (stderr, "%s\n%s\n", what, detail.c_str ());
    std::abort ();
}

// Sections are compared by position, so the same sections in another order count as a difference.
// The size test comes first because the loop indexes both lists.
bool SameSections (const host::LibPartData& a, const host::LibPartData& b)
{
    if (a.sections.size () != b.sections.size ())
        return false;
    for (size_t i = 0; i < a.sections.size (); ++i)
        if (a.sections[i].type != b.sections[i].type || a.sections[i].subIdent != b.sections[i].subIdent ||
            a.sections[i].data != b.sections[i].data)
            return false;
    return true;
}

bool SamePart (const host::LibPartData& a, const host::LibPartData& b)
{
    return a.unId == b.unId && a.name == b.name && a.fileName == b.fileName && a.type == b.type && a.a == b.a &&
           a.b == b.b && a.placeable == b.placeable && a.fixSize == b.fixSize && a.autoHotspot == b.autoHotspot &&
           a.params == b.params && SameSections (a, b);
}

// The parameters as the add-on gets them: records in a handle, and a copy of that handle.
void CheckHandles (const host::LibPartData& part)
{
    API_AddParType** handle = nullptr;
    const GSErrCode made = host::MakeParamHandle (part.params, &handle);
    // Running out of memory says nothing about the part, so it ends the check without a failure;
    // another error means the parser let through parameters the records cannot hold.
    if (made == APIERR_MEMFULL)
        return;
    if (made != NoError)
        Fail ("a part read from a library does not fit the parameter records", part.unId);
    host::LibParamList read;
    std::string error;
    if (host::ReadParamHandle (handle, read, error) != NoError || !(read == part.params))
        Fail ("the parameter records do not read back", part.unId + ": " + error);
    API_AddParType** copy = nullptr;
    if (host::CopyParamHandle (handle, &copy) == NoError) {
        // The list still holds the first read's parameters, so this passes only if reading
        // replaces them rather than appending.
        if (host::ReadParamHandle (copy, read, error) != NoError || !(read == part.params))
            Fail ("a copy of the parameter records does not read back", part.unId + ": " + error);
        host::FreeParamHandle (&copy);
    }
    host::FreeParamHandle (&handle);
}

// The parameter section the add-on reads and writes.
void CheckParamSection (const host::LibPartData& part)
{
    const std::string text = host::ParamSectionText (part);
    host::LibPartData read;
    std::string error;
    if (!host::ParamSectionFromText (text, read, error))
        Fail ("a parameter section does not read back", error + "\n" + text);
    // Only what the section is expected to carry is compared; unId, name, type and the other
    // sections are left out.
    if (read.a != part.a || read.b != part.b || read.fixSize != part.fixSize || read.autoHotspot != part.autoHotspot ||
        !(read.params == part.params))
        Fail ("a parameter section reads back to other values", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    host::LibraryFileData library;
    std::string error;
    if (!host::ParseLibraryText (text, library, error))
        return 0;
    const std::string written = host::LibraryText (library);
    host::LibraryFileData again;
    if (!host::ParseLibraryText (written, again, error))
        Fail ("a written library does not read back:", error + "\n--- written ---\n" + written);
    // Comparing whole texts also catches differences in fields that SamePart does not look at.
    if (host::LibraryText (again) != written)
        Fail ("writing a read-back library gives another text", written);
    // Equal part counts are needed before the loop below, which uses one index for both lists.
    if (again.name != library.name || again.parts.size () != library.parts.size ())
        Fail ("a read-back library differs", written);
    for (size_t i = 0; i < library.parts.size (); ++i) {
        if (!SamePart (library.parts[i], again.parts[i]))
            Fail ("a read-back part differs", library.parts[i].unId);
        CheckHandles (library.parts[i]);
        CheckParamSection (library.parts[i]);
    }
    return 0;
}
