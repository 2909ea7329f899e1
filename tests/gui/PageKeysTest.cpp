// Keys of the host's main window reaching a modeless page's text field through its
// keyboard handler: only while the palette is on screen and active, a text input is
// focused, the pointer is over the palette and no modal dialog runs; otherwise the host
// takes them.
#include "GuiHost.hpp"
#include "PageHarness.hpp"

#include "Browser.hpp"
#include "BrowserController.hpp"
#include "BrowserDlgBase.hpp"
#include "BrowserDlgKeyboardHandler.hpp"
#include "DGKeyboard.hpp"
#include "DGPanel.hpp"
#include "panels/KeyDispatch.hpp"
#include "panels/MainWindow.hpp"
#include "panels/PanelWindows.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
#undef None
#undef Bool

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pagetest;

const char* const GuidText = "3E9A5C10-2B4D-4F6E-8A1B-C2D3E4F50617";

// The real pointer, through the X server: over the window's content or beside it.
void MovePointer (GtkWidget* nativeWindow, bool over)
{
    // The GDK window exists only once the widget is realised, so callers wait until it is mapped.
    // For a window at 100,100 of 300 by 200 the pointer goes to 120,110 when over it and to
    // 450,350 when beside it.
    GdkWindow* window = gtk_widget_get_window (nativeWindow);
    int x = 0, y = 0;
    gdk_window_get_origin (window, &x, &y);
    if (over) {
        x += 20;
        y += 10;
    } else {
        x += gdk_window_get_width (window) + 50;
        y += gdk_window_get_height (window) + 50;
    }
    Display* display = GDK_DISPLAY_XDISPLAY (gdk_window_get_display (window));
    // Screen -1 means the one the pointer is on. XSync then waits until the server has handled the
    // move, so a position asked for afterwards is the new one.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XSync (display, False);
}

class PageKeysTest : public testing::Test {
public:
    void SetUp () override
    {
        // The order matters: the palette must be mapped before a page is loaded or the pointer
        // moved, and the page must have loaded before its field can take the focus. The taken keys
        // are cleared last, so a test starts with an empty list.
        palette = std::make_unique<DG::Palette> (ACAPI_OwnResModule, guihost::PaletteDialog, ACAPI_OwnResModule,
                                                 GS::Guid (GuidText));
        ASSERT_TRUE (palette->IsValid ()) << palette->GetFailure ().ToCStr ().Get ();
        palette->Show ();
        ASSERT_TRUE (guihost::RunUntil ([&] { return gtk_widget_get_mapped (GTK_WIDGET (palette->GetNativeWindow ())); }));
        const std::string url = PageFile ("keys.html",
            "<input id='text' type='text' style='width:150px'><input id='tick' type='checkbox'>"
            "<script>report('loaded', '')</script>");
        wrapper.LoadUrl (palette->GetNativeWindow (), GS::UniString (GuidText), GS::UniString (url.c_str (), CC_UTF8));
        // The page reports from a script placed after both inputs, so they exist once this holds.
        ASSERT_TRUE (Spin ([&] { return !controller.Seen ("loaded").empty (); }, 10000));
        handler = std::make_unique<vemrox::BrowserDlgKeyboardHandler> (palette.get (), &wrapper);
        Focus ("text");
        PointerOver (true);
        host::Keys ().ClearTaken ();
    }

    void TearDown () override
    {
        // The handler was given pointers to the palette and the wrapper, so it goes before either
        // of them. The count then shows that no handler stays registered for the next test.
        handler.reset ();
        wrapper.Close ();
        palette.reset ();
        EXPECT_EQ (host::Keys ().HandlerCount (), 0u);
        host::Keys ().ClearTaken ();
    }

    vemrox::WebViewController* View () const
    {
        GtkWidget* child = gtk_bin_get_child (GTK_BIN (palette->GetContentContainer ()));
        return child != nullptr && WEBKIT_IS_WEB_VIEW (child) ? vemrox::WebViewController::Of (WEBKIT_WEB_VIEW (child)) : nullptr;
    }

    std::string Script (const std::string& script)
    {
        // Needs a loaded page, since View may be null before that. On failure the result is
        // whatever the call left in the string.
        std::string result;
        View ()->StringByEvaluatingJavaScript (script, result);
        return result;
    }

