/*
 * Builds the GTK windows behind dialogs and palettes, and carries their events to the observers.
 * Create makes a hidden window from a resource and files it under a new id; Invoke then runs a
 * modal one in a nested main loop, while Show and Hide serve palettes. GTK's signals carry just
 * the id, and each call looks the panel up afresh, because observers may free it at nearly any
 * step. Destroy frees a panel at once, or leaves that to Invoke while its loop is set.
 */
#include "panels/PanelWindows.hpp"

#include "panels/KeyDispatch.hpp"
#include "panels/MainWindow.hpp"

#include "resources/ResourceStore.hpp"

#include "DGPanel.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

constexpr short FirstPanelId = 16384;       // apart from the ids of the scripted dialogs
constexpr int   Margin = 12;
constexpr int   MinWidth = 200, MinHeight = 120;

struct DialogLayout {
    int width = MinWidth, height = MinHeight;
    int items = 0;
};

// Size and item count of a 'GDLG' block: the items' extent plus a margin. Item lines
// read "/* [ n] */ Kind x y width height ...".
DialogLayout LayoutOf (const ResourceBlock& block)
{
    DialogLayout layout;
    int right = 0, bottom = 0;
    std::istringstream body (block.body);
    std::string line;
    while (std::getline (body, line)) {
        const size_t open = line.find ('[');
        // The search for the comment's end starts at the bracket. Lines lacking either mark are no
        // items and are skipped.
        const size_t comment = line.find ("*/", open == std::string::npos ? 0 : open);
        if (open == std::string::npos || comment == std::string::npos)
            continue;
        // Counted before the numbers are read, so an item whose geometry cannot be parsed still
        // has its place in the count.
        ++layout.items;
        std::istringstream rest (line.substr (comment + 2));
        std::string kind;
        int x = 0, y = 0, w = 0, h = 0;
        if (rest >> kind >> x >> y >> w >> h) {
            // Example: an item at 10, 200 of 300 by 24 reaches 310 and 224, which gives a layout
            // of 322 by 236 with the margin. Smaller extents are raised to the minimum of 200 by
            // 120.
            right = std::max (right, x + w);
            bottom = std::max (bottom, y + h);
        }
    }
    layout.width = std::max (MinWidth, right + Margin);
    layout.height = std::max (MinHeight, bottom + Margin);
    return layout;
}

// The signal data is the id itself, packed into the pointer, not the address of a panel. An event
// for a freed panel thus finds nothing instead of a dead object.
short IdOf (gpointer data)
{
    return static_cast<short> (GPOINTER_TO_INT (data));
}

gboolean MapEvent (GtkWidget*, GdkEvent*, gpointer data)
{
    Panels ().OnMapped (IdOf (data));
    return FALSE;
}

gboolean DeleteEvent (GtkWidget*, GdkEvent*, gpointer data)
{
    Panels ().OnCloseBox (IdOf (data));
    return TRUE;    // the host decides; the window is freed with its dialog
}

gboolean ConfigureEvent (GtkWidget*, GdkEventConfigure* event, gpointer data)
{
    Panels ().OnConfigure (IdOf (data), event->x, event->y, event->width, event->height);
    return FALSE;
}

} // namespace

PanelWindows& Panels ()
{
    static PanelWindows panels;
    return panels;
}

bool PanelWindows::StartGtk (std::string& failure)
{
    static bool started = false;
    // Set only after GTK has started, so a failed start is tried again by the next Create.
    if (started)
        return true;
    if (!gtk_init_check (nullptr, nullptr)) {
        const char* display = std::getenv ("DISPLAY");
        failure = display != nullptr && *display != '\0'
            ? "the display \"" + std::string (display) + "\" could not be opened"
            : std::string ("there is no display (DISPLAY is not set)");
        return false;
    }
    // The host owns the web engine's types: a bundle unloaded later cannot take the
    // library (and its registered types) away with it.
    g_type_ensure (webkit_web_view_get_type ());
    started = true;
    InstallEventHook ();
    Drawing ().Open ();
    return true;
}

// Ids run from 16384 to 32767 and then start over, skipping those in use. Going on from the last
// id, instead of taking the lowest free one, keeps a freed id from coming back soon. The tries
// cover the range twice; 0 means that every id is taken.
short PanelWindows::NextId ()
{
    for (int tries = 0; tries < 32768; ++tries) {
        lastId = lastId < FirstPanelId || lastId == 32767 ? FirstPanelId : static_cast<short> (lastId + 1);
        if (panels.count (lastId) == 0)
            return lastId;
    }
    return 0;
}

