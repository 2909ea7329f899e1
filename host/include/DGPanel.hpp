// The host's dialog classes: a modal dialog with its own loop and modeless palettes,
// both real windows made from a 'GDLG' resource, watched by panel observers.
// The native window and the content container are handed out as opaque handles (on
// this host a GtkWindow* and a GtkContainer* holding one child that fills it).
#pragma once

#include "ACAPinc.h"

namespace DG {

class PanelEvent {
public:
    explicit PanelEvent (Dialog* source) : source (source) {}
    Dialog* GetSource () const { return source; }
private:
    Dialog* source;
};

class PanelOpenEvent : public PanelEvent { public: using PanelEvent::PanelEvent; };
class PanelCloseRequestEvent : public PanelEvent { public: using PanelEvent::PanelEvent; };

class PanelResizeEvent : public PanelEvent {
public:
    PanelResizeEvent (Dialog* source, Int32 width, Int32 height) : PanelEvent (source), width (width), height (height) {}
    Int32 GetWidth () const { return width; }
    Int32 GetHeight () const { return height; }
private:
    Int32 width, height;
};

class PanelMoveEvent : public PanelEvent {
public:
    PanelMoveEvent (Dialog* source, Int32 x, Int32 y) : PanelEvent (source), x (x), y (y) {}
    Int32 GetX () const { return x; }
    Int32 GetY () const { return y; }
private:
    Int32 x, y;
};

// Events of one dialog, delivered on the main thread from the host's event loop.
class PanelObserver {
public:
    virtual ~PanelObserver () = default;
    virtual void PanelOpened (const PanelOpenEvent&) {}
    // The close box. `accepted` starts true; a modal dialog then ends its loop, a
    // palette hides.
    virtual void PanelCloseRequested (const PanelCloseRequestEvent&, bool* /*accepted*/) {}
    virtual void PanelResized (const PanelResizeEvent&) {}
    virtual void PanelResizeExited (const PanelResizeEvent&) {}
    virtual void PanelMoving (const PanelMoveEvent&) {}
    virtual void PanelMoved (const PanelMoveEvent&) {}
};

// A dialog that could not be made (no display, no such resource) is not valid: its
// operations do nothing and GetFailure says why.
class Dialog {
public:
    Dialog (const Dialog&) = delete;
    Dialog& operator= (const Dialog&) = delete;
    virtual ~Dialog () { if (id != 0) DGPanelDestroy (id); }

    short GetId () const { return id; }
    bool IsValid () const { return id != 0; }
    const GS::UniString& GetFailure () const { return failure; }

    void Attach (PanelObserver& observer) { if (id != 0) DGPanelAttach (id, &observer); }
    void Detach (PanelObserver& observer) { if (id != 0) DGPanelDetach (id, &observer); }

    void* GetNativeWindow () const { return id != 0 ? DGPanelGetNativeWindow (id) : nullptr; }
    void* GetContentContainer () const { return id != 0 ? DGPanelGetContentContainer (id) : nullptr; }
    GS::UniString GetTitle () const { return id != 0 ? DGPanelGetTitle (id) : GS::UniString (); }
    void SetIcon (GSResModule resModule, short iconId) { if (id != 0) DGPanelSetIcon (id, resModule, iconId); }
    short GetItemCount () const { return id != 0 ? DGGetDialogItemCount (id) : 0; }
    void EnableItems () { if (id != 0) DGPanelSetItemsEnabled (id, true); }
    void DisableItems () { if (id != 0) DGPanelSetItemsEnabled (id, false); }
    bool IsVisible () const { return id != 0 && DGPanelIsVisible (id); }
    // The pointer's position in the native window, asked of the display now rather than
    // taken from the events; false when the window is not on screen.
    bool GetPointerPosition (Int32& x, Int32& y) const { return id != 0 && DGPanelGetPointerPosition (id, &x, &y); }

protected:
    enum Kind : Int32 { ModalKind = 0, PaletteKind = 1 };
    Dialog (Kind kind, GSResModule resModule, short resId, GSResModule dlgIconModule, const GS::Guid* guid)
    {
        id = DGPanelCreate (kind, resModule, resId, dlgIconModule, guid, this, failure);
    }

private:
    GS::UniString failure;
    short id = 0;
};

class ModalDialog : public Dialog {
public:
    ModalDialog (GSResModule resModule, short resId, GSResModule dlgIconModule)
        : Dialog (ModalKind, resModule, resId, dlgIconModule, nullptr) {}

    // Shows the dialog and runs its loop until Abort or the close box; false when the
    // dialog is not valid or its loop already runs.
    bool Invoke () { return IsValid () && DGPanelInvoke (GetId ()); }
    // Ends the loop; nothing when it does not run.
    void Abort () { if (IsValid ()) DGPanelAbort (GetId ()); }
    bool IsRunning () const { return IsValid () && DGPanelIsRunning (GetId ()); }
};

class ModelessBase : public Dialog {
public:
    void Show (short refDialId = 0) { if (IsValid ()) DGPanelShow (GetId (), refDialId); }
    void Hide () { if (IsValid ()) DGPanelHide (GetId ()); }
    void BringToFront () { if (IsValid ()) DGPanelBringToFront (GetId ()); }
    // The palette shown or clicked last, while it stays on screen; a click in the main
    // window leaves none active.
    bool IsActive () const { return IsValid () && DGPanelIsActive (GetId ()); }
    bool AreItemsEnabled () const { return IsValid () && DGPanelAreItemsEnabled (GetId ()); }
    // Observers hear of the palette's events only between these two.
    void BeginEventProcessing () { if (IsValid ()) DGPanelSetEventProcessing (GetId (), true); }
    void EndEventProcessing () { if (IsValid ()) DGPanelSetEventProcessing (GetId (), false); }

protected:
    ModelessBase (GSResModule resModule, short resId, GSResModule dlgIconModule, const GS::Guid* guid)
        : Dialog (PaletteKind, resModule, resId, dlgIconModule, guid) {}
};

class Palette : public ModelessBase {
public:
    Palette (GSResModule resModule, short resId, GSResModule dlgIconModule)
        : ModelessBase (resModule, resId, dlgIconModule, nullptr) {}
    Palette (GSResModule resModule, short resId, GSResModule dlgIconModule, const GS::Guid& guid)
        : ModelessBase (resModule, resId, dlgIconModule, &guid) {}
};

} // namespace DG
