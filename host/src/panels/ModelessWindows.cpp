/*
 * Keeps add-ons' modeless windows in a map by reference id and passes a message straight to the
 * registered callback, handing back its answer.
 */
#include "panels/ModelessWindows.hpp"

namespace host {

ModelessWindows& Modeless ()
{
    static ModelessWindows windows;
    return windows;
}

GSErrCode ModelessWindows::Register (Int32 refId, APIPaletteControlCallBackProc* callBack,
                                     API_PaletteControlFlags flags, const API_Guid& guid)
{
    if (callBack == nullptr)
        return APIERR_BADPARS;
    windows[refId] = {callBack, flags, guid};
    return NoError;
}

GSErrCode ModelessWindows::Unregister (Int32 refId)
{
    return windows.erase (refId) != 0 ? NoError : APIERR_BADID;
}

// The pointer stays good while other ids come and go, but not past Unregister or Clear of this
// one; registering the id again overwrites the entry in place.
const ModelessWindow* ModelessWindows::Find (Int32 refId) const
{
    auto it = windows.find (refId);
    return it == windows.end () ? nullptr : &it->second;
}

GSErrCode ModelessWindows::SendMessage (Int32 refId, Int32 message, IntPtr param)
{
    const ModelessWindow* window = Find (refId);
    if (window == nullptr)
        return APIERR_BADID;
    // Copied: the callback may unregister its window.
    APIPaletteControlCallBackProc* callBack = window->callBack;
    return callBack (refId, static_cast<API_PaletteMessageID> (message), param);
}

} // namespace host