short PanelWindows::Create (PanelKind kind, int resId, const GS::Guid* guid, DG::Dialog* owner, std::string& failure)
{
    // Looked up before GTK is started, so a missing dialog is reported even where there is no
    // display.
    const ResourceBlock* block = Resources ().Find ("GDLG", resId);
    if (block == nullptr) {
        failure = "dialog " + std::to_string (resId) + " is not among the add-on's resources";
        return 0;
    }
    if (!StartGtk (failure))
        return 0;
    const short id = NextId ();
    if (id == 0) {
        failure = "too many dialogs are open";
        return 0;
    }
    const DialogLayout layout = LayoutOf (*block);
    auto panel = std::make_unique<Panel> ();
    panel->id = id;
    panel->kind = kind;
    panel->resId = resId;
    panel->title = block->name;
    panel->width = layout.width;
    panel->height = layout.height;
    panel->owner = owner;
    panel->itemVisible.assign (static_cast<size_t> (layout.items), true);
    if (guid != nullptr)
        panel->guid = *guid;

    GtkWidget* window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title (GTK_WINDOW (window), block->name.c_str ());
    gtk_window_set_default_size (GTK_WINDOW (window), layout.width, layout.height);
    if (kind == PanelKind::Modal)
        gtk_window_set_modal (GTK_WINDOW (window), TRUE);
    else {
        gtk_window_set_type_hint (GTK_WINDOW (window), GDK_WINDOW_TYPE_HINT_UTILITY);
        // The keyboard focus stays with the main window; its keys reach a palette's
        // page only through the add-on's keyboard handler.
        gtk_window_set_accept_focus (GTK_WINDOW (window), FALSE);
        gtk_window_set_focus_on_map (GTK_WINDOW (window), FALSE);
    }
    // The resource's items are not drawn: the content container holds what the
    // dialog's owner puts into it (one child, which fills it).
    GtkWidget* content = gtk_event_box_new ();
    gtk_container_add (GTK_CONTAINER (window), content);
    gtk_widget_show (content);
    g_signal_connect (window, "map-event", G_CALLBACK (MapEvent), GINT_TO_POINTER (id));
    g_signal_connect (window, "delete-event", G_CALLBACK (DeleteEvent), GINT_TO_POINTER (id));
    g_signal_connect (window, "configure-event", G_CALLBACK (ConfigureEvent), GINT_TO_POINTER (id));
    panel->window = window;
    panel->content = content;
    // The map owns the panel through a pointer, so its address stays the same while other panels
    // come and go. The window is still hidden here; Show or Invoke brings it up.
    panels.emplace (id, std::move (panel));
    return id;
}

Panel* PanelWindows::Find (short id)
{
    auto it = panels.find (id);
    return it == panels.end () ? nullptr : it->second.get ();
}

void PanelWindows::Destroy (short id)
{
    Panel* panel = Find (id);
    if (panel == nullptr)
        return;
    // Observers and owner are dropped at once, even if the window lives on until its loop ends:
    // they may be gone by then and must not be told of further events.
    panel->observers.clear ();
    panel->owner = nullptr;
    if (panel->loop != nullptr) {
        // Destroyed from inside its own loop: Invoke frees it once the loop has returned.
        panel->freeAfterLoop = true;
        g_main_loop_quit (panel->loop);
        return;
    }
    Free (id);
}

void PanelWindows::DestroyAll ()
{
    // Ids returns a copy, which is needed because Destroy may erase from the map during the walk.
    for (short id : Ids ())
        Destroy (id);
}

void PanelWindows::Free (short id)
{
    auto it = panels.find (id);
    if (it == panels.end ())
        return;
    // The window is kept aside because erasing the entry deletes the panel. With the entry gone
    // first, a callback set off by destroying the window finds no panel.
    GtkWidget* window = it->second->window;
    panels.erase (it);
    if (activePalette == id)
        activePalette = 0;
    if (window != nullptr)
        gtk_widget_destroy (window);
}

void PanelWindows::Attach (short id, DG::PanelObserver* observer)
{
    Panel* panel = Find (id);
    if (panel == nullptr || observer == nullptr)
        return;
    if (std::find (panel->observers.begin (), panel->observers.end (), observer) == panel->observers.end ())
        panel->observers.push_back (observer);
}

void PanelWindows::Detach (short id, DG::PanelObserver* observer)
{
    Panel* panel = Find (id);
    if (panel == nullptr)
        return;
    panel->observers.erase (std::remove (panel->observers.begin (), panel->observers.end (), observer),
                            panel->observers.end ());
}

std::vector<DG::PanelObserver*> PanelWindows::ObserversOf (short id)
{
    Panel* panel = Find (id);
    if (panel == nullptr)
        return {};
    // A palette with event processing off tells nobody; modal dialogs do not look at that flag.
    // The result is a copy, so callers can walk it while observers attach or detach.
    if (panel->kind == PanelKind::Palette && !panel->eventProcessing)
        return {};
    return panel->observers;
}

