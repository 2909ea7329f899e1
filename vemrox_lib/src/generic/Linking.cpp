/*
 * Passes element link calls to the host and keeps no state. A link is an ordered pair, so
 * exchanging from and to asks about a different link.
 */
#include "generic/Linking.hpp"

namespace vemrox {
namespace Linking {

GSErrCode GetLinkFlags (const API_Guid& from, const API_Guid& to, GSFlags& flags)
{
    return ACAPI_ElementLink_GetLinkFlags (from, to, &flags);
}

GSErrCode GetSolidLinkFlags (const API_Guid& from, const API_Guid& to, GSFlags& flags)
{
    return ACAPI_ElementLink_GetLinkFlags (from, to, &flags);
}

GSErrCode Link (const API_Guid& from, const API_Guid& to, GSFlags flags)
{
    return ACAPI_ElementLink_Link (from, to, flags);
}

GSErrCode GetLinks (const API_Guid& from, GS::Array<API_Guid>& to)
{
    // The list is filled only from the from side; elements that link to it are not reported.
    return ACAPI_ElementLink_GetLinks (from, &to);
}

GSErrCode Unlink (const API_Guid& from, const API_Guid& to)
{
    return ACAPI_ElementLink_Unlink (from, to);
}

} // namespace Linking
} // namespace vemrox
