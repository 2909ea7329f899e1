// The keyboard of the test display as the page keys see it: the layout's name, the
// characters' keys and levels, and the Caps Lock state, read from the X server.
#include "GuiHost.hpp"

#include "KeyTranslation.hpp"
#include "X11KeyLayout.hpp"
#include "panels/PanelWindows.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#undef None
#undef Bool

namespace {

using namespace vemrox::keys;

// The layout is constructed with the fixture, before SetUp starts GTK. The display is GTK's own
// connection, which the cases use to ask Xlib for the expected keycodes.
class X11KeyLayoutTest : public testing::Test {
protected:
    void SetUp () override
    {
        std::string failure;
        ASSERT_TRUE (host::PanelWindows::StartGtk (failure)) << failure;
        display = GDK_DISPLAY_XDISPLAY (gdk_display_get_default ());
    }
    Display* display = nullptr;
    X11KeyLayout layout;
};

TEST_F (X11KeyLayoutTest, CharactersTakeTheKeysOfTheDisplaysKeyboard)
{
    EXPECT_FALSE (layout.Name ().empty ());
    struct Case { UInt32 character; KeySym keysym; int level; };
    // Level 0 is the plain key and level 1 the shifted one; '!' and '@' on level 1 fit a US
    // keyboard.
    const Case cases[] = {
        {'a', XK_a, 0}, {'-', XK_minus, 0}, {'!', XK_exclam, 1}, {'@', XK_at, 1}, {' ', XK_space, 0},
    };
    for (const Case& c : cases) {
        CharKey key;
        ASSERT_TRUE (CharToKey (layout, c.character, key)) << c.character;
        EXPECT_EQ (key.keycode, XKeysymToKeycode (display, c.keysym)) << c.character;
        EXPECT_EQ (key.level, c.level) << c.character;
    }
    CharKey minus;
    ASSERT_TRUE (CharToKey (layout, '-', minus));
    EXPECT_NE (minus.keycode, XKeysymToKeycode (display, XK_KP_Subtract)) << "the main row's key, not the keypad's";
    EXPECT_EQ (layout.KeycodeOf (GDK_KEY_BackSpace), XKeysymToKeycode (display, XK_BackSpace));
}

TEST_F (X11KeyLayoutTest, CapsLockIsReadFromTheServer)
{
    // The first mask says which modifiers to change, the second their new state. XSync waits until
    // the server has handled the request, then RunUntil polls for the result.
    XkbLockModifiers (display, XkbUseCoreKbd, LockMask, LockMask);
    XSync (display, False);
    EXPECT_TRUE (guihost::RunUntil ([&] { return layout.CapsLockOn (); }));
    KeyStroke stroke;
    ASSERT_TRUE (CharacterKeyStroke (layout, 'A', 0, stroke));
    // A capital is expected to carry Shift even while Caps Lock is on.
    EXPECT_EQ (stroke.flags, LockFlag | ShiftFlag);
    // The lock is state of the server, not of this fixture, so it is released for the cases that
    // follow.
    XkbLockModifiers (display, XkbUseCoreKbd, LockMask, 0);
    XSync (display, False);
    EXPECT_TRUE (guihost::RunUntil ([&] { return !layout.CapsLockOn (); }));
}

} // namespace
