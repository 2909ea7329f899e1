/*
 * Turns host key codes and characters into GDK key strokes for a layout, and keycodes back into
 * text. SpecialKeyStroke uses a fixed table of negative codes. CharacterKeyStroke goes through
 * CharToKey, which builds a table of the layout's characters on first use and keeps it under the
 * layout's name. Those tables are keyed by lower-case characters, so capitals are lowered before
 * the look-up and get their Shift separately.
 */
#include "KeyTranslation.hpp"

#include <gdk/gdk.h>

#include <map>

namespace vemrox {
namespace keys {

// Flags go into a KeyStroke without conversion, so a mismatch has to stop the build.
static_assert (ShiftFlag == GDK_SHIFT_MASK && LockFlag == GDK_LOCK_MASK && ControlFlag == GDK_CONTROL_MASK &&
                   OptionFlag == GDK_MOD1_MASK && AltGrFlag == GDK_MOD5_MASK && CommandFlag == GDK_SUPER_MASK,
               "the flags are GDK's");

namespace {

// Pairs a GDK dead key with a Unicode code point.
struct DeadAccent {
    UInt32 keyval;
    UInt32 accent;
};

// GDK gives a dead key no character; this is the one it stands for before a space.
const DeadAccent DeadAccents[] = {
    {GDK_KEY_dead_grave, 0x60},       {GDK_KEY_dead_acute, 0xB4},     {GDK_KEY_dead_circumflex, 0x5E},
    {GDK_KEY_dead_tilde, 0x7E},       {GDK_KEY_dead_macron, 0xAF},    {GDK_KEY_dead_breve, 0x2D8},
    {GDK_KEY_dead_abovedot, 0x2D9},   {GDK_KEY_dead_diaeresis, 0xA8}, {GDK_KEY_dead_abovering, 0x2DA},
    {GDK_KEY_dead_doubleacute, 0x2DD}, {GDK_KEY_dead_caron, 0x2C7},   {GDK_KEY_dead_cedilla, 0xB8},
    {GDK_KEY_dead_ogonek, 0x2DB},     {GDK_KEY_dead_iota, 0x37A},     {GDK_KEY_dead_belowdot, 0x2E},
};

typedef std::map<UInt32, CharKey> CharTable;

// Layout name -> its table; grows by one entry per layout met.
std::map<std::string, CharTable>& Tables ()
{
    static std::map<std::string, CharTable> tables;
    return tables;
}

UInt32 Lower (UInt32 character)
{
    return static_cast<UInt32> (g_unichar_tolower (static_cast<gunichar> (character)));
}

CharTable BuildTable (const KeyLayout& layout)
{
    CharTable table;
    // Levels form the outer loop, so the lowest level wins over a lower keycode. A letter and its
    // capital share one entry: "a" at level 0 is stored first, and "A" at level 1 leaves it alone.
    for (int level = 0; level < 4; ++level) {
        for (UInt32 keycode = FirstKeycode; keycode <= LastKeycode; ++keycode) {
            const UInt32 character = KeyvalCharacter (layout.KeyvalAt (keycode, level));
            if (character == 0)
                continue;
            table.emplace (Lower (character), CharKey {keycode, level});   // the first one stays
        }
    }
    return table;
}

struct SpecialKey {
    Int32 code;
    UInt32 keyval;
};

// Code -10 has no entry and yields 0; -16 to -30 are worked out in SpecialKeyval.
const SpecialKey SpecialKeys[] = {
    {-1, GDK_KEY_BackSpace}, {-2, GDK_KEY_Tab},     {-3, GDK_KEY_KP_Enter},  {-4, GDK_KEY_Return},
    {-5, GDK_KEY_Escape},    {-6, GDK_KEY_Left},    {-7, GDK_KEY_Right},     {-8, GDK_KEY_Up},
    {-9, GDK_KEY_Down},      {-11, GDK_KEY_Delete}, {-12, GDK_KEY_Home},     {-13, GDK_KEY_End},
    {-14, GDK_KEY_Page_Up},  {-15, GDK_KEY_Page_Down}, {-31, GDK_KEY_Help},
};

} // namespace

UInt32 SpecialKeyval (Int32 code)
{
    // GDK numbers the function keys in a row: -16 gives F1, -18 gives F1 + 2 = F3, and -30 gives
    // F15.
    if (code <= -16 && code >= -30)
        return GDK_KEY_F1 + static_cast<UInt32> (-16 - code);
    for (const SpecialKey& key : SpecialKeys)
        if (key.code == code)
            return key.keyval;
    return 0;
}

UInt32 KeyvalCharacter (UInt32 keyval)
{
    if (keyval == 0)
        return 0;
    for (const DeadAccent& dead : DeadAccents)
        if (dead.keyval == keyval)
            return dead.accent;
    const UInt32 character = gdk_keyval_to_unicode (keyval);
    // Control characters (Tab, Return, BackSpace ...) are no text of a key.
    return character >= 0x20 && character != 0x7F ? character : 0;
}

// The character must be lower case already, or a letter is not found. On false, key is left as it
// was.
bool CharToKey (const KeyLayout& layout, UInt32 character, CharKey& key)
{
    // Main thread only (the host's key dispatch): no lock.
    const std::string name = layout.Name ();
    auto& tables = Tables ();
    // The name alone picks the table, so layouts with different keys need different names.
    auto table = tables.find (name);
    if (table == tables.end ())
        table = tables.emplace (name, BuildTable (layout)).first;
    const auto found = table->second.find (character);
    if (found == table->second.end ())
        return false;
    key = found->second;
    return true;
}

// Reads the key without modifiers and lowers the result; a key without text gives the empty
// string.
std::string KeyCodeToString (const KeyLayout& layout, UInt32 keycode)
{
    const UInt32 character = KeyvalCharacter (layout.KeyvalAt (keycode, 0));
    return character == 0 ? std::string () : CharacterText (Lower (character));
}

// Bit 0 of the level is Shift and bit 1 AltGr: level 1 gives Shift, 2 gives AltGr, 3 gives both.
UInt32 LevelFlags (int level)
{
    return (level & 1 ? ShiftFlag : 0) | (level & 2 ? AltGrFlag : 0);
}

bool SpecialKeyStroke (const KeyLayout& layout, Int32 code, UInt32 heldFlags, KeyStroke& stroke)
{
    const UInt32 keyval = SpecialKeyval (code);
    // An unknown code returns before the stroke is written to; otherwise the held flags pass
    // through unchanged, with no Caps Lock added.
    if (keyval == 0)
        return false;
    stroke.keyval = keyval;
    stroke.keycode = layout.KeycodeOf (keyval);
    stroke.flags = heldFlags;
    return true;
}

bool CharacterKeyStroke (const KeyLayout& layout, UInt32 character, UInt32 heldFlags, KeyStroke& stroke)
{
    UInt32 flags = heldFlags;
    if (layout.CapsLockOn ())
        flags |= LockFlag;
    // "A" is looked up as "a", found at level 0 on a usual Latin layout, so LevelFlags adds
    // nothing and Shift has to come from here.
    if (g_unichar_isupper (static_cast<gunichar> (character)))
        flags |= ShiftFlag;
    CharKey key;
    if (!CharToKey (layout, Lower (character), key))
        return false;
    // Taken from the character as given, so "A" keeps the capital's keyval although its keycode
    // was found through "a".
    stroke.keyval = gdk_unicode_to_keyval (character);
    stroke.keycode = key.keycode;
    stroke.flags = flags | LevelFlags (key.level);
    return true;
}

std::string CharacterText (UInt32 character)
{
    char buffer[8] = {};
    // g_unichar_to_utf8 writes at most 6 bytes and no terminator, so the length sets the end:
    // U+00E9 gives 2 bytes.
    const int length = g_unichar_to_utf8 (static_cast<gunichar> (character), buffer);
    return std::string (buffer, static_cast<size_t> (length));
}

} // namespace keys
} // namespace vemrox
