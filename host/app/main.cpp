// ardeno-host: opens a project, loads the add-on bundle, plays a session, prints the
// report window and a summary, and writes the resulting project.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>
#include <climits>

#include "MessageLoopExecutor.hpp"
#include "addon/AddOn.hpp"
#include "environment/Environment.hpp"
#include "files/InputFile.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"
#include "session/SessionPlayer.hpp"


namespace {

// The bundle built beside the host: <folder of ardeno-host>/Ardeno.bundle.
std::string DefaultBundleDir ()
{
    char path[PATH_MAX];
    ssize_t n = readlink ("/proc/self/exe", path, sizeof (path) - 1);
    if (n <= 0)
        return "Ardeno.bundle";
    std::string exe (path, static_cast<size_t> (n));
    return exe.substr (0, exe.find_last_of ('/')) + "/Ardeno.bundle";
}

void PrintUsage ()
{
    std::fprintf (stderr, "usage: ardeno-host PROJECT.json [--session SESSION.json] [--out RESULT.json] [--bundle DIR]\n"
                          "                   [--fonts FONTS.txt] [--open-urls]\n");
}

// The installed fonts as a test fixes them: one UTF-8 family name per line. The file is
// read as every input file is (a regular file of bounded size); nothing is fixed unless
// the whole list reads.
bool ReadFontList (const std::string& path, std::string& error)
{
    std::string text;
    if (!host::ReadInputFile (path, text, error))
        return false;
    std::vector<std::string> fonts;
    size_t start = 0;
    for (int number = 1; start < text.size (); ++number) {
        size_t end = text.find ('\n', start);
        if (end == std::string::npos)
            end = text.size ();
        std::string line = text.substr (start, end - start);
        start = end + 1;
        if (!line.empty () && line.back () == '\r')
            line.pop_back ();
        if (line.empty ())
            continue;
        if (UTF16ToUTF8 (UTF8ToUTF16 (line)) != line) {
            error = path + ": line " + std::to_string (number) + ": not a UTF-8 text";
            return false;
        }
        fonts.push_back (line);
    }
    host::Desktop& desktop = host::TheEnvironment ().desktop;
    desktop.fontsFixed = true;
    desktop.fonts = std::move (fonts);
    return true;
}

void PrintRegistration ()
{
    const API_EnvirParams& envir = host::TheAddOn ().Environment ();
    std::printf ("Add-on: %s\n", envir.addOnInfo.name.ToUTF8 ().c_str ());
    std::printf ("Description: %s\n", envir.addOnInfo.description.ToUTF8 ().c_str ());
    std::printf ("Menu commands:\n");
    for (const host::MenuCommand& c : host::Menus ().Commands ()) {
        std::string text, prompt;
        host::Resources ().GetIndString (c.menuResID, 1, text);
        host::Resources ().GetIndString (c.promptResID, 1, prompt);
        std::printf ("  %d  %-28s flags %u%s  prompt \"%s\"\n", c.menuResID, text.c_str (), c.registrationFlags,
                     (c.registrationFlags & MenuFlag_SeparatorBefore) != 0 ? " (separator before)" : "", prompt.c_str ());
    }
}

} // namespace

int main (int argc, char** argv)
{
    std::string projectPath, sessionPath, outPath, fontsPath, bundleDir = DefaultBundleDir ();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--session" || arg == "--out" || arg == "--bundle" || arg == "--fonts") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--session") sessionPath = value;
            else if (arg == "--out") outPath = value;
            else if (arg == "--fonts") fontsPath = value;
            else bundleDir = value;
        } else if (arg == "--open-urls") {
            host::TheEnvironment ().desktop.openUrls = true;
        } else if (!arg.empty () && arg[0] != '-' && projectPath.empty ()) {
            projectPath = arg;
        } else {
            PrintUsage ();
            return 2;
        }
    }
    if (projectPath.empty ()) {
        PrintUsage ();
        return 2;
    }

    std::string error;
    if (!fontsPath.empty () && !ReadFontList (fontsPath, error)) {
        std::fprintf (stderr, "ardeno-host: %s\n", error.c_str ());
        return 1;
    }
    // A project names the libraries of the add-on's bundle relative to it.
    if (char* bundle = realpath (bundleDir.c_str (), nullptr)) {
        host::Libraries ().SetBundleFolder (bundle);
        std::free (bundle);
    }
    // The add-on is loaded when the host starts and hears the project open, as in the real
    // host: the selection the project opens with reaches its selection handler.
    if (!host::TheAddOn ().Load (bundleDir, error)) {
        std::fprintf (stderr, "ardeno-host: %s\n", error.c_str ());
        return 1;
    }
    if (!host::LoadProjectFile (projectPath, error)) {
        host::TheAddOn ().Unload ();
        std::fprintf (stderr, "ardeno-host: %s\n", error.c_str ());
        return 1;
    }
    PrintRegistration ();
    std::fflush (stdout);

    int result = 0;
    if (!sessionPath.empty () && !host::PlaySessionFile (sessionPath, std::cout, error)) {
        // The project as the steps before the failed one left it: the failed step changed nothing.
        host::PrintReports (std::cout);
        host::PrintSummary (std::cout);
        std::cout.flush ();
        std::fprintf (stderr, "ardeno-host: %s\n", error.c_str ());
        result = 1;
    } else {
        host::PrintReports (std::cout);
        host::PrintSummary (std::cout);
        std::cout.flush ();
        if (!outPath.empty () && !host::SaveProjectFile (outPath, error)) {
            std::fprintf (stderr, "ardeno-host: %s\n", error.c_str ());
            result = 1;
        }
    }
    // The message loop's last turn: what the add-on queued runs while its code is loaded.
    GS::MessageLoopExecutor::RunPending ();
    host::TheAddOn ().Unload ();
    return result;
}
