// How a key the host reports becomes a key event of the page's window: an X keycode, a
// GDK keyval and GDK modifier flags. The keyboard itself (layout name, what each key types
// at each level, the Caps Lock state) is asked through KeyLayout, so that the mapping can
// be checked against any layout.
#pragma once

#include <string>

#include "GSRoot.hpp"

namespace vemrox {
namespace keys {

// GDK's modifier flags (GdkModifierType) that a synthesised key event carries.
constexpr UInt32 ShiftFlag = 1u << 0;
constexpr UInt32 LockFlag = 1u << 1;
constexpr UInt32 ControlFlag = 1u << 2;
constexpr UInt32 OptionFlag = 1u << 3;      // Mod1
constexpr UInt32 AltGrFlag = 1u << 7;       // Mod5, where the third level lives
constexpr UInt32 CommandFlag = 1u << 26;    // Super

// Keycodes an X server can report.
constexpr UInt32 FirstKeycode = 8;
constexpr UInt32 LastKeycode = 255;

class KeyLayout {
public:
    virtual ~KeyLayout () = default;
    // The name of the keyboard layout in use; one character table is kept per name.
    virtual std::string Name () const = 0;
    // The keyval the key gives at that level (0 plain, 1 Shift, 2 AltGr, 3 Shift+AltGr)
    // in the layout in use; 0 for none.
    virtual UInt32 KeyvalAt (UInt32 keycode, int level) const = 0;
    // The lowest keycode that gives the keyval; 0 for none.
    virtual UInt32 KeycodeOf (UInt32 keyval) const = 0;
    virtual bool CapsLockOn () const = 0;
};

// The keyval of a special key (the host's negative codes); 0 for a code not forwarded.
UInt32 SpecialKeyval (Int32 code);

// The character a keyval types; a dead key gives its spacing accent. 0 for none.
UInt32 KeyvalCharacter (UInt32 keyval);

// The key that types the (lower-cased) character: found at the plain level first, over
// keycodes 8 to 255 ascending, the lowest keycode winning; then at the Shift, AltGr and
// Shift+AltGr levels. The table of a layout is built once, when its name is first met.
struct CharKey {
    UInt32 keycode = 0;
    int level = 0;
};
bool CharToKey (const KeyLayout& layout, UInt32 character, CharKey& key);

// The lower-cased text the key types at the plain level (a dead key: its accent); empty
// for none.
std::string KeyCodeToString (const KeyLayout& layout, UInt32 keycode);

// The modifier flags that select a level.
UInt32 LevelFlags (int level);

// One key event to send.
struct KeyStroke {
    UInt32 keyval = 0;
    UInt32 keycode = 0;
    UInt32 flags = 0;
};

// A special key (negative code) with the held flags; false when it is not forwarded.
bool SpecialKeyStroke (const KeyLayout& layout, Int32 code, UInt32 heldFlags, KeyStroke& stroke);
// A character keeps its keyval and takes the keycode of its lower-case form; Caps Lock
// (when on) and Shift (for an upper-case letter) join the held flags, and a character
// found at a shifted level brings that level's flags. False without a key.
bool CharacterKeyStroke (const KeyLayout& layout, UInt32 character, UInt32 heldFlags, KeyStroke& stroke);

// The character as UTF-8.
std::string CharacterText (UInt32 character);

} // namespace keys
} // namespace vemrox