// An observer may detach others, or free the dialog, while it is told of an event.
bool PanelWindows::StillAttached (short id, DG::PanelObserver* observer)
{
    // Only addresses are compared, so an observer that no longer exists may be asked about.
    // Callers test this before each call, not once per event.
    Panel* panel = Find (id);
    return panel != nullptr &&
           std::find (panel->observers.begin (), panel->observers.end (), observer) != panel->observers.end ();
}

bool PanelWindows::Invoke (short id)
{
    Panel* panel = Find (id);
    // Refuses palettes and unknown ids, and also a dialog whose loop is already set, so one dialog
    // cannot run two loops.
    if (panel == nullptr || panel->kind != PanelKind::Modal || panel->loop != nullptr)
        return false;
    GMainLoop* loop = g_main_loop_new (nullptr, FALSE);
    panel->loop = loop;
    {
        // Lives to the end of this block: observers hear of the modal state before the dialog is
        // shown, and of its end after the focus has moved back but before the loop listener is
        // told.
        ModalState modal;
        gtk_widget_show (panel->window);
        gtk_window_present (GTK_WINDOW (panel->window));
        MainWindow::Focus (panel->window);
        // Blocks until Abort or Destroy quits the loop; windows and handlers go on working
        // meanwhile.
        g_main_loop_run (loop);
        g_main_loop_unref (loop);
        // The focus goes back to the dialog whose loop this one ran in, else the drawing.
        GtkWidget* outer = nullptr;
        for (const auto& entry : panels)
            if (entry.first != id && entry.second->loop != nullptr)
                outer = entry.second->window;
        if (outer != nullptr)
            MainWindow::Focus (outer);
        else
            Drawing ().TakeFocus ();
    }
    if (loopListener != nullptr)
        loopListener->ModalLoopEnded (id);
    // Looked up again, since observers and the listener have run in between.
    panel = Find (id);
    if (panel != nullptr) {
        panel->loop = nullptr;
        if (panel->freeAfterLoop) {
            Free (id);
        } else {
            gtk_widget_hide (panel->window);
            panel->opened = false;      // the next Invoke opens it again
        }
    }
    // True says that the loop ran, also when the dialog has just been freed.
    return true;
}

bool PanelWindows::LoopRunning (short id)
{
    Panel* panel = Find (id);
    return panel != nullptr && panel->loop != nullptr && g_main_loop_is_running (panel->loop);
}

void PanelWindows::Abort (short id)
{
    Panel* panel = Find (id);
    if (panel != nullptr && panel->loop != nullptr)
        g_main_loop_quit (panel->loop);
}

void PanelWindows::Show (short id)
{
    Panel* panel = Find (id);
    if (panel == nullptr || panel->kind != PanelKind::Palette)
        return;
    gtk_widget_show (panel->window);
    activePalette = id;
}

void PanelWindows::Hide (short id)
{
    Panel* panel = Find (id);
    if (panel != nullptr && panel->kind == PanelKind::Palette)
        gtk_widget_hide (panel->window);
    // Without this a hidden palette would stay the recorded one and count as active again as soon
    // as it is visible.
    if (activePalette == id)
        activePalette = 0;
}

void PanelWindows::BringToFront (short id)
{
    Panel* panel = Find (id);
    // A hidden panel is left alone, because gtk_window_present would show it.
    if (panel == nullptr || !gtk_widget_get_visible (panel->window))
        return;
    if (panel->kind == PanelKind::Modal) {
        gtk_window_present (GTK_WINDOW (panel->window));
    } else if (GdkWindow* window = gtk_widget_get_window (panel->window)) {
        gdk_window_raise (window);      // raised, not focused
    }
}

bool PanelWindows::IsVisible (short id)
{
    Panel* panel = Find (id);
    return panel != nullptr && gtk_widget_get_visible (panel->window);
}

bool PanelWindows::IsActive (short id)
{
    // 0 stands for no active palette, so it is ruled out before the comparison.
    return id != 0 && id == activePalette && IsVisible (id);
}

bool PanelWindows::PointerPosition (short id, int& x, int& y)
{
    Panel* panel = Find (id);
    GdkWindow* window = panel != nullptr && gtk_widget_get_mapped (panel->window) ? gtk_widget_get_window (panel->window)
                                                                                   : nullptr;
    if (window == nullptr)
        return false;
    GdkSeat* seat = gdk_display_get_default_seat (gdk_window_get_display (window));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer (seat) : nullptr;
    if (pointer == nullptr)
        return false;
    // The position is relative to the panel's window, so it can be negative or beyond the size
    // when the pointer is outside. On the false returns x and y are left untouched.
    gdk_window_get_device_position (window, pointer, &x, &y, nullptr);
    return true;
}

