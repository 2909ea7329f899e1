/*
 * Forwards to the host's process window calls and returns their results unchanged; values those
 * calls want by pointer are passed as addresses of parameters or locals, which live only for the
 * call.
 */
#include "utils/ProcessWindow.hpp"

namespace vemrox {
namespace ProcessWindow {

GSErrCode Init (const GS::UniString& title, Int32 phases, API_ProcessControlTypeID controlType)
{
    return ACAPI_ProcessWindow_InitProcessWindow (&title, &phases, controlType);
}

GSErrCode Next (const GS::UniString& title, Int32 maxValue, bool* showPercent)
{
    return ACAPI_ProcessWindow_SetNextProcessPhase (&title, &maxValue, showPercent);
}

// The host gets the address of the caller's own variable here, not of a copy as in SetValue.
GSErrCode IncrementValue (Int32& value)
{
    return ACAPI_ProcessWindow_IncProcessValue (&value);
}

GSErrCode SetValue (Int32 value)
{
    return ACAPI_ProcessWindow_SetProcessValue (&value);
}

GSErrCode Close ()
{
    return ACAPI_ProcessWindow_CloseProcessWindow ();
}

bool IsCancelled ()
{
    return ACAPI_ProcessWindow_IsProcessCanceled ();
}

GSErrCode Show ()
{
    bool show = true;
    return ACAPI_ProcessWindow_SetProcessOnOffSwitch (&show);
}

GSErrCode Hide ()
{
    bool show = false;
    return ACAPI_ProcessWindow_SetProcessOnOffSwitch (&show);
}

} // namespace ProcessWindow
} // namespace vemrox