    // The closing 1 gives the script a plain value, because focus() itself returns undefined.
    void Focus (const char* id) { Script (std::string ("document.getElementById('") + id + "').focus(); 1"); }
    // The field's value once it is `expected`, or after three seconds: the page's process
    // takes the keys in its own time.
    std::string Value (const std::string& expected)
    {
        std::string value;
        // The condition stores each reading, so after a timeout the last value read is returned
        // and the failed comparison shows what the field really held.
        Spin ([&] { return (value = Script ("document.getElementById('text').value")) == expected; }, 3000);
        return value;
    }

    void PointerOver (bool over)
    {
        MovePointer (GTK_WIDGET (palette->GetNativeWindow ()), over);
        GdkWindow* window = gtk_widget_get_window (GTK_WIDGET (palette->GetNativeWindow ()));
        Int32 px = 0, py = 0;
        ASSERT_TRUE (palette->GetPointerPosition (px, py));
        // Asks the palette itself where the pointer is, relative to its own window, so a move that
        // did not arrive is reported here and not as a puzzling key failure later.
        EXPECT_EQ (px >= 0 && py >= 0 && px < gdk_window_get_width (window) && py < gdk_window_get_height (window), over);
    }

    // A key as the main window hands it to the dispatch: press and release.
    void Type (Int32 key, UInt32 modifiers = 0)
    {
        // Negative numbers are special keys and the others are characters: 'x' goes out as a
        // character, DG::Key::Clear (-10) as a special key.
        const DG::Key::Code code = key < 0 ? DG::Key::Code (static_cast<DG::Key::Special> (key))
                                           : DG::Key::Code (static_cast<GS::UniChar> (key));
        host::Keys ().KeyPressed (code, modifiers);
        host::Keys ().KeyReleased (code, modifiers);
    }
    // Shift is pressed before the key and released after it, as on a keyboard, because the handler
    // follows held modifiers through these calls. The key carries the modifier as well.
    void TypeShifted (Int32 key)
    {
        host::Keys ().ModifierPressed (DG::Key::Shift);
        Type (key, DG::Key::Shift);
        host::Keys ().ModifierReleased (DG::Key::Shift);
    }

    std::vector<std::string> Taken () const
    {
        std::vector<std::string> keys;
        for (const host::TakenKey& key : host::Keys ().Taken ())
            keys.push_back (host::TakenKeyText (key));
        return keys;
    }

    // Declared first and so destroyed last: both hooks stay in place while the handler, the
    // wrapper and the palette go.
    FakeController controller;
    LogCapture log;
    std::unique_ptr<DG::Palette> palette;
    vemrox::BrowserWrapper wrapper;
    std::unique_ptr<vemrox::BrowserDlgKeyboardHandler> handler;
};

TEST_F (PageKeysTest, TypedKeysReachTheFocusedTextField)
{
    // The field goes from "A" to "Ab" to "Ab!"; Back makes it "Ab", Left puts the caret between
    // the two letters, and x makes it "Axb". The Left key thus shows in the result, which
    // appending alone could not give.
    TypeShifted ('A');
    Type ('b');
    TypeShifted ('!');
    Type (DG::Key::Back);
    Type (DG::Key::Left);
    Type ('x');
    EXPECT_EQ (Value ("Axb"), "Axb");
    EXPECT_TRUE (Taken ().empty ());
    // 65 is the character code of 'A'. The held modifiers are logged as 4 while Shift is down and
    // as 0 after its release.
    EXPECT_TRUE (log.Has ("keyboard start process: '65'"));
    EXPECT_TRUE (log.Has ("add modifier: 'Modifier::Shift' = 4"));
    EXPECT_TRUE (log.Has ("remove modifier: 'Modifier::Shift' = 0"));
    EXPECT_EQ (handler->HeldModifiers (), 0u);
}

TEST_F (PageKeysTest, CommandHeldSwallowsTheKey)
{
    // The modifier is announced on its own first, so the handler holds Command when the key
    // arrives.
    host::Keys ().ModifierPressed (DG::Key::Command);
    EXPECT_EQ (handler->HeldModifiers (), UInt32 (DG::Key::Command));
    Type ('c', DG::Key::Command);
    host::Keys ().ModifierReleased (DG::Key::Command);
    EXPECT_EQ (Script ("document.getElementById('text').value"), "");
    EXPECT_TRUE (Taken ().empty ()) << "neither the page nor the host gets it";
}

