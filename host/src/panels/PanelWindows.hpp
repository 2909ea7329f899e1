// The windows of the host's page dialogs: a modal GTK window whose loop is a nested
// GLib main loop, and palettes. GTK starts on the first dialog.
#pragma once

#include "GSRoot.hpp"
#include "APIdefs_Interface.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GMainLoop GMainLoop;
typedef struct _GdkWindow GdkWindow;

namespace DG { class Dialog; class PanelObserver; }

namespace host {

enum class PanelKind { Modal = 0, Palette = 1 };

struct Panel {
    short       id = 0;
    PanelKind   kind = PanelKind::Modal;
    int         resId = 0;
    std::string title;
    int         width = 0, height = 0;
    GtkWidget*  window = nullptr;
    GtkWidget*  content = nullptr;
    DG::Dialog* owner = nullptr;
    std::vector<DG::PanelObserver*> observers;
    std::vector<bool> itemVisible;          // items of the resource, from 1
    bool        itemsEnabled = true;
    GMainLoop*  loop = nullptr;             // while Invoke runs
    bool        freeAfterLoop = false;      // destroyed while its loop ran
    bool        opened = false;             // PanelOpened sent
    bool        eventProcessing = false;    // palettes: observers hear events
    int         closeBoxPresses = 0;        // close-box events handled
    int         x = -1, y = -1;
    short       iconId = 0;
    GS::Guid    guid;
};

// Told when a modal dialog's loop runs with its window on screen (after its observers
// heard PanelOpened), and when that loop has returned: the session player goes on
// playing inside the loop.
class ModalLoopListener {
public:
    virtual ~ModalLoopListener () = default;
    virtual void ModalLoopStarted (short id) = 0;
    virtual void ModalLoopEnded (short id) = 0;
};

class PanelWindows {
public:
    void SetModalLoopListener (ModalLoopListener* listener) { loopListener = listener; }
    // Whether the dialog's loop runs and nobody has asked it to end.
    bool LoopRunning (short id);

    // 0 with the reason when no window can be made.
    short Create (PanelKind kind, int resId, const GS::Guid* guid, DG::Dialog* owner, std::string& failure);
    // Frees the window now, or when its loop has returned.
    void Destroy (short id);
    // Every window a reset host must not keep (after the add-on is gone).
    void DestroyAll ();
    Panel* Find (short id);

    void Attach (short id, DG::PanelObserver* observer);
    void Detach (short id, DG::PanelObserver* observer);

    bool Invoke (short id);
    void Abort (short id);
    void Show (short id);
    void Hide (short id);
    void BringToFront (short id);
    bool IsVisible (short id);
    // The palette shown or clicked last while it is on screen; a click in the main
    // window leaves none.
    bool IsActive (short id);
    short ActivePalette () const { return activePalette; }
    // The pointer over the window, asked of the X server; false when it is not on screen.
    bool PointerPosition (short id, int& x, int& y);
    void SetItemsEnabled (short id, bool enabled);

    // The close box as a window manager presses it (a delete event through GDK).
    bool PressCloseBox (short id);
    // Windows made and not yet freed.
    int OpenWindowCount () const;
    std::vector<short> Ids () const;

    // GTK starts at most once; false with the reason when there is no display.
    static bool StartGtk (std::string& failure);

    // GTK signal handlers (by panel id, so a freed panel is simply not found).
    void OnMapped (short id);
    void OnCloseBox (short id);
    void OnConfigure (short id, int x, int y, int width, int height);
    // A mouse button pressed in that top-level window.
    void OnButtonPress (GdkWindow* toplevel);

private:
    void Free (short id);
    short NextId ();
    std::vector<DG::PanelObserver*> ObserversOf (short id);
    bool StillAttached (short id, DG::PanelObserver* observer);

    std::map<short, std::unique_ptr<Panel>> panels;
    short lastId = 0;
    short activePalette = 0;
    ModalLoopListener* loopListener = nullptr;
};

PanelWindows& Panels ();

} // namespace host
