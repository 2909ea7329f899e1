// The host's view, user input and process window, as far as add-ons reach them.
#pragma once

#include <deque>
#include <string>
#include <vector>
#include "ACAPinc.h"

namespace host {

// The process window an add-on shows while it works: its title, phases and progress.
struct ProcessWindow {
    bool open = false;
    std::string title;
    std::vector<std::string> phases;
    Int32 maxValue = 0;
    Int32 value = 0;
    bool canceled = false;          // set by the user (the session) to cancel the work
    int timesOpened = 0;
    API_ProcessControlTypeID controlType = API_MenuCommandEnabled;
    std::vector<bool> switches;     // every on/off switch an add-on set, in order
};

// The desktop around the host: installed fonts, the default browser.
struct Desktop {
    bool fontsFixed = false;        // fonts given by the test or by --fonts instead of fontconfig
    std::vector<std::string> fonts; // UTF-8 family names when fixed
    std::vector<std::string> addresses;   // every address handed to the default browser
    bool openUrls = false;          // also hand them to the opener (--open-urls)
    std::string opener = "xdg-open";
};

// Points the user clicks when an add-on asks for one; an empty queue is the user pressing Escape.
// A rubber line an add-on drew; feedback is the number (from 1) of the rubber-line
// callback that drew it, 0 when drawn outside one.
struct RubberLine {
    API_Coord3D c1;
    API_Coord3D c2;
    int feedback;
};

struct UserInput {
    std::deque<API_Coord3D> points;
    int rubberLinesDrawn = 0;
    int pointsAsked = 0;
    std::vector<RubberLine> rubberLines;
    int feedbacks = 0;              // rubber-line callbacks called so far
    int activeFeedback = 0;         // the callback running now, 0 when none
};

struct Environment {
    ProcessWindow processWindow;
    UserInput userInput;
    Desktop desktop;
    int redraws = 0;
    GSErrCode applicationInfoError = NoError;   // a test's failing application-info query
    void Reset () { *this = Environment (); }
};

Environment& TheEnvironment ();

} // namespace host
