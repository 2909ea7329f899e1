/*
 * Opens the drawing window and turns GTK's key events into the host's key codes. KeyEvent sorts
 * each event into modifier or key by the two keyval functions and hands it to the key dispatch.
 * EventHook sits in front of GTK for all windows, counts key events and reports button presses to
 * the panels before GTK handles them. Focus goes straight to the X server and needs a window that
 * already has its GdkWindow, so Open shows the window before it takes the focus.
 */
#include "panels/MainWindow.hpp"

#include "panels/KeyDispatch.hpp"
#include "panels/PanelWindows.hpp"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/XKBlib.h>

namespace host {

namespace {

struct SpecialKeyval {
    guint keyval;
    DG::Key::Special code;
};

// Two keyvals lead to Tab, because GTK reports Shift+Tab as ISO_Left_Tab.
const SpecialKeyval Specials[] = {
    {GDK_KEY_BackSpace, DG::Key::Back},  {GDK_KEY_Tab, DG::Key::Tab},           {GDK_KEY_ISO_Left_Tab, DG::Key::Tab},
    {GDK_KEY_KP_Enter, DG::Key::Enter},  {GDK_KEY_Return, DG::Key::Return},     {GDK_KEY_Escape, DG::Key::Escape},
    {GDK_KEY_Left, DG::Key::Left},       {GDK_KEY_Right, DG::Key::Right},       {GDK_KEY_Up, DG::Key::Up},
    {GDK_KEY_Down, DG::Key::Down},       {GDK_KEY_Clear, DG::Key::Clear},       {GDK_KEY_Delete, DG::Key::DeleteKey},
    {GDK_KEY_Home, DG::Key::Home},       {GDK_KEY_End, DG::Key::End},           {GDK_KEY_Page_Up, DG::Key::PageUp},
    {GDK_KEY_Page_Down, DG::Key::PageDown}, {GDK_KEY_Help, DG::Key::Help},
};

} // namespace

unsigned HostModifierOfKeyval (unsigned keyval)
{
    switch (keyval) {
        case GDK_KEY_Shift_L: case GDK_KEY_Shift_R: return DG::Key::Shift;
        case GDK_KEY_Control_L: case GDK_KEY_Control_R: return DG::Key::Ctrl;
        case GDK_KEY_Alt_L: case GDK_KEY_Alt_R: case GDK_KEY_Meta_L: case GDK_KEY_Meta_R: return DG::Key::Option;
        case GDK_KEY_Super_L: case GDK_KEY_Super_R: return DG::Key::Command;
        default: return 0;
    }
}

int HostKeyOfKeyval (unsigned keyval)
{
    for (const SpecialKeyval& special : Specials)
        if (special.keyval == keyval)
            return special.code;
    // The host's codes fall as the F number rises: F3 gives F1 - 2.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F15)
        return DG::Key::F1 - static_cast<Int32> (keyval - GDK_KEY_F1);
    const guint32 character = gdk_keyval_to_unicode (keyval);
    // Control characters and DEL (0x7F) count as no key, and so does a character beyond 0xFFFF.
    // The result is thus either negative (special), zero or a character from 0x20 up.
    return character >= 0x20 && character < 0x10000 && character != 0x7F ? static_cast<Int32> (character) : 0;
}

namespace {

UInt32 ModifiersOfState (guint state)
{
    GdkKeymap* keymap = gdk_keymap_get_for_display (gdk_display_get_default ());
    GdkModifierType full = static_cast<GdkModifierType> (state);
    // X reports Super as one of the numbered modifiers (Mod2 to Mod5); this call adds the virtual
    // bit, without which the GDK_SUPER_MASK test below could miss it.
    gdk_keymap_add_virtual_modifiers (keymap, &full);
    UInt32 modifiers = 0;
    if (full & GDK_SHIFT_MASK) modifiers |= DG::Key::Shift;
    if (full & GDK_CONTROL_MASK) modifiers |= DG::Key::Ctrl;
    if (full & GDK_MOD1_MASK) modifiers |= DG::Key::Option;
    if (full & GDK_SUPER_MASK) modifiers |= DG::Key::Command;
    return modifiers;
}

gboolean KeyEvent (GtkWidget*, GdkEventKey* event, gpointer)
{
    const bool press = event->type == GDK_KEY_PRESS;
    // Modifiers are tried first, since HostKeyOfKeyval has no key for them and the event would be
    // dropped below. Every path returns TRUE, so GTK does no key handling of its own for the
    // drawing.
    if (const UInt32 modifier = HostModifierOfKeyval (event->keyval)) {
        if (press)
            Keys ().ModifierPressed (static_cast<DG::Key::Modifier> (modifier));
        else
            Keys ().ModifierReleased (static_cast<DG::Key::Modifier> (modifier));
        return TRUE;
    }
    const Int32 key = HostKeyOfKeyval (event->keyval);
    if (key == 0)
        return TRUE;
    const DG::Key::Code code = key < 0 ? DG::Key::Code (static_cast<DG::Key::Special> (key))
                                       : DG::Key::Code (static_cast<GS::UniChar> (key));
    if (press)
        Keys ().KeyPressed (code, ModifiersOfState (event->state));
    else
        Keys ().KeyReleased (code, ModifiersOfState (event->state));
    return TRUE;
}

void EventHook (GdkEvent* event, gpointer)
{
    switch (event->type) {
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE:
            Drawing ().CountKeyEvent ();
            break;
        case GDK_BUTTON_PRESS:
            // The press may land in a child window, while the panels compare toplevels. A double
            // click also sends its plain presses, so its extra event type needs no case here.
            if (event->button.window != nullptr)
                Panels ().OnButtonPress (gdk_window_get_toplevel (event->button.window));
            break;
        default:
            break;
    }
    // The hook replaces GTK's own event handler, so every event must be passed on or the widgets
    // would get none.
    gtk_main_do_event (event);
}

} // namespace

MainWindow& Drawing ()
{
    static MainWindow drawing;
    return drawing;
}

void InstallEventHook ()
{
    gdk_event_handler_set (EventHook, nullptr, nullptr);
}

void MainWindow::Focus (GtkWidget* target)
{
    // A widget not yet realized has no GdkWindow, and the call then does nothing.
    GdkWindow* gdkWindow = target != nullptr ? gtk_widget_get_window (target) : nullptr;
    if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW (gdkWindow))
        return;
    GdkDisplay* display = gdk_window_get_display (gdkWindow);
    // The server answers with an error when the window is not viewable, which would otherwise end
    // the program. XSync waits for the request to be processed, so such an error arrives while the
    // trap is set.
    gdk_x11_display_error_trap_push (display);
    XSetInputFocus (GDK_DISPLAY_XDISPLAY (display), GDK_WINDOW_XID (gdkWindow), RevertToParent, CurrentTime);
    XSync (GDK_DISPLAY_XDISPLAY (display), False);
    gdk_x11_display_error_trap_pop_ignored (display);
}