TEST_F (PageKeysTest, TheHostTakesKeysTheHandlerMayNotCatch)
{
    // The before step sets up the one condition that keeps the handler from catching keys; the
    // after step undoes it, so the cases can share one page.
    struct Case {
        const char* what;
        std::function<void (PageKeysTest&)> before;
        std::function<void (PageKeysTest&)> after;
    };
    const Case cases[] = {
        {"the pointer beside the palette", [] (PageKeysTest& t) { t.PointerOver (false); },
         [] (PageKeysTest& t) { t.PointerOver (true); }},
        {"a check box focused", [] (PageKeysTest& t) { t.Focus ("tick"); }, [] (PageKeysTest& t) { t.Focus ("text"); }},
        {"the palette hidden", [] (PageKeysTest& t) { t.palette->Hide (); }, [] (PageKeysTest& t) { t.palette->Show (); }},
        {"a click in the drawing since",
         [] (PageKeysTest&) { host::Panels ().OnButtonPress (gtk_widget_get_window (host::Drawing ().Window ())); },
         [] (PageKeysTest& t) { t.palette->Show (); }},
        {"the handler gone with its page", [] (PageKeysTest& t) { t.handler.reset (); },
         [] (PageKeysTest& t) { t.handler = std::make_unique<vemrox::BrowserDlgKeyboardHandler> (t.palette.get (), &t.wrapper); }},
    };
    for (const Case& c : cases) {
        host::Keys ().ClearTaken ();
        c.before (*this);
        Type ('z');
        // Pressed while the condition still holds, so the handler must not remember it once things
        // are back to normal. It is released at the end of the round, and the next case starts
        // with no modifier down.
        host::Keys ().ModifierPressed (DG::Key::Option);
        c.after (*this);
        EXPECT_EQ (Script ("document.getElementById('text').value"), "") << c.what;
        const std::vector<std::string> taken = {"z"};
        EXPECT_EQ (Taken (), taken) << c.what;
        if (handler) {
            EXPECT_EQ (handler->HeldModifiers (), 0u) << c.what << ": a modifier pressed then is not held";
        }
        host::Keys ().ModifierReleased (DG::Key::Option);
    }
    // A modal dialog running (an alert, a modal page): the same.
    host::Keys ().ClearTaken ();
    DG::ModalDialog modal (ACAPI_OwnResModule, guihost::PageDialog, ACAPI_OwnResModule);
    struct Inside {
        PageKeysTest* test;
        DG::ModalDialog* modal;
    } inside {this, &modal};
    // Fires inside the modal dialog's own loop. It types while that loop runs and then aborts the
    // dialog, without which Invoke below would not return.
    const guint typing = g_timeout_add (50, [] (gpointer data) -> gboolean {
        Inside* in = static_cast<Inside*> (data);
        in->test->Type ('m');
        in->modal->Abort ();
        return G_SOURCE_REMOVE;
    }, &inside);
    const bool invoked = modal.Invoke ();
    // A loop that ended before the timer fired must not leave it to fire into later cases.
    if (GSource* pending = g_main_context_find_source_by_id (nullptr, typing))
        g_source_destroy (pending);
    // Checked only after the timer is gone: a failed assertion returns at once, and the timer's
    // data is a local of this function.
    ASSERT_TRUE (invoked);
    // With the modal dialog closed, the palette catches keys again without being shown anew. The
    // field then holds just "n", which also proves that no earlier "z" or "m" arrived late.
    Type ('n');
    EXPECT_EQ (Value ("n"), "n");
    const std::vector<std::string> taken = {"m"};
    EXPECT_EQ (Taken (), taken);
}

