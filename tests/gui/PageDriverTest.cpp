// The page driver on a real web view in a modal dialog: what each action does to the
// page (read back from the page's own world), why it fails, and pictures of the page.
#include "GuiHost.hpp"
#include "TestPage.hpp"

#include "DGPanel.hpp"
#include "panels/PanelWindows.hpp"
#include "session/PageDriver.hpp"

#include <cairo.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using namespace guihost;
using host::PageAction;
using host::PageActionKind;

// A null selector leaves hasSelector false and the selector empty, which lets a wait ask for text
// anywhere on the page. Ten seconds suits actions that should succeed; cases that must run out of
// time pass a short timeout instead.
PageAction Act (PageActionKind kind, const char* selector, double timeout = 10.0)
{
    PageAction action;
    action.kind = kind;
    action.hasSelector = selector != nullptr;
    action.selector = selector != nullptr ? selector : "";
    action.timeout = timeout;
    return action;
}

// Sets hasText apart from the text itself, so an empty text can still be told from no text at all.
PageAction Typing (const char* selector, const std::string& text)
{
    PageAction action = Act (PageActionKind::Type, selector);
    action.hasText = true;
    action.text = text;
    return action;
}

// The list is fixed to "#colour"; the one case about another element overwrites the selector
// afterwards. byLabel says whether the option is the shown label ("Black") or the value ("BLACK"),
// and both end in the value BLACK.
PageAction Choosing (const char* option, bool byLabel)
{
    PageAction action = Act (PageActionKind::Choose, "#colour", 0.3);
    action.option = option;
    action.byLabel = byLabel;
    return action;
}

// The flag is the state wanted at the end, not a toggle: clearing a box that is already clear is
// expected to succeed and raise no event.
PageAction Ticking (const char* selector, bool on)
{
    PageAction action = Act (PageActionKind::Tick, selector, 0.3);
    action.on = on;
    return action;
}

// Either argument may be null. A selector alone waits for the element, a text alone for the page's
// text, and both together for that text inside that element.
PageAction Waiting (const char* selector, const char* text, double timeout)
{
    PageAction action = Act (PageActionKind::Wait, selector, timeout);
    action.hasText = text != nullptr;
    action.text = text != nullptr ? text : "";
    return action;
}

class PageDriverTest : public testing::Test {
protected:
    void TearDown () override
    {
        // Runs after the test body, when the TestPage locals are already destroyed, so any window
        // still counted was left behind by them.
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << "a window outlived its dialog";
    }
};

TEST_F (PageDriverTest, ActionsReachThePageAsAPersonsWould)
{
    // A text with every character that could end a string or a script, and a line feed.
    const std::string awkward = "D\xC3\xA4" "cher \"x\" \\ </script> ');\n\xE2\x80\xA8" "end";
    // A case passes when the action succeeds, the page's own event log matches and the state
    // script reads back the expected value. An empty log means that the page must hear nothing,
    // except in the awkward case, where the log is not compared.
    struct Case {
        const char* what;
        PageAction action;
        const char* log;        // the events the page heard
        const char* state;      // a script that reads what the page now holds
        std::string holds;
    } cases[] = {
        {"click", Act (PageActionKind::Click, "#ok"), "click;", "'-'", "-"},
        {"type", Typing ("#name", "Ziegel"), "input name=Ziegel;change name=Ziegel;",
         "document.getElementById ('name').value", "Ziegel"},
        {"type an awkward text", Typing ("#notes", awkward), "",
         "document.getElementById ('notes').value", awkward},
        {"type a number", Typing ("#size", "2.5"), "input size=2.5;change size=2.5;",
         "document.getElementById ('size').value", "2.5"},
        {"choose by value", Choosing ("BLACK", false), "input colour=BLACK;change colour=BLACK;",
         "document.getElementById ('colour').value", "BLACK"},
        {"choose by label", Choosing ("Black", true), "input colour=BLACK;change colour=BLACK;",
         "document.getElementById ('colour').value", "BLACK"},
        {"choose what is chosen", Choosing ("RED", false), "", "document.getElementById ('colour').value", "RED"},
        {"tick", Ticking ("#solar", true), "input solar=true;change solar=true;",
         "String (document.getElementById ('solar').checked)", "true"},
        {"clear what is clear", Ticking ("#solar", false), "", "String (document.getElementById ('solar').checked)", "false"},
        {"tick a radio button", Ticking ("#second", true), "input second=true;change second=true;",
         "String (document.getElementById ('first').checked)", "false"},
        {"wait for the page's text", Waiting (nullptr, "Tiles", 1.0), "", "'-'", "-"},
        {"wait for an element shown later", Waiting ("#late", "Late", 5.0), "", "'-'", "-"},
    };
    for (const Case& c : cases) {
        // Each case gets a new page, so the events and field values of one case cannot show up in
        // the next one's log.
        TestPage page (PageDialog, FormPage);
        ASSERT_TRUE (page.IsValid ());
        std::string error, log, holds;
        bool done = false;
        EXPECT_TRUE (page.RunInside ([&] () {
            // Waits for the log element first, with its own ten seconds, so that loading does not
            // use up the 0.3 s some actions are given.
            host::DrivePage (page.PanelId (), Waiting ("#log", nullptr, 10.0), error);
            done = host::DrivePage (page.PanelId (), c.action, error);
            // Log and state are read inside the same run of the dialog, directly after the action,
            // while the page is still there.
            log = PageValue (page.PanelId (), "document.getElementById ('log').textContent");
            holds = PageValue (page.PanelId (), c.state);
        })) << c.what;
        EXPECT_TRUE (done) << c.what << ": " << error;
        // Typing the awkward text raises events whose log would repeat the whole text, and its
        // table entry is left empty. That case is judged by the value the field holds alone.
        if (c.holds != awkward) {
            EXPECT_EQ (log, c.log) << c.what;
        }
        EXPECT_EQ (holds, c.holds) << c.what;
    }
}

