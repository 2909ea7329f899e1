// Keys as the host reports them to add-ons: a character, or a special key by a negative
// code; the modifier keys apart. Low-level keyboard handlers see every key typed into the
// host's main window before the host does, the last installed first; the application's
// observers hear when a modal dialog starts and ends.
#pragma once

#include "ACAPinc.h"

namespace DG {

class Item;

namespace Key {

enum Special : Int32 {
    Back = -1, Tab = -2, Enter = -3, Return = -4, Escape = -5,
    Left = -6, Right = -7, Up = -8, Down = -9,
    Clear = -10,
    DeleteKey = -11, Home = -12, End = -13, PageUp = -14, PageDown = -15,
    F1 = -16, F15 = -30,
    Help = -31
};

enum Modifier : UInt32 { Command = 1, Option = 2, Shift = 4, Ctrl = 8 };

class Code {
public:
    explicit Code (GS::UniChar character) : special (0), character (character) {}
    explicit Code (Special special) : special (special), character (0) {}

    bool IsSpecialKey () const { return special != 0; }
    Int32 GetSpecialKey () const { return special; }     // 0 for a character
    GS::UniChar GetChar () const { return character; }   // 0 for a special key
    // The character's value, or the special key's (negative) code.
    Int32 GetValue () const { return special != 0 ? special : Int32 (character); }

private:
    Int32 special;
    GS::UniChar character;
};

} // namespace Key

class LowLevelKeyboardHandler {
public:
    virtual ~LowLevelKeyboardHandler () = default;

    // Each answers whether the key was handled; a handled key goes no further.
    virtual bool KeyPressed (const Key::Code& code, Item** item) = 0;
    virtual bool KeyPressed (Key::Modifier, Item**) { return false; }
    virtual bool KeyReleased (const Key::Code&, Item**) { return false; }
    virtual bool KeyReleased (Key::Modifier, Item**) { return false; }

    static void InstallHandler (LowLevelKeyboardHandler* handler) { DGInstallKeyboardHandler (handler); }
    static void RemoveHandler (LowLevelKeyboardHandler* handler) { DGRemoveKeyboardHandler (handler); }
};

class ApplicationObserver {
public:
    virtual ~ApplicationObserver () = default;
    virtual void ModalStateBegin () {}
    virtual void ModalStateEnd () {}
};

class Application {
public:
    void Attach (ApplicationObserver& observer) { DGApplicationAttach (&observer); }
    void Detach (ApplicationObserver& observer) { DGApplicationDetach (&observer); }
};

inline Application& GetApplication ()
{
    static Application application;
    return application;
}

} // namespace DG
