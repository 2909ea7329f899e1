// Session files: steps played by the real add-on on a small fixed project. Steps that
// write files are skipped, so that a mutated path can never overwrite anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "addon/AddOn.hpp"
#include "api/FunctionTable.hpp"
#include "api/Notifier.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "files/InputFile.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"
#include "session/SessionPlayer.hpp"

namespace {

// The example house: a hip roof, a lean-to annex against the house wall.
std::string fixedProject;

// True when the session asks for a step that writes a file.
bool WritesFiles (const rapidjson::Value& v)
{
    if (v.IsString ())
        return std::string (v.GetString (), v.GetStringLength ()) == "save";
    if (v.IsArray ()) {
        for (const auto& item : v.GetArray ())
            if (WritesFiles (item))
                return true;
    } else if (v.IsObject ()) {
        for (const auto& member : v.GetObject ())
            if (WritesFiles (member.value))
                return true;
    }
    return false;
}

void ResetHost ()
{
    if (host::TheAddOn ().IsLoaded ())
        host::TheAddOn ().Unload ();
    host::Menus ().Clear ();
    host::Reports ().Clear ();
    host::Dialogs ().Reset ();
    host::Notifications ().Reset ();
    host::Project ().Clear ();
    host::TheEnvironment ().Reset ();
    host::Libraries ().Clear ();
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    std::string error;
    if (!host::ReadInputFile (ARDENO_FIXED_PROJECT, fixedProject, error)) {
        std::fprintf (stderr, "%s\n", error.c_str ());
        std::abort ();
    }
    if (!host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error)) {
        std::fprintf (stderr, "cannot read the bundle's resources: %s\n", error.c_str ());
        std::abort ();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    rapidjson::Document doc;
    std::string error;
    if (!host::ParseJsonText (text, "", host::JsonSyntax::HandWritten, doc, error) || WritesFiles (doc))
        return 0;

    ResetHost ();
    if (!host::LoadProjectText (fixedProject, ARDENO_FIXED_PROJECT, error)) {
        std::fprintf (stderr, "the fixed project does not load: %s\n", error.c_str ());
        std::abort ();
    }
    AddOnEntryPoints entries {};
    GetExportedFuncAddrs (&entries);
    if (!host::TheAddOn ().StartLinked (entries, ARDENO_BUNDLE_DIR, error)) {
        std::fprintf (stderr, "the add-on does not start: %s\n", error.c_str ());
        std::abort ();
    }
    std::ostringstream out;
    host::PlaySessionText (text, "fuzz-session.json", out, error);
    ResetHost ();
    return 0;
}
