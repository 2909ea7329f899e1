// Keys typed into the host's main window: first to the add-ons' low-level keyboard
// handlers, the last installed first, and when none handles a key, to the host, which
// records it. The application's observers hear when the first modal dialog starts and
// the last one ends.
#pragma once

#include "DGKeyboard.hpp"

#include <deque>
#include <string>
#include <vector>

namespace host {

// A key the host took: its character or special code, with the modifiers held.
struct TakenKey {
    Int32 value = 0;
    UInt32 modifiers = 0;   // DG::Key::Modifier bits
};

// The name of a key ("a", "BackSpace", "F3") and of a key with its modifiers
// ("Command+c").
std::string KeyName (Int32 value);
std::string TakenKeyText (const TakenKey& key);

class KeyDispatch {
public:
    void Install (DG::LowLevelKeyboardHandler* handler);
    void Remove (DG::LowLevelKeyboardHandler* handler);
    size_t HandlerCount () const { return handlers.size (); }

    void Attach (DG::ApplicationObserver* observer);
    void Detach (DG::ApplicationObserver* observer);
    void BeginModal ();
    void EndModal ();
    int ModalDepth () const { return modalDepth; }

    // One key event of the main window. A key arriving while one is being dispatched
    // (a handler may run the main loop) waits until that one is done: keys keep their order.
    void KeyPressed (const DG::Key::Code& code, UInt32 modifiers);
    void KeyReleased (const DG::Key::Code& code, UInt32 modifiers);
    void ModifierPressed (DG::Key::Modifier modifier);
    void ModifierReleased (DG::Key::Modifier modifier);

    const std::vector<TakenKey>& Taken () const { return taken; }
    // The host's own record; the handlers stay with whoever installed them.
    void ClearTaken () { taken.clear (); }

private:
    enum class Kind { KeyPress, KeyRelease, ModifierPress, ModifierRelease };
    struct Event {
        Kind kind;
        Int32 value;          // key value, or modifier bit
        UInt32 modifiers;
    };
    void Queue (const Event& event);
    void Dispatch (const Event& event);
    bool Installed (DG::LowLevelKeyboardHandler* handler) const;

    std::vector<DG::LowLevelKeyboardHandler*> handlers;    // in installation order
    std::vector<DG::ApplicationObserver*> observers;
    std::deque<Event> pending;
    bool dispatching = false;
    int modalDepth = 0;
    std::vector<TakenKey> taken;
};

KeyDispatch& Keys ();

// The modal state of the application for the life of the object.
class ModalState {
public:
    ModalState () { Keys ().BeginModal (); }
    ~ModalState () { Keys ().EndModal (); }
    ModalState (const ModalState&) = delete;
    ModalState& operator= (const ModalState&) = delete;
};

} // namespace host
