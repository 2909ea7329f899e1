// Keys of the host as the page's window gets them: special keys, characters looked up in
// the layout's table (lowest keycode, plain level first, dead keys, shifted levels), and
// the modifier flags.
#include "KeyTranslation.hpp"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using namespace vemrox::keys;

// A keyboard of the test's own: (keycode, level) -> keyval.
class FakeLayout : public KeyLayout {
public:
    FakeLayout (std::string name, std::map<std::pair<UInt32, int>, UInt32> keys, bool capsLock = false)
        : name (std::move (name)), keys (std::move (keys)), capsLock (capsLock) {}
    std::string Name () const override { return name; }
    UInt32 KeyvalAt (UInt32 keycode, int level) const override
    {
        // A pair that is not in the map gives 0, which here means that the key has no keyval at
        // that level.
        auto it = keys.find ({keycode, level});
        return it == keys.end () ? 0 : it->second;
    }
    // The level is ignored, so a keyval that sits only at Shift still finds its key. GDK_KEY_q
    // gives 24 and not 60, as {24, 0} sorts before {60, 0}.
    UInt32 KeycodeOf (UInt32 keyval) const override
    {
        for (const auto& key : keys)
            if (key.second == keyval)
                return key.first.first;    // the map runs by keycode: the lowest
        // Keycode 0 means that no key has the keyval. The GDK_KEY_Return case below relies on it.
        return 0;
    }
    bool CapsLockOn () const override { return capsLock; }

private:
    std::string name;
    std::map<std::pair<UInt32, int>, UInt32> keys;
    bool capsLock;
};

// A small US-like keyboard: "q" on two keys, "-" on the main row and the keypad, "!" and
// "@" only shifted, "€" only at AltGr, a dead acute, and the special keys.
std::map<std::pair<UInt32, int>, UInt32> Keyboard ()
{
    // Level 0 is the plain key, 1 is Shift and 2 is AltGr. Changing an entry moves the expected
    // keycodes of several tests, since the order of the keycodes decides which of two keys is
    // found.
    return {
        {{10, 0}, GDK_KEY_1},          {{10, 1}, GDK_KEY_exclam},
        {{11, 0}, GDK_KEY_2},          {{11, 1}, GDK_KEY_at},
        {{20, 0}, GDK_KEY_minus},      {{20, 1}, GDK_KEY_underscore},
        {{21, 0}, GDK_KEY_dead_acute}, {{21, 1}, GDK_KEY_dead_grave},
        {{22, 0}, GDK_KEY_BackSpace},
        {{24, 0}, GDK_KEY_q},          {{24, 1}, GDK_KEY_Q},
        {{26, 0}, GDK_KEY_e},          {{26, 1}, GDK_KEY_E},        {{26, 2}, GDK_KEY_EuroSign},
        {{38, 0}, GDK_KEY_a},          {{38, 1}, GDK_KEY_A},
        {{60, 0}, GDK_KEY_q},
        {{67, 0}, GDK_KEY_F1},         {{81, 0}, GDK_KEY_F15},
        {{82, 0}, GDK_KEY_KP_Subtract},
        {{104, 0}, GDK_KEY_KP_Enter},  {{113, 0}, GDK_KEY_Left},    {{146, 0}, GDK_KEY_Help},
        {{200, 0}, GDK_KEY_exclam},    // "!" at the plain level of a high key: it wins
    };
}

TEST (KeyTranslationTest, SpecialKeysKeepTheirKeysAndTheHeldFlags)
{
    // Each test names its layout differently because the character table is kept per name; a
    // shared name could hand one test the table of another.
    const FakeLayout layout ("test special", Keyboard ());
    struct Case { Int32 code; UInt32 keyval; UInt32 keycode; };
    const Case cases[] = {
        {-1, GDK_KEY_BackSpace, 22}, {-3, GDK_KEY_KP_Enter, 104}, {-6, GDK_KEY_Left, 113},
        {-16, GDK_KEY_F1, 67},       {-30, GDK_KEY_F15, 81},      {-31, GDK_KEY_Help, 146},
        {-4, GDK_KEY_Return, 0},     // no such key on this keyboard: the keyval still goes
    };
    for (const Case& c : cases) {
        KeyStroke stroke;
        ASSERT_TRUE (SpecialKeyStroke (layout, c.code, OptionFlag, stroke)) << c.code;
        EXPECT_EQ (stroke.keyval, c.keyval) << c.code;
        EXPECT_EQ (stroke.keycode, c.keycode) << c.code;
        EXPECT_EQ (stroke.flags, OptionFlag) << c.code;
    }
    // Codes in a gap of the special range (-10), just past its last tested key (-32) and far
    // outside it (-100) must be refused.
    for (Int32 code : {-10, -32, -100}) {
        KeyStroke stroke;
        EXPECT_FALSE (SpecialKeyStroke (layout, code, 0, stroke)) << code << " is not forwarded";
    }
}

