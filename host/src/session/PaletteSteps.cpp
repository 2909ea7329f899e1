/*
 * Builds two session steps that show and close a page in the add-on's developer palette. Each
 * builder looks up an entry point of the add-on by name and fails at once if it is absent; the
 * returned action does the work when the step acts. For showing, the fields are checked and a file
 * name becomes an address first, then the action calls the add-on, finds the panel by its resource
 * id and waits for the page to load.
 */
#include "session/PaletteSteps.hpp"

#include <string>

#include <glib.h>

#include "addon/AddOn.hpp"
#include "api/Notifier.hpp"
#include "panels/PanelWindows.hpp"
#include "session/PageDriver.hpp"

namespace host {

namespace {

// The add-on's developer palette.
constexpr int PalettePageDialog = 32605;

typedef int (*ShowPalettePageProc) (const char* address, size_t length, int type,
                                    void (*failed) (const char* reason, void* context), void* context);
typedef bool (*ClosePalettePageProc) ();

// "scheme:" before any "/": an address; anything else names a file.
bool IsAddress (const std::string& page)
{
    if (page.empty () || !g_ascii_isalpha (page[0]))
        return false;
    for (char c : page) {
        if (c == ':')
            return true;
        if (!(g_ascii_isalnum (c) || c == '+' || c == '-' || c == '.'))
            return false;
    }
    return false;
}

// A file's "file://" address, from the working directory for a relative path.
std::string FileAddress (SessionStep& step, const std::string& path)
{
    gchar* absolute = g_canonicalize_filename (path.c_str (), nullptr);
    const bool isFile = g_file_test (absolute, G_FILE_TEST_IS_REGULAR);
    gchar* uri = isFile ? g_filename_to_uri (absolute, nullptr, nullptr) : nullptr;
    g_free (absolute);
    // Null stands for two cases, no regular file at the path or a path that GLib could not
    // convert. Fail must not return here, since a string cannot be built from null.
    if (uri == nullptr)
        step.fields.Fail ("page", "no page file '" + path + "'");
    const std::string address = uri;
    g_free (uri);
    return address;
}

} // namespace

// Shows the page in the add-on's developer palette and waits until it has loaded.
SessionAction ShowPalettePageStep (SessionStep& step)
{
    const std::string page = step.fields.String ("page");
    if (page.empty ())
        step.fields.Fail ("page", "expected a page file or an address");
    const Int32 type = step.fields.Integer ("type", 1, 0, 1);
    const double seconds = step.fields.Number ("timeout", DefaultPageTimeout);
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(seconds > 0.0 && seconds <= 3600.0))
        step.fields.Fail ("timeout", "expected seconds above 0, at most 3600");
    const std::string address = IsAddress (page) ? page : FileAddress (step, page);
    auto show = reinterpret_cast<ShowPalettePageProc> (TheAddOn ().Symbol ("ArdenoDebug_ShowPalettePage"));
    if (show == nullptr)
        step.Fail ("the add-on has no palette page entry");
    return [&step, show, address, type, seconds] () {
        std::string reason;
        GSErrCode err = NoError;
        {
            // The call object lives only for the add-on's own call and is gone before the wait for
            // the page below.
            AddOnCall call;
            err = show (address.data (), address.size (), type,
                        [] (const char* text, void* context) { *static_cast<std::string*> (context) = text; }, &reason);
        }
        // The callback may have left no reason; the message then carries the error number instead.
        if (err != NoError)
            step.Fail ("the palette page could not be shown: " + (reason.empty () ? std::string ("error ") + std::to_string (err) : reason));
        const std::vector<short> open = OpenPagePanels (PalettePageDialog);
        if (open.empty ())
            step.Fail ("the palette page is not on screen");
        PageAction loaded;
        loaded.kind = PageActionKind::Wait;
        loaded.timeout = seconds;
        std::string error;
        if (!DrivePage (open.back (), loaded, error))
            step.Fail ("the palette page: " + error);
    };
}

// Closes the palette page as the add-on's Close does: palette and view are destroyed.
SessionAction ClosePalettePageStep (SessionStep& step)
{
    auto close = reinterpret_cast<ClosePalettePageProc> (TheAddOn ().Symbol ("ArdenoDebug_ClosePalettePage"));
    if (close == nullptr)
        step.Fail ("the add-on has no palette page entry");
    return [&step, close] () {
        bool closed = false;
        {
            AddOnCall call;
            closed = close ();
        }
        if (!closed)
            step.Fail ("no palette page is open");
    };
}

} // namespace host
