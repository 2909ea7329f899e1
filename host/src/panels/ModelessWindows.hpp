// Modeless windows registered by add-ons, keyed by reference id, and the
// palette-control messages the host sends them.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Interface.h"

#include <map>

namespace host {

struct ModelessWindow {
    APIPaletteControlCallBackProc* callBack = nullptr;
    API_PaletteControlFlags        flags = 0;
    API_Guid                       guid {};
};

class ModelessWindows {
public:
    // A second registration under a reference id replaces the first.
    GSErrCode Register (Int32 refId, APIPaletteControlCallBackProc* callBack, API_PaletteControlFlags flags,
                        const API_Guid& guid);
    GSErrCode Unregister (Int32 refId);
    const ModelessWindow* Find (Int32 refId) const;
    // Sends one message (1 to 7, see API_PaletteMessageID) to the window's callback and
    // answers what it answers; APIERR_BADID for an id nobody registered.
    GSErrCode SendMessage (Int32 refId, Int32 message, IntPtr param);
    void Clear () { windows.clear (); }
    size_t Count () const { return windows.size (); }

private:
    std::map<Int32, ModelessWindow> windows;
};

ModelessWindows& Modeless ();

} // namespace host
