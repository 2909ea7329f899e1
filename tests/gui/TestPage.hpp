// A page dialog of the tests: a modal dialog whose content is a web view showing a test
// page, driven from inside its loop.
#pragma once

#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
namespace DG { class ModalDialog; }

namespace guihost {

// The test page: fields, a list, ticks, buttons (one disabled, one hidden) and a log of
// the events the page heard (#log).
extern const char* const FormPage;

// A modal dialog `resId` showing `html` in a web view of its own (in an ephemeral web
// context). The page answers "brxCall" messages as a controller would: "close-dialog"
// with onFailure("") and the end of the loop, anything else with onSuccess and the
// request object as it arrived.
class TestPage {
public:
    TestPage (short resId, const char* html);
    ~TestPage ();
    TestPage (const TestPage&) = delete;
    TestPage& operator= (const TestPage&) = delete;

    bool IsValid () const;
    short PanelId () const;
    DG::ModalDialog& Dialog () { return *dialog; }
    WebKitWebView* View () const { return view; }

    // Runs the dialog's loop; `body` runs inside it once the window is on screen, then
    // the loop ends. A loop still running after 60 s is ended (and false comes back).
    bool RunInside (const std::function<void ()>& body);

private:
    DG::ModalDialog* dialog;
    WebKitWebView* view = nullptr;
};

// Runs a script in the page's own world and answers its value.
std::string PageValue (short panelId, const std::string& script);

} // namespace guihost
