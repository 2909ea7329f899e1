// Drives the web page shown in a host dialog as a person would: waits for it to load,
// clicks, types, chooses and ticks, and takes pictures of it. Scripts run in a world of
// their own beside the page's (the page cannot see or change them); selectors and texts
// go into them only as JSON values.
#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace host {

// The world the driver's scripts run in, apart from the page's own.
constexpr const char* DriverWorld = "ardeno-host-driver";
constexpr double DefaultPageTimeout = 10.0;

// The web view among the descendants of the dialog's window; null when there is none.
WebKitWebView* PageViewOf (short panelId);
// The same for any widget (a dialog's native window).
WebKitWebView* FindView (GtkWidget* widget);

// The dialogs on screen that can show a page (visible modal dialogs and palettes) of that
// resource id (0: any), in the order they were made.
std::vector<short> OpenPagePanels (int resId);

// Iterates the default main context until `done` answers true (true) or the time is up
// (false).
bool IterateUntil (const std::function<bool ()>& done, double seconds);

// Runs a script in the view of the dialog (in DriverWorld, or with `world` null in the
// page's own) and waits for its value: a text as it stands, anything else as JSON.
// False with the reason when the script throws, the view goes or the time is up.
bool RunPageScript (short panelId, const std::string& script, const char* world, double seconds,
                    std::string& value, std::string& error);

// Runs the body of an async function in the view of the dialog (in `world`, or with it
// null in the page's own, where the page's globals are seen) and waits for what it
// returns, a promise settled: a text as it stands, anything else as JSON. False with the
// reason when it throws or rejects, the view goes or the time is up.
bool RunPageFunction (short panelId, const std::string& body, const char* world, double seconds,
                      std::string& value, std::string& error);

// What a person does to one element of the page.
enum class PageActionKind { Wait, Click, Type, Choose, Tick };

struct PageAction {
    PageActionKind kind = PageActionKind::Wait;
    bool hasSelector = false;
    std::string selector;
    bool hasText = false;
    std::string text;           // Wait: the text to see; Type: the text typed
    bool byLabel = false;       // Choose: by the option's label, else by its value
    std::string option;
    bool on = true;             // Tick
    double timeout = DefaultPageTimeout;
};

// Waits until the page has loaded and the element is visible (and, except for Wait,
// enabled), then acts. False with the reason, which names the selector and quotes the
// start of the page's text.
bool DrivePage (short panelId, const PageAction& action, std::string& error);

// A picture of the view (the window's size) as a PNG file, written beside the path and
// then put in its place.
bool SavePageShot (short panelId, const std::string& path, double seconds, std::string& error);

// A text on one line in double quotes: line breaks as \n.
std::string QuotedLine (const std::string& text);

} // namespace host