TEST_F (PageDriverTest, FailuresNameTheSelectorAndQuoteThePage)
{
    // The backslash and the n are two characters here: the message quotes the page with its line
    // feeds escaped. The string stops after the first line, "Tiles", so the cases need not spell
    // out the rest of the page.
    const std::string shows = "; the page shows: \"Tiles\\n";
    // Only messages for a state that may still change, such as a hidden element or a text not yet
    // shown, carry "after 0.3 s". Those for something waiting cannot mend, such as an invalid
    // selector or a wrong kind of element, name no time.
    struct Case {
        const char* what;
        PageAction action;
        std::string reason;     // the start of the message
    } cases[] = {
        {"disabled", Act (PageActionKind::Click, "#off", 0.3), "'#off' is disabled after 0.3 s" + shows},
        {"missing", Act (PageActionKind::Click, "#nowhere", 0.3), "no element matches '#nowhere' after 0.3 s" + shows},
        {"hidden", Act (PageActionKind::Click, "#inside", 0.3), "'#inside' is not visible after 0.3 s" + shows},
        {"not a selector", Act (PageActionKind::Click, "#a[", 0.3), "'#a[' is not a valid selector" + shows},
        {"a quote in the selector", Act (PageActionKind::Click, "\"]'); document.body.remove (); ('", 0.3),
         "'\"]'); document.body.remove (); ('' is not a valid selector" + shows},
        {"typing into a tick", Typing ("#solar", "x"), "'#solar' is not a text field (checkbox)" + shows},
        {"a line break into a one-line field", Typing ("#name", "a\nb"), "'#name' does not take the text \"a\\nb\" (it reads \"ab\")" + shows},
        {"a number field refuses a word", Typing ("#size", "wide"), "'#size' does not take the text \"wide\" (it reads \"\")" + shows},
        {"no such option", Choosing ("PURPLE", false), "'#colour' has no option of value \"PURPLE\" (it has \"RED\" \"BLACK\" \"GREY\")" + shows},
        {"a disabled option", Choosing ("GREY", false), "the option \"GREY\" of '#colour' is disabled" + shows},
        {"choosing in a button", [] { PageAction a = Choosing ("RED", false); a.selector = "#ok"; return a; } (),
         "'#ok' is not a list to choose from (button)" + shows},
        {"clearing a radio button", Ticking ("#first", false), "'#first' is a radio button: it is cleared by ticking another one" + shows},
        {"ticking a list", Ticking ("#colour", true), "'#colour' is not a check box or radio button (select)" + shows},
        {"text not shown", Waiting (nullptr, "Slate", 0.3), "the text \"Slate\" is not shown after 0.3 s" + shows},
        {"text not in the element", Waiting ("#ok", "Tiles", 0.3), "the text \"Tiles\" is not shown in '#ok' after 0.3 s" + shows},
    };
    for (const Case& c : cases) {
        TestPage page (PageDialog, FormPage);
        ASSERT_TRUE (page.IsValid ());
        std::string error, body;
        // Starts as true so that the check below fails if the action was never run; an empty body
        // does the same for the page check.
        bool done = true;
        EXPECT_TRUE (page.RunInside ([&] () {
            // Loaded first: the short waits of the cases are for the element alone.
            host::DrivePage (page.PanelId (), Waiting ("#log", nullptr, 10.0), error);
            done = host::DrivePage (page.PanelId (), c.action, error);
            // Guards the case with a quote in its selector: pasted unescaped into a script, that
            // selector would end the string and remove the body, and this would read "false".
            body = PageValue (page.PanelId (), "String (document.body !== null)");
        })) << c.what;
        EXPECT_FALSE (done) << c.what;
        // Compares just the start of the message, as long as the reason. A shorter message is
        // taken whole and simply differs.
        EXPECT_EQ (error.substr (0, c.reason.size ()), c.reason) << c.what;
        EXPECT_EQ (body, "true") << c.what << ": the page was changed";
    }
}

