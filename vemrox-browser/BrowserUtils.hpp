// Small utilities of the page library: the request path's debug lines, the process id
// of the bridge name, folder listings.
#pragma once

#include <string>

#include "Location.hpp"
#include "GSRoot.hpp"

namespace vemrox {

class BrowserUtils {
public:
    // Three report entries: " ", "<time stamp> - dlg: <GUID> - <label>" (with " (<status>)"
    // in the second form), then the message or "Empty".
    static void PrintMessage (const GS::Guid& dlgGuid, const char* label, const std::string& message);
    static void PrintMessage (const GS::Guid& dlgGuid, const char* label, const std::string& message,
                              const GS::UniString& status);
    static UInt32 GetCurProcessId ();
    // The immediate sub-folders' names in the host's listing order; files are skipped;
    // empty when the folder does not exist.
    static GS::Array<GS::UniString> GetFolderChildFolderNames (const IO::Location& folder);
    // Always empty on this platform.
    static GS::Array<UInt32> GetPIDsByProcessName (const GS::UniString& processName);
    static GS::Array<GS::UniString> PIDsToString (const GS::Array<UInt32>& pids);
    static GS::UniString GetArchicadProcessName ();
};

} // namespace vemrox
