// Pages in real dialogs for the web view's tests: a stand-in for the page controller that
// records every request and answers as the test says, page files made at test time, and
// a dialog whose loop runs a page until the test has seen enough.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "BrowserWrapper.hpp"
#include "BrxCaller.hpp"
#include "DGPanel.hpp"
#include "PageLog.hpp"
#include "WebViewController.hpp"

namespace pagetest {

// The script every test page starts with: send (command, onSuccess, onFailure) posts a
// message; report (what, text) sends the command "seen" with them.
extern const char* const PageScript;

// A page file of that HTML (PageScript put in its head) in a folder that goes when the
// tests end; its file address.
std::string PageFile (const std::string& name, const std::string& body);

// One request the page controller got.
struct Request {
    std::string dlgGuid;
    std::string text;                // the request text as handed over
    std::string kind, id, param;     // as the controller reads it
    std::string command;             // the "command" member of param
    std::shared_ptr<rapidjson::Document> object;   // param read
};

// Stands in for the page controller while it lives. "seen" is answered with success
// and nothing to call; every other command by `answer` (default: success with the empty response).
class FakeController {
public:
    FakeController ();
    ~FakeController ();

    std::function<std::string (const Request&)> answer;
    std::vector<Request> requests;

    // The requests of that command, in order.
    std::vector<Request> Of (const std::string& command) const;
    // The texts the page reported with "seen" for `what`.
    std::vector<std::string> Seen (const std::string& what) const;

private:
    vemrox::BrxCaller::Controller previous;
};

// Takes the page log's lines while it lives.
class LogCapture {
public:
    LogCapture ();
    ~LogCapture ();
    std::vector<std::string> lines;
    bool Has (const std::string& start) const;

private:
    vemrox::PageLogSink previous;
};

// Runs the default main context until `done` answers true or `limitMs` pass.
bool Spin (const std::function<bool ()>& done, int limitMs);

// The page dialog of the tests (resource 500) with a web view wrapper.
class PageDialog : public DG::PanelObserver {
public:
    static constexpr const char* GuidText = "5C7B1F00-1A2B-4C3D-8E9F-A0B1C2D3E4F5";

    PageDialog ();
    ~PageDialog () override;

    // Shows the dialog and runs its loop: `open` runs once it is open (load a page there),
    // then the loop ends when `done` answers true (asked every 10 ms) or after `limitMs`.
    // False when the time ran out.
    bool Run (const std::function<void ()>& open, const std::function<bool ()>& done, int limitMs = 10000);
    // Loads the address into the dialog's window (the dialog must be open).
    void Load (const std::string& url, const std::string& header = std::string (), const std::string& postData = std::string ());
    // The controller of the view in the dialog's window, or null.
    vemrox::WebViewController* View () const;

    // The dialog; the test may free it inside its loop.
    std::unique_ptr<DG::ModalDialog> dialog;
    vemrox::BrowserWrapper wrapper;
    std::vector<std::string> failures;

private:
    void PanelOpened (const DG::PanelOpenEvent&) override;
    std::function<void ()> onOpen;
};

} // namespace pagetest
