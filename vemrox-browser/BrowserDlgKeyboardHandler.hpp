// Keys typed into a modeless page's text fields. The host sends every key to its main
// window; while the page's palette is the active one, its focused element takes text and
// the pointer is over it, this handler takes the key from the host and hands the page's
// window a synthesised press and release of the same key.
#pragma once

#include <memory>
#include <string>

#include "DGKeyboard.hpp"
#include "DGPanel.hpp"
#include "KeyTranslation.hpp"

namespace vemrox {

class BrowserWrapper;

class BrowserDlgKeyboardHandler : public DG::LowLevelKeyboardHandler, public DG::ApplicationObserver {
public:
    BrowserDlgKeyboardHandler (DG::ModelessBase* palette, BrowserWrapper* webWrapper);
    ~BrowserDlgKeyboardHandler () override;
    BrowserDlgKeyboardHandler (const BrowserDlgKeyboardHandler&) = delete;
    BrowserDlgKeyboardHandler& operator= (const BrowserDlgKeyboardHandler&) = delete;

    bool KeyPressed (const DG::Key::Code& code, DG::Item** item) override;
    bool KeyPressed (DG::Key::Modifier modifier, DG::Item** item) override;
    bool KeyReleased (const DG::Key::Code& code, DG::Item** item) override;
    // Always clears the modifier, caught or not; answers not handled.
    bool KeyReleased (DG::Key::Modifier modifier, DG::Item** item) override;

    void ModalStateBegin () override;
    void ModalStateEnd () override;

    // Whether keys are taken now: no modal dialog, the palette visible and active, a text
    // input focused in the page and the pointer over the palette's content. Asking the
    // page runs a nested main loop: false also when the page closed its palette meanwhile,
    // and then this handler is gone and the caller must not touch it.
    bool CatchKeyBoard () const;
    // The held modifiers as the flags of a key event.
    UInt32 GetModifier () const;
    UInt32 HeldModifiers () const { return modifiers; }
    void LogModifier (UInt32 modifier, const char* text) const;

    // The keycode that types the character in the keyboard layout in use; 0 for none.
    static UInt32 charToKeyCode (UInt32 character);
    // The lower-cased text of the key in the layout at the plain level; empty for none.
    static std::string keyCodeToString (UInt32 keycode, const keys::KeyLayout& layout);

private:
    // Sends the palette's window a press and a release of the key.
    void SendKey (const keys::KeyStroke& stroke) const;

    // Goes with the handler. Asking the page runs a nested main loop, in which the page
    // may close its palette and free this handler: a weak copy taken before tells after.
    std::shared_ptr<const char> life = std::make_shared<const char> ('\0');
    bool inModalState;
    UInt32 modifiers;
    BrowserWrapper* webWrapper;
    DG::ModelessBase* palette;
};

} // namespace vemrox
