// The host's key dispatch: handlers in the order the add-ons expect, the host taking what
// they leave, keys in order while a handler runs the main loop, and the modal state.
#include "TestHost.hpp"

#include "dialogs/DialogDriver.hpp"
#include "panels/KeyDispatch.hpp"
#include "panels/MainWindow.hpp"

#include <gdk/gdkkeysyms.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A handler that notes each call in a list shared with other recorders, so one list shows the
// order across handlers. The takes function decides whether the key stops here, and onKey, if set,
// lets a test act in the middle of a dispatch.
struct Recorder : public DG::LowLevelKeyboardHandler {
    Recorder (std::vector<std::string>& seen, const char* name, std::function<bool (Int32)> takes)
        : seen (seen), name (name), takes (std::move (takes)) {}
    bool KeyPressed (const DG::Key::Code& code, DG::Item**) override
    {
        // Noted before onKey runs, so whatever onKey sets off comes later in the list.
        seen.push_back (std::string (name) + " " + host::KeyName (code.GetValue ()));
        if (onKey)
            onKey (code.GetValue ());
        return takes (code.GetValue ());
    }
    bool KeyPressed (DG::Key::Modifier modifier, DG::Item**) override
    {
        seen.push_back (std::string (name) + " modifier " + std::to_string (modifier));
        // Modifiers are never taken, so each installed handler hears of them.
        return false;
    }
    std::vector<std::string>& seen;
    const char* name;
    std::function<bool (Int32)> takes;
    std::function<void (Int32)> onKey;
};

class KeyDispatchTest : public testing::Test {
protected:
    void SetUp () override
    {
        testhost::BindHost ();
        // The dispatcher is shared by the tests, and keys taken in an earlier one would otherwise
        // show up here.
        host::Keys ().ClearTaken ();
    }
    void TearDown () override
    {
        // Handlers are installed by address and the recorders are locals of the tests, so one left
        // installed would be a dangling pointer for the next key.
        EXPECT_EQ (host::Keys ().HandlerCount (), 0u) << "a handler was left installed";
        host::Keys ().ClearTaken ();
    }
    std::vector<std::string> Taken () const
    {
        std::vector<std::string> keys;
        for (const host::TakenKey& key : host::Keys ().Taken ())
            keys.push_back (host::TakenKeyText (key));
        return keys;
    }
};

TEST_F (KeyDispatchTest, LastInstalledFirstAndTheHostTakesWhatNobodyHandles)
{
    std::vector<std::string> seen;
    Recorder first (seen, "first", [] (Int32 key) { return key == 'a'; });
    Recorder last (seen, "last", [] (Int32 key) { return key == DG::Key::Left; });
    DG::LowLevelKeyboardHandler::InstallHandler (&first);
    DG::LowLevelKeyboardHandler::InstallHandler (&last);
    host::Keys ().KeyPressed (DG::Key::Code (GS::UniChar ('a')), 0);
    host::Keys ().KeyPressed (DG::Key::Code (DG::Key::Left), 0);
    host::Keys ().KeyPressed (DG::Key::Code (GS::UniChar ('z')), DG::Key::Command | DG::Key::Shift);
    host::Keys ().KeyReleased (DG::Key::Code (GS::UniChar ('z')), 0);
    host::Keys ().ModifierPressed (DG::Key::Option);
    DG::LowLevelKeyboardHandler::RemoveHandler (&last);
    DG::LowLevelKeyboardHandler::RemoveHandler (&first);
    host::Keys ().KeyPressed (DG::Key::Code (DG::Key::F1), 0);

    // The first key is declined by last and taken by first; Left stops at last; z passes both. The
    // release of z leaves no entry, the Option press reaches both as modifier 2, and F1 comes
    // after both handlers are gone.
    const std::vector<std::string> expected = {"last a", "first a", "last Left", "last z", "first z",
                                               "last modifier 2", "first modifier 2"};
    EXPECT_EQ (seen, expected);
    // Only the keys that no handler took: z, with its modifiers written in front, and F1.
    const std::vector<std::string> taken = {"Command+Shift+z", "F1"};
    EXPECT_EQ (Taken (), taken) << "releases and modifiers are not keys the host takes";
}

TEST_F (KeyDispatchTest, AKeyArrivingWhileOneIsDispatchedWaitsForIt)
{
    std::vector<std::string> seen;
    Recorder handler (seen, "h", [] (Int32) { return false; });
    // As when the handler's page test runs the main loop and the next key comes in.
    handler.onKey = [] (Int32 key) {
        if (key == 'a')
            host::Keys ().KeyPressed (DG::Key::Code (GS::UniChar ('b')), 0);
    };
    DG::LowLevelKeyboardHandler::InstallHandler (&handler);
    host::Keys ().KeyPressed (DG::Key::Code (GS::UniChar ('a')), 0);
    DG::LowLevelKeyboardHandler::RemoveHandler (&handler);
    // The second key is handled before the outer KeyPressed returns, since the handler is removed
    // right after that call and has still seen b.
    const std::vector<std::string> expected = {"h a", "h b"};
    EXPECT_EQ (seen, expected);
    // This order is the real proof. If b were dispatched at once, inside the handler's call for a,
    // the host would take b first and the list would read b, a.
    const std::vector<std::string> taken = {"a", "b"};
    EXPECT_EQ (Taken (), taken);
}

