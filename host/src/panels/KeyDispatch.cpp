/*
 * Works off key events one at a time, and keeps the lists of handlers and observers that hear of
 * keys and modal dialogs. The public key calls pack their arguments into an event for Queue, which
 * passes it to Dispatch; there the handlers are asked in turn, and a key press that none of them
 * handles goes into the taken list. The lists hold bare pointers and own nothing, so whoever adds
 * an object must take it out before the object goes.
 */
#include "panels/KeyDispatch.hpp"

#include <algorithm>

namespace host {

namespace {

// Indexed by -value - 1, so the order must follow the special key codes: -1 is BackSpace, -18 is
// F3 (index 17) and -31, the last, is Help.
const char* const SpecialNames[] = {
    "BackSpace", "Tab", "KP_Enter", "Return", "Escape", "Left", "Right", "Up", "Down", "Clear",
    "Delete", "Home", "End", "Page_Up", "Page_Down",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15",
    "Help",
};

// Writes one to three bytes, which covers values up to 0xFFFF. Example: 0xE9 lies below 0x800, so
// it becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string Utf8 (UInt32 c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char> (c);
    } else if (c < 0x800) {
        text += static_cast<char> (0xC0 | (c >> 6));
        text += static_cast<char> (0x80 | (c & 0x3F));
    } else {
        text += static_cast<char> (0xE0 | (c >> 12));
        text += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char> (0x80 | (c & 0x3F));
    }
    return text;
}

} // namespace

std::string KeyName (Int32 value)
{
    if (value < 0 && value >= -31)
        return SpecialNames[-value - 1];
    if (value <= 0)
        return "key " + std::to_string (value);
    if (value == ' ')
        return "space";
    return Utf8 (static_cast<UInt32> (value));
}

std::string TakenKeyText (const TakenKey& key)
{
    std::string text;
    // The order here fixes the order in the text, whatever the bits' values: c with Shift and
    // Command gives Command+Shift+c.
    const std::pair<UInt32, const char*> names[] = {
        {DG::Key::Command, "Command"}, {DG::Key::Option, "Option"}, {DG::Key::Ctrl, "Ctrl"}, {DG::Key::Shift, "Shift"}};
    for (const auto& name : names)
        if (key.modifiers & name.first)
            text += std::string (name.second) + "+";
    return text + KeyName (key.value);
}

KeyDispatch& Keys ()
{
    static KeyDispatch keys;
    return keys;
}

void KeyDispatch::Install (DG::LowLevelKeyboardHandler* handler)
{
    if (handler != nullptr && !Installed (handler))
        handlers.push_back (handler);
}

void KeyDispatch::Remove (DG::LowLevelKeyboardHandler* handler)
{
    handlers.erase (std::remove (handlers.begin (), handlers.end (), handler), handlers.end ());
}

bool KeyDispatch::Installed (DG::LowLevelKeyboardHandler* handler) const
{
    return std::find (handlers.begin (), handlers.end (), handler) != handlers.end ();
}

void KeyDispatch::Attach (DG::ApplicationObserver* observer)
{
    if (observer != nullptr && std::find (observers.begin (), observers.end (), observer) == observers.end ())
        observers.push_back (observer);
}

void KeyDispatch::Detach (DG::ApplicationObserver* observer)
{
    observers.erase (std::remove (observers.begin (), observers.end (), observer), observers.end ());
}

// The application enters its modal state with the first modal dialog and leaves it with
// the last (a dialog may open another). Observers may detach themselves (or others)
// while told.
void KeyDispatch::BeginModal ()
{
    if (++modalDepth > 1)
        return;
    // Walks a copy, so that changes to the list cannot upset the loop; the search in the live list
    // skips an observer detached meanwhile.
    for (DG::ApplicationObserver* observer : std::vector<DG::ApplicationObserver*> (observers))
        if (std::find (observers.begin (), observers.end (), observer) != observers.end ())
            observer->ModalStateBegin ();
}

void KeyDispatch::EndModal ()
{
    // An end without a begin is ignored, so the depth does not fall below zero. Two nested dialogs
    // take it through 1, 2, 1, 0, and observers hear the first and the last step.
    if (modalDepth == 0 || --modalDepth > 0)
        return;
    for (DG::ApplicationObserver* observer : std::vector<DG::ApplicationObserver*> (observers))
        if (std::find (observers.begin (), observers.end (), observer) != observers.end ())
            observer->ModalStateEnd ();
}

void KeyDispatch::KeyPressed (const DG::Key::Code& code, UInt32 modifiers)
{
    Queue ({Kind::KeyPress, code.GetValue (), modifiers});
}

void KeyDispatch::KeyReleased (const DG::Key::Code& code, UInt32 modifiers)
{
    Queue ({Kind::KeyRelease, code.GetValue (), modifiers});
}

void KeyDispatch::ModifierPressed (DG::Key::Modifier modifier)
{
    Queue ({Kind::ModifierPress, static_cast<Int32> (modifier), 0});
}

void KeyDispatch::ModifierReleased (DG::Key::Modifier modifier)
{
    Queue ({Kind::ModifierRelease, static_cast<Int32> (modifier), 0});
}

void KeyDispatch::Queue (const Event& event)
{
    pending.push_back (event);
    // Reached from inside a handler: the event stays in pending, and the loop of the outer call
    // takes it up after the current one.
    if (dispatching)
        return;
    dispatching = true;
    while (!pending.empty ()) {
        const Event next = pending.front ();
        pending.pop_front ();
        Dispatch (next);
    }
    dispatching = false;
}

void KeyDispatch::Dispatch (const Event& event)
{
    const DG::Key::Code code = event.value < 0 ? DG::Key::Code (static_cast<DG::Key::Special> (event.value))
                                               : DG::Key::Code (static_cast<GS::UniChar> (event.value));
    // For modifier events the value is the modifier bit, for the others the key. Both forms are
    // built, and the switch uses the one that fits the kind.
    const DG::Key::Modifier modifier = static_cast<DG::Key::Modifier> (event.value);
    // The last installed first; a handler removed meanwhile is skipped.
    const std::vector<DG::LowLevelKeyboardHandler*> order (handlers.rbegin (), handlers.rend ());
    for (DG::LowLevelKeyboardHandler* handler : order) {
        if (!Installed (handler))
            continue;
        DG::Item* item = nullptr;
        bool handled = false;
        switch (event.kind) {
            case Kind::KeyPress: handled = handler->KeyPressed (code, &item); break;
            case Kind::KeyRelease: handled = handler->KeyReleased (code, &item); break;
            case Kind::ModifierPress: handled = handler->KeyPressed (modifier, &item); break;
            case Kind::ModifierRelease: handled = handler->KeyReleased (modifier, &item); break;
        }
        if (handled)
            return;
    }
    // Only presses are recorded; an unhandled release or modifier change leaves no entry.
    if (event.kind == Kind::KeyPress)
        taken.push_back ({event.value, event.modifiers});
}

} // namespace host