void PanelWindows::OnButtonPress (GdkWindow* toplevel)
{
    if (toplevel == nullptr)
        return;
    // A press in the drawing leaves no palette active. One in a modal dialog matches neither test
    // and changes nothing.
    if (Drawing ().IsOpen () && gtk_widget_get_window (Drawing ().Window ()) == toplevel) {
        activePalette = 0;
        return;
    }
    for (const auto& entry : panels)
        if (entry.second->kind == PanelKind::Palette && gtk_widget_get_window (entry.second->window) == toplevel)
            activePalette = entry.first;
}

void PanelWindows::SetItemsEnabled (short id, bool enabled)
{
    Panel* panel = Find (id);
    if (panel == nullptr)
        return;
    panel->itemsEnabled = enabled;
    // GTK makes everything inside an insensitive container insensitive too, so one call covers
    // whatever the owner has put there.
    gtk_widget_set_sensitive (panel->content, enabled);
}

bool PanelWindows::PressCloseBox (short id)
{
    Panel* panel = Find (id);
    if (panel == nullptr || !gtk_widget_get_visible (panel->window))
        return false;
    // Takes the same way as a click on the close box, through the delete event to OnCloseBox. True
    // therefore means that closing was asked for; an observer can still refuse it.
    gtk_window_close (GTK_WINDOW (panel->window));
    return true;
}

int PanelWindows::OpenWindowCount () const
{
    return static_cast<int> (panels.size ());
}

std::vector<short> PanelWindows::Ids () const
{
    std::vector<short> ids;
    for (const auto& entry : panels)
        ids.push_back (entry.first);
    return ids;
}

void PanelWindows::OnMapped (short id)
{
    Panel* panel = Find (id);
    // A window can be mapped many times, but observers hear PanelOpened once: per Invoke for a
    // modal dialog, which resets the flag afterwards, and once in its life for a palette.
    if (panel == nullptr || panel->opened)
        return;
    panel->opened = true;
    DG::PanelOpenEvent event (panel->owner);
    for (DG::PanelObserver* observer : ObserversOf (id))
        if (StillAttached (id, observer))
            observer->PanelOpened (event);
    // Checked after the observers, one of which may already have ended the loop or hidden itself
    // behind a palette's id; palettes have no loop and are not reported.
    if (loopListener != nullptr && LoopRunning (id))
        loopListener->ModalLoopStarted (id);
}

void PanelWindows::OnCloseBox (short id)
{
    Panel* panel = Find (id);
    if (panel == nullptr)
        return;
    ++panel->closeBoxPresses;
    // All observers share this flag: with none attached the close goes ahead, and where several
    // write to it the last one decides. Refused presses are counted too.
    bool accepted = true;
    DG::PanelCloseRequestEvent event (panel->owner);
    for (DG::PanelObserver* observer : ObserversOf (id))
        if (StillAttached (id, observer))
            observer->PanelCloseRequested (event, &accepted);
    if (!accepted)
        return;
    // The same end as the owner's own: a modal loop ends, a palette hides.
    if (Find (id) == nullptr)
        return;
    if (Find (id)->kind == PanelKind::Modal)
        Abort (id);
    else
        Hide (id);
}

void PanelWindows::OnConfigure (short id, int x, int y, int width, int height)
{
    Panel* panel = Find (id);
    if (panel == nullptr)
        return;
    // Compared before the new values are stored, so an event that repeats the known geometry tells
    // nobody. Going from 200 by 120 to 300 by 120 at the same place sends only the resize pair.
    const bool resized = width != panel->width || height != panel->height;
    const bool moved = x != panel->x || y != panel->y;
    panel->x = x;
    panel->y = y;
    panel->width = width;
    panel->height = height;
    // Copied, because an observer may free the panel during the loop, which from here on does not
    // touch it.
    DG::Dialog* owner = panel->owner;
    for (DG::PanelObserver* observer : ObserversOf (id)) {
        if (resized && StillAttached (id, observer)) {
            observer->PanelResized (DG::PanelResizeEvent (owner, width, height));
            // Each change is reported as a finished one, with the closing call right after the
            // first. The first may detach the observer, hence the second test.
            if (StillAttached (id, observer))
                observer->PanelResizeExited (DG::PanelResizeEvent (owner, width, height));
        }
        if (moved && StillAttached (id, observer)) {
            observer->PanelMoving (DG::PanelMoveEvent (owner, x, y));
            if (StillAttached (id, observer))
                observer->PanelMoved (DG::PanelMoveEvent (owner, x, y));
        }
    }
}

} // namespace host