TEST (KeyTranslationTest, CharactersTakeTheKeyOfTheirLowerCaseAndTheirLevelsFlags)
{
    struct Case {
        const char* what;
        UInt32 character;
        bool capsLock;
        UInt32 held;
        bool found;
        UInt32 keycode;
        UInt32 flags;
    };
    // The flags are those held plus those of the level where the character was found: "@" sits at
    // Shift, so with Option held both flags are expected. Caps Lock adds LockFlag but does not
    // stand in for Shift, so "A" still carries ShiftFlag.
    const Case cases[] = {
        {"a plain letter", 'a', false, 0, true, 38, 0},
        {"Caps Lock and an upper-case letter", 'A', true, 0, true, 38, LockFlag | ShiftFlag},
        {"Caps Lock and a lower-case letter", 'a', true, 0, true, 38, LockFlag},
        {"an upper-case letter with Shift held", 'A', false, ShiftFlag, true, 38, ShiftFlag},
        {"the lowest of two keys", 'q', false, 0, true, 24, 0},
        {"the main row's minus, not the keypad's", '-', false, 0, true, 20, 0},
        {"the plain level wins over a lower shifted key", '!', false, 0, true, 200, 0},
        {"a character only at Shift", '_', false, 0, true, 20, ShiftFlag},
        {"a character only at Shift, Option held", '@', false, OptionFlag, true, 11, ShiftFlag | OptionFlag},
        {"a character only at AltGr", 0x20AC, false, 0, true, 26, AltGrFlag},
        {"a dead key's accent", 0xB4, false, 0, true, 21, 0},
        {"a shifted dead key's accent", '`', false, 0, true, 21, ShiftFlag},
        {"no key types it", 0x00E9, false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one layout name but differ in Caps Lock, so its state has to be read
        // from the layout at each call and cannot be part of the kept table.
        const FakeLayout layout ("test characters", Keyboard (), c.capsLock);
        KeyStroke stroke;
        ASSERT_EQ (CharacterKeyStroke (layout, c.character, c.held, stroke), c.found) << c.what;
        if (!c.found)
            continue;
        EXPECT_EQ (stroke.keycode, c.keycode) << c.what;
        EXPECT_EQ (stroke.flags, c.flags) << c.what;
        // The keyval comes from the character and not from the key's plain level: "A" is found on
        // key 38 but keeps the keyval of "A", and 0xB4 gives the spacing acute although its key
        // holds the dead one.
        EXPECT_EQ (stroke.keyval, gdk_unicode_to_keyval (c.character)) << c.what << ": the typed keyval stays";
    }
}

TEST (KeyTranslationTest, TextOfAKeyIsItsLowerCasePlainCharacter)
{
    const FakeLayout layout ("test text", Keyboard ());
    EXPECT_EQ (KeyCodeToString (layout, 38), "a");
    // The two bytes are U+00B4 in UTF-8, the same accent that the character test looks up as 0xB4.
    EXPECT_EQ (KeyCodeToString (layout, 21), "\xC2\xB4") << "a dead key gives its spacing accent";
    EXPECT_EQ (KeyCodeToString (layout, 82), "-");
    EXPECT_EQ (KeyCodeToString (layout, 22), "") << "BackSpace types no text";
    // The keyboard has no key 99, so an unknown keycode gives empty text just like a key without a
    // character.
    EXPECT_EQ (KeyCodeToString (layout, 99), "");
}

TEST (KeyTranslationTest, ALayoutsTableIsBuiltOnceAndKeptPerName)
{
    // The first two layouts share a name but put "z" on different keys. If the table were built
    // anew, the second lookup would give 40 instead of 30. The order of the calls matters, as the
    // first one fixes the table.
    const FakeLayout first ("test kept", {{{30, 0}, GDK_KEY_z}});
    const FakeLayout sameName ("test kept", {{{40, 0}, GDK_KEY_z}});
    const FakeLayout other ("test other", {{{40, 0}, GDK_KEY_z}});
    CharKey key;
    ASSERT_TRUE (CharToKey (first, 'z', key));
    EXPECT_EQ (key.keycode, 30u);
    ASSERT_TRUE (CharToKey (sameName, 'z', key));
    EXPECT_EQ (key.keycode, 30u) << "the table of a name met before is kept";
    ASSERT_TRUE (CharToKey (other, 'z', key));
    EXPECT_EQ (key.keycode, 40u);
}

} // namespace