TEST_F (PageDriverTest, PageTextInAFailureIsCutAt200Characters)
{
    // One paragraph of 300 letters, so the cut falls inside the text: the message must hold
    // exactly 200 of them and then the closing quote, with no mark for what was left out.
    const std::string html = "<!doctype html><body><p>" + std::string (300, 'a') + "</p></body>";
    TestPage page (PageDialog, html.c_str ());
    ASSERT_TRUE (page.IsValid ());
    std::string error;
    page.RunInside ([&] () {
        host::DrivePage (page.PanelId (), Waiting ("p", nullptr, 10.0), error);
        host::DrivePage (page.PanelId (), Act (PageActionKind::Click, "#x", 0.2), error);
    });
    // The whole message is compared here, not just its start, because its end is what shows the
    // cut.
    EXPECT_EQ (error, "no element matches '#x' after 0.2 s; the page shows: \"" + std::string (200, 'a') + "\"");
}

TEST_F (PageDriverTest, ShotIsAPngOfTheWindowsSizeWithMoreThanOneColour)
{
    TestPage page (PageDialog, FormPage);
    ASSERT_TRUE (page.IsValid ());
    // A writable array, since mkdtemp replaces the six X characters in place and the path is built
    // from the result.
    char folder[] = "/tmp/ardeno-shot-XXXXXX";
    ASSERT_NE (mkdtemp (folder), nullptr);
    const std::string path = std::string (folder) + "/page.png";
    std::string error;
    bool saved = false;
    int width = 0, height = 0;
    page.RunInside ([&] () {
        // Waits for the heading's text, so that the picture is taken of a loaded page and not of
        // an empty view.
        host::DrivePage (page.PanelId (), Waiting ("h1", "Tiles", 10.0), error);
        saved = host::SavePageShot (page.PanelId (), path, 10.0, error);
        // The size is asked while the dialog is open. It is in GTK's units, and the picture is
        // expected to have one pixel for each of them.
        gtk_window_get_size (GTK_WINDOW (page.Dialog ().GetNativeWindow ()), &width, &height);
    });
    ASSERT_TRUE (saved) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png (path.c_str ());
    ASSERT_EQ (cairo_surface_status (png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ (cairo_image_surface_get_width (png), width);
    EXPECT_EQ (cairo_image_surface_get_height (png), height);
    // Samples every fourth pixel of every fourth row, which is enough to tell a drawn page from a
    // blank one. Rows are found by the stride because cairo may pad them: the pixel at x 8, y 4
    // starts at 4 strides plus 32 bytes.
    std::set<uint32_t> colours;
    const unsigned char* data = cairo_image_surface_get_data (png);
    for (int y = 0; y < cairo_image_surface_get_height (png); y += 4)
        for (int x = 0; x < cairo_image_surface_get_width (png); x += 4)
            colours.insert (*reinterpret_cast<const uint32_t*> (data + y * cairo_image_surface_get_stride (png) + x * 4));
    EXPECT_GT (colours.size (), 1u);
    cairo_surface_destroy (png);
    // The name with ".saving" must be gone once the shot is reported as saved, so nothing is left
    // beside the picture.
    EXPECT_NE (access ((path + ".saving").c_str (), F_OK), 0);
    // The picture goes first, because rmdir removes an empty folder only.
    std::remove (path.c_str ());
    rmdir (folder);
}

TEST_F (PageDriverTest, ShotIntoAMissingFolderFailsAndWritesNothing)
{
    TestPage page (PageDialog, FormPage);
    ASSERT_TRUE (page.IsValid ());
    std::string error;
    // Starts as true, so a call that never ran cannot pass for the expected failure.
    bool saved = true;
    page.RunInside ([&] () { saved = host::SavePageShot (page.PanelId (), "/nonexistent-folder/page.png", 10.0, error); });
    EXPECT_FALSE (saved);
    // The whole message is compared: the path, the reason and the system's own text for a missing
    // folder.
    EXPECT_EQ (error, "/nonexistent-folder/page.png: cannot write the file (No such file or directory)");
}

TEST_F (PageDriverTest, ScriptsOfTheDriverAreHiddenFromThePage)
{
    TestPage page (PageDialog, FormPage);
    ASSERT_TRUE (page.IsValid ());
    std::string inWorld, inPage, error;
    page.RunInside ([&] () {
        host::DrivePage (page.PanelId (), Waiting ("#log", nullptr, 10.0), error);
        // Checks both directions at once. The script leaves a mark on its own global object and
        // looks for the page's function "note"; its last expression is the result. The next line
        // then looks for both names from the page's side.
        host::RunPageScript (page.PanelId (), "globalThis.driverMark = 1; String (typeof note)", host::DriverWorld, 10.0, inWorld, error);
        inPage = PageValue (page.PanelId (), "String (typeof driverMark) + ' ' + typeof note");
    });
    EXPECT_EQ (inWorld, "undefined");   // the page's globals are not the driver's
    EXPECT_EQ (inPage, "undefined function");
}

} // namespace
