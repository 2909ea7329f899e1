/*
 * Plays pointer and keyboard input into the host's own windows through the X server's XTest
 * extension. Each step function reads its fields and finds the display and keycodes at once; the
 * action it returns works out screen positions and sends the events. Because the host receives
 * these events in its own main loop, the code must run that loop after sending: Settle gives it a
 * fixed time, while SendKey waits until the drawing's key event count rises. HeldKeys tracks what
 * is down and releases it when the action ends.
 */
#include "session/InputSteps.hpp"

#include "panels/KeyDispatch.hpp"
#include "panels/MainWindow.hpp"
#include "panels/PanelWindows.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's macro would rename the fields' reader.
#undef Bool

#include <chrono>
#include <functional>
#include <vector>

namespace host {

namespace {

// The longest wait for one key press or release to arrive.
constexpr int EventLimitMs = 2000;

Display* XDisplay (SessionStep& step)
{
    std::string failure;
    // GTK has to be started first, or there is no default display to ask for. The X11 check comes
    // before the conversion to an Xlib display, which is valid for that backend only.
    if (!PanelWindows::StartGtk (failure))
        step.Fail (failure);
    GdkDisplay* display = gdk_display_get_default ();
    if (display == nullptr || !GDK_IS_X11_DISPLAY (display))
        step.Fail ("the display is no X display");
    int event = 0, error = 0, major = 0, minor = 0;
    Display* x = GDK_DISPLAY_XDISPLAY (display);
    if (!XTestQueryExtension (x, &event, &error, &major, &minor))
        step.Fail ("the X server has no XTest extension");
    return x;
}

// Runs the main loop until `done` or the limit; false when the time ran out.
bool RunUntil (const std::function<bool ()>& done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now () + std::chrono::milliseconds (limitMs);
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!done ()) {
        if (std::chrono::steady_clock::now () >= end)
            return false;
        // The iteration does not block, since a blocking one could sleep past the limit. The short
        // sleep when nothing was dispatched keeps the loop from spinning.
        if (!g_main_context_iteration (nullptr, FALSE))
            g_usleep (1000);
    }
    return true;
}

// The main loop runs until nothing is left to do for a little while (the page's process
// answers on its own time).
void Settle ()
{
    // The loop runs for the full 100 ms, whether or not work turns up.
    const auto end = std::chrono::steady_clock::now () + std::chrono::milliseconds (100);
    while (std::chrono::steady_clock::now () < end)
        if (!g_main_context_iteration (nullptr, FALSE))
            g_usleep (2000);
}

struct Rect {
    int x, y, width, height;
    // The right and bottom edges are outside: x 10 with width 5 covers 10 to 14. A rectangle of
    // zero size contains no point.
    bool Contains (int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// A window that is not realized or not mapped gives an empty rectangle: it covers nothing, and no
// point lies inside it.
Rect ScreenRectOf (GtkWidget* window)
{
    Rect rect {0, 0, 0, 0};
    GdkWindow* gdkWindow = gtk_widget_get_window (window);
    if (gdkWindow == nullptr || !gtk_widget_get_mapped (window))
        return rect;
    gdk_window_get_origin (gdkWindow, &rect.x, &rect.y);
    rect.width = gdk_window_get_width (gdkWindow);
    rect.height = gdk_window_get_height (gdkWindow);
    return rect;
}

// Where the pointer goes, in screen coordinates: a point of a palette on screen, or a
// point of the drawing that no other window covers.
struct Target {
    bool drawing = false;
    int x = 0, y = 0;
};

Target ReadTarget (SessionStep& step)
{
    Target target;
    const bool drawing = step.fields.Bool ("drawing", false);
    const bool palette = step.fields.Has ("palette");
    // Equal means both were given or neither was; exactly one is wanted. Only the presence of
    // "palette" matters here, its number is read by PointerMove.
    if (drawing == palette)
        step.Fail ("give either \"palette\" (a resource id) with \"at\", or \"drawing\": true");
    if (drawing) {
        target.drawing = true;
        return target;
    }
    const JsonValue& at = step.fields.Need ("at");
    if (!at.IsArray () || at.Size () != 2)
        step.fields.Fail ("at", "expected a point [x, y] in the palette");
    // Only the general range can be checked now; ScreenPoint compares the point with the palette's
    // real size later.
    target.x = step.fields.IntegerOf (at[0], "at[0]", 0, 32767);
    target.y = step.fields.IntegerOf (at[1], "at[1]", 0, 32767);
    return target;
}

// The palette window of the resource on screen (the one made last), or null.
GtkWidget* PaletteWindow (Int32 resId)
{
    GtkWidget* found = nullptr;
    for (short id : Panels ().Ids ()) {
        const Panel* panel = Panels ().Find (id);
        // The search goes on after a match, so the last one in the order of the ids wins.
        if (panel->kind == PanelKind::Palette && panel->resId == resId && Panels ().IsVisible (id))
            found = panel->window;
    }
    return found;
}

// The screen point of the target, worked out when the step runs (windows come and go).
void ScreenPoint (SessionStep& step, const Target& target, Int32 resId, int& x, int& y)
{
    if (!target.drawing) {
        GtkWidget* window = PaletteWindow (resId);
        if (window == nullptr)
            step.Fail ("the palette " + std::to_string (resId) + " is not on screen");
        const Rect rect = ScreenRectOf (window);
        // With a palette of 200 x 100 at (50, 80), the point [199, 99] becomes (249, 179) and
        // [200, 0] is refused.
        if (target.x >= rect.width || target.y >= rect.height)
            step.fields.Fail ("at", "the palette is " + std::to_string (rect.width) + " x " + std::to_string (rect.height) +
                                        " pixels");
        x = rect.x + target.x;
        y = rect.y + target.y;
        return;
    }
    if (!Drawing ().IsOpen ())
        step.Fail ("the drawing is not open");
    // Visible panels of every kind count as covering, not just palettes.
    std::vector<Rect> covering;
    for (short id : Panels ().Ids ())
        if (Panels ().IsVisible (id))
            covering.push_back (ScreenRectOf (Panels ().Find (id)->window));
    const Rect drawing = ScreenRectOf (Drawing ().Window ());
    // Tries a grid of points 16 pixels apart, row by row from the top left, and takes the first
    // free one. For a drawing at (100, 50) the first try is (116, 66). A drawing 16 pixels wide or
    // high, or less, has no grid point and ends in the failure below.
    for (int py = drawing.y + 16; py < drawing.y + drawing.height; py += 16)
        for (int px = drawing.x + 16; px < drawing.x + drawing.width; px += 16) {
            bool free = true;
            for (const Rect& rect : covering)
                free = free && !rect.Contains (px, py);
            if (free) {
                x = px;
                y = py;
                return;
            }
        }
    step.Fail ("other windows cover the whole drawing");
}

void MovePointer (Display* display, int x, int y)
{
    // Screen -1 stands for the screen the pointer is on. XSync waits until the server has
    // processed the motion, so Settle can then deliver what follows from it.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XSync (display, False);
    Settle ();
}

struct ModifierKey {
    const char* name;
    KeySym keysym;
};

const ModifierKey HoldKeys[] = {
    {"Command", XK_Super_L}, {"Option", XK_Alt_L}, {"Shift", XK_Shift_L}, {"Ctrl", XK_Control_L},
};

// One key as XTest types it: the keycode and the level keys it needs.
struct Stroke {
    KeyCode keycode = 0;
    std::vector<KeyCode> levelKeys;
};

KeyCode KeycodeOf (Display* display, KeySym keysym)
{
    // XKeysymToKeycode also answers 0 for a keysym that is on no key, so 0 means "no such key" to
    // the callers.
    return keysym == NoSymbol ? 0 : XKeysymToKeycode (display, keysym);
}

// The key and level (lowest level, then lowest keycode, of the current group) typing the
// character.
bool CharacterStroke (Display* display, gunichar character, Stroke& stroke)
{
    GdkKeymap* keymap = gdk_keymap_get_for_display (gdk_x11_lookup_xdisplay (display));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (!gdk_keymap_get_entries_for_keyval (keymap, gdk_unicode_to_keyval (character), &keys, &count))
        return false;
    int best = -1;
    // Only group 0 and levels 0 to 3 are considered, as those are the levels that Shift and AltGr
    // can reach below.
    for (gint i = 0; i < count; ++i)
        if (keys[i].group == 0 && keys[i].level < 4 &&
            (best < 0 || keys[i].level < keys[best].level ||
             (keys[i].level == keys[best].level && keys[i].keycode < keys[best].keycode)))
            best = i;
    bool found = best >= 0;
    if (found) {
        stroke.keycode = static_cast<KeyCode> (keys[best].keycode);
        // The level is read as two bits: 1 adds Shift, 2 adds AltGr. Level 3 therefore needs both,
        // and level 0 neither.
        if (keys[best].level & 1)
            stroke.levelKeys.push_back (KeycodeOf (display, XK_Shift_L));
        if (keys[best].level & 2) {
            const KeyCode altGr = KeycodeOf (display, XK_ISO_Level3_Shift);
            // Without an AltGr key the character cannot be typed; the caller then discards the
            // stroke, with its keycode of 0.
            found = altGr != 0;
            stroke.levelKeys.push_back (altGr);
        }
    }
    g_free (keys);
    return found;
}

// Presses or releases one key and waits until a window of the host has it.
void SendKey (SessionStep& step, Display* display, KeyCode keycode, bool press)
{
    // The count is read before the event is sent, or an event arriving early would be missed and
    // the wait would time out. Waiting after each event also means a modifier has arrived before
    // the key it modifies goes out.
    const unsigned long seen = Drawing ().KeyEventsSeen ();
    XTestFakeKeyEvent (display, keycode, press ? True : False, CurrentTime);
    XSync (display, False);
    if (!RunUntil ([seen] { return Drawing ().KeyEventsSeen () > seen; }, EventLimitMs))
        step.Fail ("no window of the host received the key (keycode " + std::to_string (keycode) + ")");
}

// Keys pressed by the step are released whatever happens.
class HeldKeys {
public:
    HeldKeys (SessionStep& step, Display* display) : step (step), display (display) {}
    ~HeldKeys ()
    {
        // Releases in reverse order of pressing, straight through XTest. SendKey would wait and
        // could fail the step, and this also has to work while a step is already failing.
        for (auto key = held.rbegin (); key != held.rend (); ++key) {
            XTestFakeKeyEvent (display, *key, False, CurrentTime);
            XSync (display, False);
        }
        Settle ();
    }
    void Press (KeyCode keycode)
    {
        // Noted before it is sent: if the wait in SendKey fails, the key may be down all the same
        // and the destructor must release it.
        held.push_back (keycode);
        SendKey (step, display, keycode, true);
    }
    void Release (KeyCode keycode)
    {
        for (auto key = held.rbegin (); key != held.rend (); ++key)
            if (*key == keycode) {
                // A reverse iterator's base lies one element further on, so next(key).base() is
                // the element itself. Only the latest press of the keycode is struck off.
                held.erase (std::next (key).base ());
                break;
            }
        SendKey (step, display, keycode, false);
    }
    void Type (const Stroke& stroke)
    {
        // For a character on level 1 this gives Shift down, key down, key up, Shift up.
        for (KeyCode level : stroke.levelKeys)
            Press (level);
        Press (stroke.keycode);
        Release (stroke.keycode);
        for (auto level = stroke.levelKeys.rbegin (); level != stroke.levelKeys.rend (); ++level)
            Release (*level);
    }

private:
    SessionStep& step;
    Display* display;
    std::vector<KeyCode> held;
};

// An absent field gives an empty list and a single string a list of one. In an array, an error
// names the item, such as "keys[1]".
std::vector<std::string> Names (SessionStep& step, const char* field)
{
    std::vector<std::string> names;
    const JsonValue* value = step.fields.Find (field);
    if (value == nullptr)
        return names;
    if (value->IsString ()) {
        names.push_back (value->GetString ());
        return names;
    }
    if (!value->IsArray ())
        step.fields.Fail (field, "expected a key name or a list of them");
    for (rapidjson::SizeType i = 0; i < value->Size (); ++i)
        names.push_back (step.fields.StringOf ((*value)[i], std::string (field) + "[" + std::to_string (i) + "]"));
    return names;
}

// The pointer moved onto the step's point: the palette's or the drawing's.
struct PointerMove {
    Target target;
    Int32 resId;
    Display* display;

    // Members are initialized in the order of their declaration, and resId needs target already
    // read, so target must stay declared before it. The display comes last, so wrong fields are
    // reported before GTK is started.
    explicit PointerMove (SessionStep& step)
        : target (ReadTarget (step)), resId (target.drawing ? 0 : step.fields.Integer ("palette", 1, 32767)),
          display (XDisplay (step))
    {
    }

    void Run (SessionStep& step) const
    {
        // Worked out anew on each run, as the windows may have moved since the step was read.
        int x = 0, y = 0;
        ScreenPoint (step, target, resId, x, y);
        MovePointer (display, x, y);
    }
};

} // namespace

SessionAction MovePointerStep (SessionStep& step)
{
    const PointerMove move (step);
    // The move is copied into the action, but the step is held by reference and must outlive it.
    return [&step, move] () { move.Run (step); };
}

SessionAction ClickStep (SessionStep& step)
{
    const PointerMove move (step);
    Display* display = move.display;
    return [&step, move, display] () {
        // The move settles before the button goes down, so the window under the pointer has had
        // time to handle the motion first.
        move.Run (step);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        Settle ();
    };
}

SessionAction TypeKeysStep (SessionStep& step)
{
    const std::string text = step.fields.String ("text", std::string ());
    const std::vector<std::string> keyNames = Names (step, "keys");
    const std::vector<std::string> holdNames = Names (step, "hold");
    if (text.empty () && keyNames.empty ())
        step.Fail ("give \"text\" or \"keys\" to type");
    Display* display = XDisplay (step);

    // Holds, text and key names are all turned into keycodes here, so a name or character that
    // cannot be typed fails the step before any key is sent.
    std::vector<KeyCode> holds;
    for (size_t i = 0; i < holdNames.size (); ++i) {
        KeyCode keycode = 0;
        for (const ModifierKey& key : HoldKeys)
            if (holdNames[i] == key.name)
                keycode = KeycodeOf (display, key.keysym);
        // Reached both by an unknown name and by a modifier this keyboard does not have.
        if (keycode == 0)
            step.fields.Fail ("hold[" + std::to_string (i) + "]", "expected Command, Option, Shift or Ctrl");
        holds.push_back (keycode);
    }
    std::vector<Stroke> strokes;
    // The loop below may step only through valid UTF-8. Validation with a given length refuses NUL
    // bytes as well, so the loop's end at '\0' is the end of the text.
    if (!g_utf8_validate (text.data (), static_cast<gssize> (text.size ()), nullptr))
        step.fields.Fail ("text", "expected UTF-8 text");
    for (const char* p = text.c_str (); *p != '\0'; p = g_utf8_next_char (p)) {
        Stroke stroke;
        if (!CharacterStroke (display, g_utf8_get_char (p), stroke))
            step.fields.Fail ("text", "no key of this keyboard types '" + std::string (p, static_cast<size_t> (g_utf8_next_char (p) - p)) + "'");
        strokes.push_back (stroke);
    }
    for (size_t i = 0; i < keyNames.size (); ++i) {
        Stroke stroke;
        // An unknown name gives NoSymbol and so keycode 0. A named key gets no level keys: "A"
        // presses the key without Shift unless "hold" adds it.
        stroke.keycode = KeycodeOf (display, XStringToKeysym (keyNames[i].c_str ()));
        if (stroke.keycode == 0)
            step.fields.Fail ("keys[" + std::to_string (i) + "]", "no key of this keyboard is named '" + keyNames[i] + "'");
        strokes.push_back (stroke);
    }
    return [&step, display, holds, strokes] () {
        // Lives as long as the action runs; its destructor lets go of the held keys after the last
        // stroke, or when a stroke fails. The text is typed before the named keys, with the holds
        // down over both.
        HeldKeys keys (step, display);
        for (KeyCode hold : holds)
            keys.Press (hold);
        for (const Stroke& stroke : strokes)
            keys.Type (stroke);
    };
}

void PrintKeys (std::ostream& out)
{
    out << "Host keys: " << Keys ().Taken ().size () << "\n";
    for (const TakenKey& key : Keys ().Taken ())
        out << "  " << TakenKeyText (key) << "\n";
}

} // namespace host
