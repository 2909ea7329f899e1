/*
 * Calls the add-on's debug entries for fonts and for opening an address, and prints the state the
 * host's environment keeps of the browser and the process window. The two steps look up their
 * entry while the step is prepared, so a missing one fails before anything runs; the returned
 * action makes the call.
 */
#include "session/DesktopSteps.hpp"

#include "addon/AddOn.hpp"
#include "api/Notifier.hpp"
#include "environment/Environment.hpp"

namespace host {

// The fonts as the add-on lists them for its pages: sorted, one name per line.
SessionAction PrintFontsStep (SessionStep& step)
{
    typedef bool (*FontsProc) (void (*writeLine) (const char*, void*), void* context);
    auto fonts = reinterpret_cast<FontsProc> (TheAddOn ().Symbol ("ArdenoDebug_PrintFonts"));
    if (fonts == nullptr)
        step.Fail ("the add-on has no font list entry");
    // The action keeps a reference to the step, which must therefore outlive it.
    return [&step, fonts] () {
        step.out << "Fonts:\n";
        // A lambda without captures converts to the plain function pointer the entry takes; the
        // stream travels as the context.
        auto write = [] (const char* line, void* out) { *static_cast<std::ostream*> (out) << "  " << line << "\n"; };
        AddOnCall call;
        if (!fonts (write, &step.out))
            step.out << step.record << ": the fonts could not be listed\n";
    };
}

// The add-on is asked to open an address, as its update prompt does; "print browser"
// shows what reached the browser.
SessionAction OpenUrlStep (SessionStep& step)
{
    const std::string url = step.fields.String ("url");
    typedef bool (*OpenProc) (const char* url, size_t length);
    auto open = reinterpret_cast<OpenProc> (TheAddOn ().Symbol ("ArdenoDebug_OpenUrl"));
    if (open == nullptr)
        step.Fail ("the add-on has no browser entry");
    return [open, url] () {
        AddOnCall call;
        open (url.data (), url.size ());
    };
}

void PrintBrowser (std::ostream& out)
{
    out << "Browser:\n";
    for (const std::string& address : TheEnvironment ().desktop.addresses)
        out << "  " << address << "\n";
}

void PrintProcessWindow (std::ostream& out)
{
    const ProcessWindow& window = TheEnvironment ().processWindow;
    out << "Process window: " << (window.open ? "open" : "closed") << ", opened " << window.timesOpened << " times\n";
    // The test is on the count, not on "open", so the last title, phases and value still print
    // after the window has closed.
    if (window.timesOpened > 0) {
        out << "  title: " << window.title << "\n";
        out << "  commands: " << (window.controlType == API_MenuCommandDisabled ? "disabled" : "enabled") << "\n";
        for (const std::string& phase : window.phases)
            out << "  phase: " << phase << "\n";
        out << "  value: " << window.value << " of " << window.maxValue << "\n";
    }
    out << "  switch:";
    for (bool on : window.switches)
        out << (on ? " on" : " off");
    out << "\n";
}

} // namespace host
