// GUID texts to host GUIDs.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace GuidUtils {

// Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (either case, optionally in braces, nothing
// after it). On failure out stays the zero GUID, the report window shows the error with
// an alert, and the host's error code is returned.
GSErrCode ToGuid (const char* text, API_Guid& out);
// The same; the zero GUID on failure.
API_Guid ToGuid (const char* text);
// The main GUID of a library part's unique id: its first 38 characters, "{...}".
API_Guid UnIdToGuid (const char* unId);

} // namespace GuidUtils
} // namespace vemrox
