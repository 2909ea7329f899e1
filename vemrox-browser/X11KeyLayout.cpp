/*
 * Describes the current keyboard layout from two sources: XKB for the active group and its name,
 * GDK's keymap for keycodes, keyvals and caps lock. It keeps no state, so a switch of layout shows
 * in the next call. Without a display the answers are empty, 0 or false.
 */
#include "X11KeyLayout.hpp"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/XKBlib.h>

namespace vemrox {
namespace keys {

namespace {

Display* XDisplayOf (GdkDisplay* display)
{
    return display != nullptr && GDK_IS_X11_DISPLAY (display) ? GDK_DISPLAY_XDISPLAY (display) : nullptr;
}

GdkKeymap* Keymap ()
{
    GdkDisplay* display = gdk_display_get_default ();
    return display != nullptr ? gdk_keymap_get_for_display (display) : nullptr;
}

int CurrentGroup ()
{
    Display* display = XDisplayOf (gdk_display_get_default ());
    XkbStateRec state;
    // Group 0, the first layout, stands in when the state cannot be read, so lookups in GDK's
    // keymap can still go on.
    if (display == nullptr || XkbGetState (display, XkbUseCoreKbd, &state) != Success)
        return 0;
    return state.group;
}

} // namespace

// The group's name ("English (US)"), else the symbols' ("pc+us+inet(evdev)").
std::string X11KeyLayout::Name () const
{
    Display* display = XDisplayOf (gdk_display_get_default ());
    if (display == nullptr)
        return std::string ();
    const int group = CurrentGroup ();
    XkbDescPtr keyboard = XkbAllocKeyboard ();
    if (keyboard == nullptr)
        return std::string ();
    std::string name;
    if (XkbGetNames (display, XkbGroupNamesMask | XkbSymbolsNameMask, keyboard) == Success && keyboard->names != nullptr) {
        Atom atom = keyboard->names->groups[group];
        if (atom == None)
            atom = keyboard->names->symbols;
        if (atom != None) {
            char* text = XGetAtomName (display, atom);
            if (text != nullptr) {
                name = text;
                XFree (text);
            }
        }
    }
    // True frees the names together with the description, so the text has been copied before this.
    XkbFreeKeyboard (keyboard, 0, True);
    return name;
}

UInt32 X11KeyLayout::KeyvalAt (UInt32 keycode, int level) const
{
    GdkKeymap* keymap = Keymap ();
    if (keymap == nullptr)
        return 0;
    GdkKeymapKey key {static_cast<guint> (keycode), CurrentGroup (), level};
    return gdk_keymap_lookup_key (keymap, &key);
}

UInt32 X11KeyLayout::KeycodeOf (UInt32 keyval) const
{
    GdkKeymap* keymap = Keymap ();
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (keymap == nullptr || !gdk_keymap_get_entries_for_keyval (keymap, keyval, &keys, &count))
        return 0;
    const int group = CurrentGroup ();
    UInt32 best = 0;
    // A symbol can sit on several keys; the lowest keycode in the active group wins, so 36 and 21
    // give 21. Zero can mean "none yet" because X keycodes start at 8.
    for (gint i = 0; i < count; ++i)
        if (keys[i].group == group && (best == 0 || keys[i].keycode < best))
            best = keys[i].keycode;
    g_free (keys);
    return best;
}

bool X11KeyLayout::CapsLockOn () const
{
    GdkKeymap* keymap = Keymap ();
    return keymap != nullptr && gdk_keymap_get_caps_lock_state (keymap);
}

} // namespace keys
} // namespace vemrox