void MainWindow::Open ()
{
    if (window != nullptr)
        return;
    window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title (GTK_WINDOW (window), "Drawing");
    // The size used when there is no monitor to ask.
    GdkRectangle screen {0, 0, 1024, 768};
    if (GdkMonitor* monitor = gdk_display_get_monitor (gdk_display_get_default (), 0))
        gdk_monitor_get_geometry (monitor, &screen);
    gtk_window_move (GTK_WINDOW (window), screen.x, screen.y);
    gtk_window_set_default_size (GTK_WINDOW (window), screen.width, screen.height);
    g_signal_connect (window, "key-press-event", G_CALLBACK (KeyEvent), nullptr);
    g_signal_connect (window, "key-release-event", G_CALLBACK (KeyEvent), nullptr);
    g_signal_connect (window, "delete-event", G_CALLBACK (gtk_true), nullptr);    // it stays
    gtk_widget_show (window);
    GdkWindow* gdkWindow = gtk_widget_get_window (window);
    if (gdkWindow != nullptr)
        gdk_window_lower (gdkWindow);
    // The mask picks the Caps Lock bit and the 0 clears it; other locks keep their state.
    if (GDK_IS_X11_DISPLAY (gdk_display_get_default ()))
        XkbLockModifiers (GDK_DISPLAY_XDISPLAY (gdk_display_get_default ()), XkbUseCoreKbd, LockMask, 0);
    TakeFocus ();
}

void MainWindow::TakeFocus ()
{
    Focus (window);
}

} // namespace host
