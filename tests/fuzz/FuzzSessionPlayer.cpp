// Session files: steps played by the real add-on on a small fixed project, reset for
// every input; the add-on is linked in and its resources read once. No display: pages
// open without a window. Files are read and written only in a scratch folder of the
// run's own, emptied after every input: a session naming a file, folder or page by a
// path or address (anything with a "/" or ":", or "." or "..") is skipped, so a mutated
// path can never reach anything else; so is one that waits or repeats for long. Checked beyond crashes: a step that fails leaves the project, the
// selection and the undo history as they were, and nothing printed holds a non-finite
// number.
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "FuzzHost.hpp"
#include "addon/AddOn.hpp"
#include "addon/HostReset.hpp"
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

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// The example house: a hip roof, a lean-to annex against the house wall.
std::string fixedProject;

// Where the session's files go.
std::filesystem::path scratch;

// Fields that name a file or folder the step reads or writes (a page by its file or address).
bool NamesFile (const std::string& field)
{
    return field == "file" || field == "iconFolder" || field == "page";
}

// True when the session names a file outside the scratch folder, or asks for more
// rounds than a run should take (each input has seconds, not minutes).
bool Unsafe (const rapidjson::Value& v)
{
    if (v.IsArray ()) {
        for (const auto& item : v.GetArray ())
            if (Unsafe (item))
                return true;
    } else if (v.IsObject ()) {
        for (const auto& member : v.GetObject ()) {
            const std::string name (member.name.GetString (), member.name.GetStringLength ());
            if (NamesFile (name)) {
                if (!member.value.IsString ())
                    continue;
                const std::string path (member.value.GetString (), member.value.GetStringLength ());
                if (path.find_first_of ("/:") != std::string::npos || path == "." || path == "..")
                    return true;
            }
            if (name == "times" && (!member.value.IsNumber () || member.value.GetDouble () > 16))
                return true;
            if (name == "ms" && (!member.value.IsNumber () || member.value.GetDouble () > 50))
                return true;
            if (Unsafe (member.value))
                return true;
        }
    }
    return false;
}

// The session works in the scratch folder; libFuzzer's own paths stay as given.
struct InScratch {
    std::filesystem::path before = std::filesystem::current_path ();
    InScratch () { std::filesystem::current_path (scratch); }
    ~InScratch ()
    {
        std::filesystem::current_path (before);
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator (scratch, ignored))
            std::filesystem::remove_all (entry.path (), ignored);
    }
};

// What a failed step must leave as it was.
struct Snapshot {
    std::string project;
    std::vector<API_Guid> selection;
    std::vector<std::string> undoNames;
    size_t redoCount = 0;

    static Snapshot Now ()
    {
        return {host::WriteProject (host::Project ()), host::Project ().Selection (), host::Project ().UndoNames (),
                host::Project ().RedoCount ()};
    }
    bool operator== (const Snapshot& o) const
    {
        return project == o.project && selection == o.selection && undoNames == o.undoNames && redoCount == o.redoCount;
    }
};

// A session whose top level the player takes: only "format" and a list of "steps".
bool PlainSteps (const rapidjson::Value& doc)
{
    if (!doc.IsObject () || !doc.HasMember ("steps") || !doc["steps"].IsArray ())
        return false;
    for (const auto& member : doc.GetObject ()) {
        const std::string name (member.name.GetString (), member.name.GetStringLength ());
        if (name != "steps" && (name != "format" || !member.value.IsString () || std::string (member.value.GetString ()) != "ardeno-session"))
            return false;
    }
    return true;
}

// "nan" or "inf" standing as a word (not inside "information"), in any case.
bool PrintsNonFinite (const std::string& text)
{
    std::string lower (text);
    for (char& c : lower)
        c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    for (const char* word : {"nan", "inf"}) {
        for (size_t at = lower.find (word); at != std::string::npos; at = lower.find (word, at + 1)) {
            bool before = at == 0 || !std::isalpha (static_cast<unsigned char> (lower[at - 1]));
            bool after = at + 3 >= lower.size () || !std::isalpha (static_cast<unsigned char> (lower[at + 3]));
            if (before && after)
                return true;
        }
    }
    return false;
}

void Check (bool ok, const char* what, const std::string& detail)
{
    if (!ok) {
        std::fprintf (stderr, "%s\n%s\n", what, detail.c_str ());
        std::abort ();
    }
}

// Plays the steps one by one, each as a session of its own, and checks that the one that
// fails changed nothing. A palette that closes on what was typed keeps the typing, and a
// change the project refuses has run the add-on's handlers before it rolled back.
void PlayStepByStep (const rapidjson::Value& steps, std::ostringstream& out)
{
    for (rapidjson::SizeType i = 0; i < steps.Size (); ++i) {
        rapidjson::Document one;
        one.SetObject ();
        rapidjson::Value list (rapidjson::kArrayType);
        list.PushBack (rapidjson::Value (steps[i], one.GetAllocator ()), one.GetAllocator ());
        one.AddMember ("steps", list, one.GetAllocator ());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        one.Accept (writer);
        const Snapshot before = Snapshot::Now ();
        std::string error;
        if (host::PlaySessionText (buffer.GetString (), "fuzz-session.json", out, error))
            continue;
        // A repeat's earlier rounds stay done, as earlier steps of a session do.
        const bool repeat = steps[i].IsObject () && steps[i].HasMember ("do") && steps[i]["do"] == "repeat";
        if (!repeat && error.find ("closed before the click") == std::string::npos && error.find ("refused the change") == std::string::npos)
            Check (Snapshot::Now () == before, "a failed step changed the project, the selection or the undo history", error);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The update and usage services answer on a loopback port nothing listens on: no run
    // reaches the network, and none waits for it.
    setenv ("ARDENO_UPDATE_HOST", "127.0.0.1:1", 1);
    setenv ("ARDENO_ANALYTICS_HOST", "127.0.0.1:1", 1);
    setenv ("no_proxy", "*", 1);
    // No display: pages open without a window, and nothing reaches an X server.
    unsetenv ("DISPLAY");
    unsetenv ("WAYLAND_DISPLAY");
    setenv ("ARDENO_PAGES_HEADLESS", "1", 1);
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
    std::string folder = (std::filesystem::temp_directory_path () / "ardeno-fuzz-session-XXXXXX").string ();
    if (mkdtemp (folder.data ()) == nullptr) {
        std::perror ("cannot make a scratch folder");
        std::abort ();
    }
    scratch = folder;
    std::atexit ([] { std::error_code ignored; std::filesystem::remove_all (scratch, ignored); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    rapidjson::Document doc;
    std::string error;
    if (!host::ParseJsonText (text, "", host::JsonSyntax::HandWritten, doc, error) || Unsafe (doc))
        return 0;

    InScratch inScratch;
    StartFuzzHost (fixedProject, ARDENO_FIXED_PROJECT);
    std::ostringstream out;
    if (PlainSteps (doc))
        PlayStepByStep (doc["steps"], out);
    else
        host::PlaySessionText (text, "fuzz-session.json", out, error);
    host::PrintReports (out);
    host::PrintSummary (out);
    // An id or a text of the session may itself read "nan"; only output the session did not spell is checked.
    if (!PrintsNonFinite (text))
        Check (!PrintsNonFinite (out.str ()), "the output holds a non-finite number", out.str ());
    host::ResetHost ();
    return 0;
}
