// The host's key dispatch: handlers in the order the add-ons expect, the host taking what
// they leave, keys in order while a handler runs the main loop, and the modal state.
#include "TestHost.hpp"

#include "dialogs/DialogDriver.hpp"
#include "panels/KeyDispatch.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Recorder : public DG::LowLevelKeyboardHandler {
    Recorder (std::vector<std::string>& seen, const char* name, std::function<bool (Int32)> takes)
        : seen (seen), name (name), takes (std::move (takes)) {}
    bool KeyPressed (const DG::Key::Code& code, DG::Item**) override
    {
        seen.push_back (std::string (name) + " " + host::KeyName (code.GetValue ()));
        if (onKey)
            onKey (code.GetValue ());
        return takes (code.GetValue ());
    }
    bool KeyPressed (DG::Key::Modifier modifier, DG::Item**) override
    {
        seen.push_back (std::string (name) + " modifier " + std::to_string (modifier));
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
        host::Keys ().ClearTaken ();
    }
    void TearDown () override
    {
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

    const std::vector<std::string> expected = {"last a", "first a", "last Left", "last z", "first z",
                                               "last modifier 2", "first modifier 2"};
    EXPECT_EQ (seen, expected);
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
    const std::vector<std::string> expected = {"h a", "h b"};
    EXPECT_EQ (seen, expected);
    const std::vector<std::string> taken = {"a", "b"};
    EXPECT_EQ (Taken (), taken);
}

TEST_F (KeyDispatchTest, AHandlerRemovedDuringAKeyIsNotAsked)
{
    std::vector<std::string> seen;
    Recorder first (seen, "first", [] (Int32) { return false; });
    Recorder last (seen, "last", [] (Int32) { return false; });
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
        host::ModalState modal;
        EXPECT_EQ (host::Keys ().ModalDepth (), 1);
    }
    host::Dialogs ().QueueAlertAnswer (1);
    host::Dialogs ().Alert (DG_WARNING, "Title", "Large", "Small", {"OK"});
    DG::GetApplication ().Detach (observer);
    { host::ModalState notHeard; }
    const std::vector<std::string> expected = {"begin", "end", "begin", "end"};
    EXPECT_EQ (observer.heard, expected) << "a modal dialog, then an alert";
    EXPECT_EQ (host::Keys ().ModalDepth (), 0);
}

} // namespace