TEST_F (PageKeysTest, KeysWithoutAForwardedFormAreLoggedAndLeftToTheHost)
{
    Type (DG::Key::Clear);
    EXPECT_TRUE (log.Has ("special keyboard not processed: '-10'"));
    // 0x2603 is 9731 in decimal, the number in the log line, and its UTF-8 form is the three bytes
    // expected there and in the taken keys.
    Type (0x2603);    // no key of the keyboard types it
    EXPECT_TRUE (log.Has ("keyboard not processed: '9731': '\xE2\x98\x83'"));
    const std::vector<std::string> taken = {"Clear", "\xE2\x98\x83"};
    EXPECT_EQ (Taken (), taken);
    EXPECT_EQ (Script ("document.getElementById('text').value"), "");
}

} // namespace

namespace {

// The page closes its palette while the palette's keyboard handler asks it whether a text
// field has the focus (here its activeElement getter sends "close-dialog"): the question
// runs a nested main loop, in which the request closes the page and frees the handler.
// The key is then the host's, and nothing of the handler is touched.
TEST (PageKeysClosing, APaletteClosedWhileAKeyIsHandledLeavesTheKeyToTheHost)
{
    const GS::Guid guid = GS::Guid::Generate ();
    vemrox::Browser::CreateInstance (vemrox::BrowserOptions (vemrox::BrowserDialogType::Palette, guihost::PaletteDialog,
                                                             guid, "ArdenoBridgeName", false));
    FakeController controller;
    // The page's close request goes to the real controller.
    controller.answer = [] (const Request& request) {
        // Gets every request except "seen", which FakeController answers itself, so the loading
        // report never reaches the real controller.
        return vemrox::BrowserController::HiJackedMac (request.dlgGuid.c_str (), request.text.c_str ());
    };
    // The getter is defined on the document object itself and hides the built-in property. It
    // still returns the field, so the answer alone would let the handler catch the key; what stops
    // it is the close request sent on the way.
    const std::string url = PageFile ("closing-keys.html",
        "<input id='text' type='text'>"
        "<script>"
        "var field = document.getElementById('text');"
        "Object.defineProperty(document, 'activeElement', {configurable: true, get: function () {"
        "    send({command: 'close-dialog'}); return field; }});"
        "report('loaded', '');"
        "</script>");
    ASSERT_EQ (vemrox::Browser::GetInstance (guid)->Show (GS::UniString::FromUTF8 (url)), NoError);
    ASSERT_TRUE (Spin ([&] { return !controller.Seen ("loaded").empty (); }, 10000));
    vemrox::BrowserDlgBase* dialog = vemrox::Browser::GetInstance (guid)->GetController ()->GetBrowserDialog ();
    ASSERT_NE (dialog, nullptr);
    // Both pointers are used only up to the key press, since handling the key closes the palette
    // they belong to.
    GtkWidget* window = GTK_WIDGET (dialog->GetAcWindow ());
    ASSERT_TRUE (guihost::RunUntil ([&] { return gtk_widget_get_mapped (window); }));
    MovePointer (window, true);
    host::Keys ().ClearTaken ();
    // Makes sure that a handler is registered; without one the key would go to the host anyway and
    // the test would prove nothing.
    ASSERT_EQ (host::Keys ().HandlerCount (), 1u);

    // By the time this call returns, the page is closed and its handler freed. The release that
    // follows finds no handler, and press and release together count as one taken key.
    host::Keys ().KeyPressed (DG::Key::Code (static_cast<GS::UniChar> ('k')), 0);
    host::Keys ().KeyReleased (DG::Key::Code (static_cast<GS::UniChar> ('k')), 0);

    EXPECT_EQ (controller.Of ("close-dialog").size (), 1u) << "the page was asked";
    EXPECT_FALSE (vemrox::Browser::IsPageOpen (guid));
    EXPECT_EQ (host::Keys ().HandlerCount (), 0u);
    std::vector<std::string> taken;
    for (const host::TakenKey& key : host::Keys ().Taken ())
        taken.push_back (host::TakenKeyText (key));
    EXPECT_EQ (taken, std::vector<std::string> {"k"});
    host::Keys ().ClearTaken ();
    vemrox::Browser::FreeAll ();
    // The view may go only after further turns of the main loop, so the count is awaited and not
    // checked at once.
    EXPECT_TRUE (Spin ([] { return vemrox::BrowserWrapper::LiveViewCount () == 0; }, 3000));
    EXPECT_EQ (host::Panels ().OpenWindowCount (), 0);
}

} // namespace
