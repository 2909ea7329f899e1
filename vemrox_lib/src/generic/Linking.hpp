// Directed links between elements, each with flags (the roof objects use the link kind).
// Each returns the host's error code unchanged.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Linking {

GSErrCode GetLinkFlags (const API_Guid& from, const API_Guid& to, GSFlags& flags);
GSErrCode GetSolidLinkFlags (const API_Guid& from, const API_Guid& to, GSFlags& flags);
GSErrCode Link (const API_Guid& from, const API_Guid& to, GSFlags flags);
// The elements the element links to.
GSErrCode GetLinks (const API_Guid& from, GS::Array<API_Guid>& to);
GSErrCode Unlink (const API_Guid& from, const API_Guid& to);

} // namespace Linking
} // namespace vemrox
