/*
 * Takes keys from the host and replays them to a modeless page's window. Each key press first asks
 * CatchKeyBoard whether the page should have it; if so, the held modifiers and the key are
 * translated through the display's layout into a key stroke, and SendKey feeds GTK a press and a
 * release. Modifier presses and releases only update the held set, which later strokes read. The
 * question to the page can end this handler's life, so a false answer must be followed by a plain
 * return.
 */
#include "BrowserDlgKeyboardHandler.hpp"

#include "BrowserWrapper.hpp"
#include "PageLog.hpp"
#include "X11KeyLayout.hpp"

#include <gtk/gtk.h>

#include <cstdio>

namespace vemrox {

namespace {

// The keyboard of the display the pages are on.
const keys::KeyLayout& Layout ()
{
    // Made at the first key that needs it and kept for the later ones.
    static const keys::X11KeyLayout display;
    return display;
}

const char* ModifierName (UInt32 modifier)
{
    switch (modifier) {
        case DG::Key::Command: return "Modifier::Command";
        case DG::Key::Option: return "Modifier::Option";
        case DG::Key::Shift: return "Modifier::Shift";
        case DG::Key::Ctrl: return "Modifier::Ctrl";
        default: return "";
    }
}

// The format must hold exactly one %lld; a line longer than 127 characters is cut off.
std::string Quoted (const char* format, long long value)
{
    char line[128];
    std::snprintf (line, sizeof line, format, value);
    return line;
}

} // namespace

// Registers with both the low-level keyboard hook and the application, which reports modal states.
// The destructor undoes both, so that neither calls a freed handler.
BrowserDlgKeyboardHandler::BrowserDlgKeyboardHandler (DG::ModelessBase* palette, BrowserWrapper* webWrapper)
    : inModalState (false), modifiers (0), webWrapper (webWrapper), palette (palette)
{
    DG::LowLevelKeyboardHandler::InstallHandler (this);
    DG::GetApplication ().Attach (*this);
}

BrowserDlgKeyboardHandler::~BrowserDlgKeyboardHandler ()
{
    DG::LowLevelKeyboardHandler::RemoveHandler (this);
    DG::GetApplication ().Detach (*this);
}

void BrowserDlgKeyboardHandler::ModalStateBegin ()
{
    inModalState = true;
}

void BrowserDlgKeyboardHandler::ModalStateEnd ()
{
    inModalState = false;
}

// The cheap checks run first, so the page is asked only when the palette could take the key at
// all.
bool BrowserDlgKeyboardHandler::CatchKeyBoard () const
{
    // A hidden palette may still be the one clicked last: it takes nothing.
    if (inModalState || palette == nullptr || !palette->IsVisible () || !palette->IsActive ())
        return false;
    if (webWrapper == nullptr)
        return false;
    // A weak copy on the stack: it expires when the handler's life member is destroyed and can be
    // tested without touching the handler.
    const std::weak_ptr<const char> alive = life;
    const bool isInput = webWrapper->ActiveElementIsInput ();
    // Nothing of this handler may be read once the page closed its palette meanwhile:
    // the key is then the host's.
    if (alive.expired () || !isInput)
        return false;
    Int32 x = 0, y = 0;
    GtkWidget* content = static_cast<GtkWidget*> (palette->GetContentContainer ());
    if (content == nullptr || !palette->GetPointerPosition (x, y))
        return false;
    GtkAllocation bounds;
    gtk_widget_get_allocation (content, &bounds);
    // The right and bottom edges are outside: with bounds.x 10 and width 200, x from 10 to 209 is
    // inside and 210 is not.
    return x >= bounds.x && x < bounds.x + bounds.width && y >= bounds.y && y < bounds.y + bounds.height;
}

// Maps the host's modifier bits to the key event's flags one by one, as the two sets need not use
// the same bits. Holding Shift and Ctrl gives ShiftFlag | ControlFlag.
UInt32 BrowserDlgKeyboardHandler::GetModifier () const
{
    UInt32 flags = 0;
    if (modifiers & DG::Key::Command)
        flags |= keys::CommandFlag;
    if (modifiers & DG::Key::Option)
        flags |= keys::OptionFlag;
    if (modifiers & DG::Key::Ctrl)
        flags |= keys::ControlFlag;
    if (modifiers & DG::Key::Shift)
        flags |= keys::ShiftFlag;
    return flags;
}

// Call it after the change: the number logged is the whole held set, while the name is that of the
// one modifier.
void BrowserDlgKeyboardHandler::LogModifier (UInt32 modifier, const char* text) const
{
    char line[160];
    std::snprintf (line, sizeof line, "%s: '%s' = %d", text, ModifierName (modifier), static_cast<int> (modifiers));
    PageLog (line);
}

// True keeps the key from the host. A key without a stroke in the layout is answered false and so
// stays the host's.
bool BrowserDlgKeyboardHandler::KeyPressed (const DG::Key::Code& code, DG::Item**)
{
    if (!CatchKeyBoard ())
        return false;
    const Int32 value = code.GetValue ();
    PageLog (Quoted ("keyboard start process: '%lld'", value));
    const UInt32 flags = GetModifier ();
    PageLog (Quoted ("modifier: '%lld'", flags));

    keys::KeyStroke stroke;
    if (code.IsSpecialKey ()) {
        if (!keys::SpecialKeyStroke (Layout (), code.GetSpecialKey (), flags, stroke)) {
            PageLog (Quoted ("special keyboard not processed: '%lld'", value));
            return false;
        }
    } else if (!keys::CharacterKeyStroke (Layout (), code.GetChar (), flags, stroke)) {
        PageLog (Quoted ("keyboard not processed: '%lld'", value) + ": '" + keys::CharacterText (code.GetChar ()) + "'");
        return false;
    }
    // With Command held the key is swallowed: neither the page nor the host gets it.
    if ((modifiers & DG::Key::Command) == 0)
        SendKey (stroke);
    return true;
}

// Recorded only while the page takes keys, so a modifier pressed elsewhere is not counted for the
// page.
bool BrowserDlgKeyboardHandler::KeyPressed (DG::Key::Modifier modifier, DG::Item**)
{
    if (!CatchKeyBoard ())
        return false;
    modifiers |= modifier;
    LogModifier (modifier, "add modifier");
    return true;
}

bool BrowserDlgKeyboardHandler::KeyReleased (const DG::Key::Code&, DG::Item**)
{
    return CatchKeyBoard ();
}

bool BrowserDlgKeyboardHandler::KeyReleased (DG::Key::Modifier modifier, DG::Item**)
{
    // Done without asking CatchKeyBoard: if the pointer left the page while Shift was down, the
    // bit would otherwise stay set and alter every later stroke.
    modifiers &= ~static_cast<UInt32> (modifier);
    LogModifier (modifier, "remove modifier");
    return false;
}

UInt32 BrowserDlgKeyboardHandler::charToKeyCode (UInt32 character)
{
    keys::CharKey key;
    return keys::CharToKey (Layout (), character, key) ? key.keycode : 0;
}

std::string BrowserDlgKeyboardHandler::keyCodeToString (UInt32 keycode, const keys::KeyLayout& layout)
{
    return keys::KeyCodeToString (layout, keycode);
}

// Both events are sent at once on the press, so the host's later release of the key sends nothing
// more.
void BrowserDlgKeyboardHandler::SendKey (const keys::KeyStroke& stroke) const
{
    GtkWidget* window = static_cast<GtkWidget*> (palette->GetNativeWindow ());
    GdkWindow* target = window != nullptr ? gtk_widget_get_window (window) : nullptr;
    // A window that is not realised has no GdkWindow to address, and the stroke is dropped.
    if (target == nullptr)
        return;
    GdkSeat* seat = gdk_display_get_default_seat (gdk_window_get_display (target));
    GdkDevice* keyboard = seat != nullptr ? gdk_seat_get_keyboard (seat) : nullptr;
    const std::string text = keys::CharacterText (gdk_keyval_to_unicode (stroke.keyval));
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new (type);
        // gdk_event_free drops a reference to the window and frees the string, so the event needs
        // its own reference here and its own copy of the text below.
        event->key.window = GDK_WINDOW (g_object_ref (target));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = stroke.flags;
        event->key.keyval = stroke.keyval;
        event->key.hardware_keycode = static_cast<guint16> (stroke.keycode);
        event->key.group = 0;
        event->key.is_modifier = 0;
        // Control characters and keys without a character, for which the lookup gives 0, carry an
        // empty string. For "a", 0x61, the string is "a" with length 1.
        const bool printable = gdk_keyval_to_unicode (stroke.keyval) >= 0x20;
        event->key.string = g_strdup (printable ? text.c_str () : "");
        event->key.length = printable ? static_cast<gint> (text.size ()) : 0;
        if (keyboard != nullptr)
            gdk_event_set_device (event, keyboard);
        // GTK hands it to the window's focus widget, the page's view.
        gtk_main_do_event (event);
        gdk_event_free (event);
    }
}

} // namespace vemrox
