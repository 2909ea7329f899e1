// View, user input and the process window.
#include "api/HostImpl.hpp"
#include "environment/Environment.hpp"

namespace host {

// One instance, created on the first call and kept until the program ends. The functions below
// share it, so counters, queued input and the process window carry over from one call to the next.
Environment& TheEnvironment ()
{
    static Environment environment;
    return environment;
}

} // namespace host

namespace HostImpl {

GSErrCode ACAPI_View_Redraw ()
{
    ++host::TheEnvironment ().redraws;
    return NoError;
}

// The next point the user clicks: the rubber line follows the cursor from the start
// point to it before the click. No point queued means the user cancelled.
GSErrCode ACAPI_UserInput_GetPoint (API_GetPointType* pointInfo, RubberLineInfoProc rubberLineInfoProc, Get3DComponentProc)
{
    if (pointInfo == nullptr)
        return APIERR_BADPARS;
    host::UserInput& input = host::TheEnvironment ().userInput;
    // Counted before the queue is looked at, so a cancelled request counts too.
    ++input.pointsAsked;
    if (input.points.empty ())
        return APIERR_CANCEL;
    // Copied, because pop_front destroys the queue's front element while the point is still needed
    // below.
    const API_Coord3D point = input.points.front ();
    input.points.pop_front ();
    if (rubberLineInfoProc != nullptr) {
        API_RubberLineInfo info {};
        info.actCoord = point;
        info.drawFlag = true;
        // Feedback calls are numbered from the running count, so the first is 1.
        // ACAPI_UserInput_DrawRubberLine stores this number with each line drawn during the
        // callback, and the reset to 0 marks lines drawn outside one.
        input.activeFeedback = ++input.feedbacks;
        rubberLineInfoProc (&info);
        input.activeFeedback = 0;
    }
    pointInfo->pos = point;
    return NoError;
}

GSErrCode ACAPI_UserInput_DrawRubberLine (const API_RubberLineType* rubberLine)
{
    if (rubberLine == nullptr)
        return APIERR_BADPARS;
    host::UserInput& input = host::TheEnvironment ().userInput;
    ++input.rubberLinesDrawn;
    input.rubberLines.push_back ({rubberLine->c1, rubberLine->c2, input.activeFeedback});
    return NoError;
}

GSErrCode ACAPI_ProcessWindow_InitProcessWindow (const GS::UniString* title, Int32*, API_ProcessControlTypeID processControlType)
{
    host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    // Only one process window can be open; a second call fails and leaves the first one as it was.
    if (window.open)
        return APIERR_NESTING;
    // Starting from a fresh record drops the phases and values of the previous window. The cancel
    // state, the open count and the recorded switches are carried over by hand; a new field that
    // should outlive a window needs the same.
    host::ProcessWindow opened;
    opened.open = true;
    opened.title = title != nullptr ? title->ToUTF8 () : std::string ();
    opened.canceled = window.canceled;
    opened.timesOpened = window.timesOpened + 1;
    opened.controlType = processControlType;
    opened.switches = window.switches;
    window = opened;
    return NoError;
}

GSErrCode ACAPI_ProcessWindow_CloseProcessWindow ()
{
    host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    if (!window.open)
        return APIERR_GENERAL;
    // Only the flag changes: title, phases and values stay readable until the next window is
    // opened.
    window.open = false;
    return NoError;
}

GSErrCode ACAPI_ProcessWindow_SetNextProcessPhase (const GS::UniString* subtitle, Int32* maxval, bool*)
{
    host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    if (!window.open)
        return APIERR_GENERAL;
    window.phases.push_back (subtitle != nullptr ? subtitle->ToUTF8 () : std::string ());
    window.maxValue = maxval != nullptr ? *maxval : 0;
    // Each phase counts from zero again, while the subtitles of earlier phases stay in the list.
    window.value = 0;
    return NoError;
}

GSErrCode ACAPI_ProcessWindow_SetProcessValue (Int32* newval)
{
    host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    if (!window.open || newval == nullptr)
        return APIERR_GENERAL;
    window.value = *newval;
    return NoError;
}

GSErrCode ACAPI_ProcessWindow_IncProcessValue (Int32* incval)
{
    host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    if (!window.open || incval == nullptr)
        return APIERR_GENERAL;
    // Added without a limit: a value of 3 with an increment of 2 gives 5 even if the phase's
    // maximum is 4.
    window.value += *incval;
    return NoError;
}

bool ACAPI_ProcessWindow_IsProcessCanceled ()
{
    const host::ProcessWindow& window = host::TheEnvironment ().processWindow;
    // A cancel counts only while the window is open. As opening keeps the cancel state, one set
    // beforehand is reported once the window opens.
    return window.open && window.canceled;
}

// The switch that hides the process window; the window here is never drawn, so each setting is recorded.
GSErrCode ACAPI_ProcessWindow_SetProcessOnOffSwitch (bool* showProcessWindow)
{
    if (showProcessWindow == nullptr)
        return APIERR_BADPARS;
    // Recorded whether or not a window is open, in the order of the calls.
    host::TheEnvironment ().processWindow.switches.push_back (*showProcessWindow);
    return NoError;
}

} // namespace HostImpl