TEST_F (KeyDispatchTest, AHandlerRemovedDuringAKeyIsNotAsked)
{
    std::vector<std::string> seen;
    Recorder first (seen, "first", [] (Int32) { return false; });
    Recorder last (seen, "last", [] (Int32) { return false; });
    // last declines the key, so first would be next in line; removing it at this moment must take
    // effect for the key already under way. It is also the only removal of first, which TearDown
    // counts on.
    last.onKey = [&] (Int32) { DG::LowLevelKeyboardHandler::RemoveHandler (&first); };
    DG::LowLevelKeyboardHandler::InstallHandler (&first);
    DG::LowLevelKeyboardHandler::InstallHandler (&last);
    host::Keys ().KeyPressed (DG::Key::Code (GS::UniChar ('x')), 0);
    DG::LowLevelKeyboardHandler::RemoveHandler (&last);
    const std::vector<std::string> expected = {"last x"};
    EXPECT_EQ (seen, expected);
}

TEST_F (KeyDispatchTest, ObserversHearModalStateAroundDialogs)
{
    struct Observer : public DG::ApplicationObserver {
        std::vector<std::string> heard;
        void ModalStateBegin () override { heard.push_back ("begin"); }
        void ModalStateEnd () override { heard.push_back ("end"); }
    } observer;
    DG::GetApplication ().Attach (observer);
    {
        // Observers hear only the outermost change: the depth goes to 2, but there is one begin,
        // when it leaves 0, and one end, when it returns to 0.
        host::ModalState modal;
        host::ModalState nested;    // a dialog opened from a dialog
        EXPECT_EQ (host::Keys ().ModalDepth (), 2);
    }
    // The answer has to be queued before the alert, which runs to its end within the next call and
    // gives a begin and end of its own.
    host::Dialogs ().QueueAlertAnswer (1);
    host::Dialogs ().Alert (DG_WARNING, "Title", "Large", "Small", {"OK"});
    // Detached before the last modal state, which therefore adds nothing to the four entries, and
    // before the local observer goes out of scope.
    DG::GetApplication ().Detach (observer);
    { host::ModalState notHeard; }
    const std::vector<std::string> expected = {"begin", "end", "begin", "end"};
    EXPECT_EQ (observer.heard, expected) << "two nested modal dialogs, then an alert";
    EXPECT_EQ (host::Keys ().ModalDepth (), 0);
}

} // namespace

namespace {

// The keys of the main window as the host names them.
TEST (MainWindowKeys, KeyvalsBecomeTheHostsKeysAndModifiers)
{
    // A zero in key means that the host has no key for this keyval, and a zero in modifier that it
    // is not a modifier.
    struct Case { const char* what; unsigned keyval; int key; unsigned modifier; };
    // Typed characters keep their character code, with Shift already worked into the keyval, as in
    // the exclamation mark. Function keys count downwards from F1 at -16, so F15 is -16 - 14 =
    // -30, and F16 gets 0. Shift+Tab arrives as a keyval of its own and becomes a plain Tab.
    const Case cases[] = {
        {"a letter", GDK_KEY_a, 'a', 0},
        {"an upper-case letter", GDK_KEY_A, 'A', 0},
        {"a shifted digit", GDK_KEY_exclam, '!', 0},
        {"the keypad's minus types a minus", GDK_KEY_KP_Subtract, '-', 0},
        {"space", GDK_KEY_space, ' ', 0},
        {"BackSpace", GDK_KEY_BackSpace, DG::Key::Back, 0},
        {"Tab", GDK_KEY_Tab, DG::Key::Tab, 0},
        {"Shift+Tab", GDK_KEY_ISO_Left_Tab, DG::Key::Tab, 0},
        {"the keypad's Enter", GDK_KEY_KP_Enter, DG::Key::Enter, 0},
        {"Return", GDK_KEY_Return, DG::Key::Return, 0},
        {"Down", GDK_KEY_Down, DG::Key::Down, 0},
        {"Clear", GDK_KEY_Clear, DG::Key::Clear, 0},
        {"Delete", GDK_KEY_Delete, DG::Key::DeleteKey, 0},
        {"Page_Down", GDK_KEY_Page_Down, DG::Key::PageDown, 0},
        {"F1", GDK_KEY_F1, -16, 0},
        {"F15", GDK_KEY_F15, -30, 0},
        {"F16 has no host code", GDK_KEY_F16, 0, 0},
        {"Help", GDK_KEY_Help, DG::Key::Help, 0},
        {"Caps Lock is no key of its own", GDK_KEY_Caps_Lock, 0, 0},
        {"nor is the AltGr level key", GDK_KEY_ISO_Level3_Shift, 0, 0},
        {"Shift", GDK_KEY_Shift_R, 0, DG::Key::Shift},
        {"Control", GDK_KEY_Control_L, 0, DG::Key::Ctrl},
        {"Alt is Option", GDK_KEY_Alt_L, 0, DG::Key::Option},
        {"Super is Command", GDK_KEY_Super_L, 0, DG::Key::Command},
    };
    for (const Case& c : cases) {
        EXPECT_EQ (host::HostModifierOfKeyval (c.keyval), c.modifier) << c.what;
        // The modifier is checked for each row, the key only where no modifier is expected; the
        // key column of the modifier rows is not looked at.
        if (c.modifier == 0) {
            EXPECT_EQ (host::HostKeyOfKeyval (c.keyval), c.key) << c.what;
        }
    }
    EXPECT_EQ (host::KeyName (-16), "F1");
    EXPECT_EQ (host::KeyName (DG::Key::Help), "Help");
    EXPECT_EQ (host::TakenKeyText ({'c', DG::Key::Command | DG::Key::Option}), "Command+Option+c");
}

} // namespace
