// The session player: a person at the host, following a script of steps (see
// docs/session-format.md). It only does what a person could do: select, click a menu
// command, answer dialogs and alerts, click in palettes, edit roofs, undo, save.
//
// A step is one entry of the step table (SessionSteps.cpp) plus its function. The
// function reads and checks every field and precondition of the step and hands back what
// the step then does; a step that fails its checks has changed nothing.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "project/JsonFields.hpp"
#include "project/Project.hpp"

namespace host {

// One step of a session as its function sees it: the step's fields, and failures that
// name the session file, the step and the reason.
class SessionStep {
public:
    SessionStep (const JsonValue& raw, Fields& fields, const std::string& file, const std::string& record, std::ostream& out)
        : raw (raw), fields (fields), file (file), record (record), out (out) {}

    [[noreturn]] void Fail (const std::string& reason) const { throw LoadError {file + ": " + record + ": " + reason}; }
    // The element of the readable id in the field; fails when there is none.
    const ProjectElement& Element (const char* field);
    const ProjectElement& ElementOf (const JsonValue& id, const std::string& path);

    const JsonValue& raw;       // the step's JSON object
    Fields& fields;
    const std::string& file;
    const std::string& record;  // "step 3 (menu)"
    std::ostream& out;          // what the step prints
};

// What a step does once its fields are read, its unknown fields refused and its
// preconditions checked. It fails only for what cannot be known before acting, and then
// undoes what it did (a refused change rolls back its undo step).
typedef std::function<void ()> SessionAction;
typedef SessionAction (*SessionStepFunction) (SessionStep& step);

struct SessionStepEntry {
    const char* name;           // the step's "do"
    SessionStepFunction run;
    // Whether a person can take the step while a modal page is open: the session then
    // plays it inside the page's loop. Any other step waits for the page to close.
    bool atModalPage = false;
};

// The table of steps.
const std::vector<SessionStepEntry>& SessionSteps ();

// Things a "print" step can print, by the name in its "what".
typedef void (*SessionPrintFunction) (std::ostream& out);
struct SessionPrintEntry {
    const char* name;
    SessionPrintFunction print;
};
const std::vector<SessionPrintEntry>& SessionPrints ();

// Plays a session file; false with the message of the first step that failed.
bool PlaySessionFile (const std::string& path, std::ostream& out, std::string& error);
bool PlaySessionText (const std::string& text, const std::string& fileName, std::ostream& out, std::string& error);

// The summary that ardeno-host prints at the end.
void PrintSummary (std::ostream& out);
void PrintReports (std::ostream& out);

} // namespace host
