// The host's main window, the drawing: it holds the keyboard focus (set on the X server
// itself, as there is no window manager to give it), and the keys typed into it go to
// the key dispatch. Palettes never take the focus; a modal dialog takes it while its
// loop runs and gives it back to the drawing.
#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace host {

class MainWindow {
public:
    // Opens the drawing under every other window, Caps Lock off, and gives it the focus;
    // nothing when it is open. Needs GTK started.
    void Open ();
    bool IsOpen () const { return window != nullptr; }
    GtkWidget* Window () const { return window; }
    // The drawing takes the keyboard focus back (after a modal dialog).
    void TakeFocus ();

    // Key events the X server delivered to any window of the host.
    unsigned long KeyEventsSeen () const { return keyEventsSeen; }
    void CountKeyEvent () { ++keyEventsSeen; }

    // The window takes the keyboard focus.
    static void Focus (GtkWidget* window);

private:
    GtkWidget* window = nullptr;
    unsigned long keyEventsSeen = 0;
};

MainWindow& Drawing ();

// The host's modifier (DG::Key::Modifier) of a modifier key's keyval; 0 for other keys.
unsigned HostModifierOfKeyval (unsigned keyval);
// The host's key of a keyval: a special key's negative code, a character, or 0 for a key
// the host has no name for (locks, level keys, keys without text).
int HostKeyOfKeyval (unsigned keyval);

// Every event of the display passes here first: button presses decide the active
// palette, key events are counted. Installed once GTK runs.
void InstallEventHook ();

} // namespace host
