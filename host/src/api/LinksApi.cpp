// Directed links between elements, with flags.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_ElementLink_Link (const API_Guid&, const API_Guid&, GSFlags)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ElementLink_Unlink (const API_Guid&, const API_Guid&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ElementLink_GetLinks (const API_Guid&, GS::Array<API_Guid>*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ElementLink_GetLinkFlags (const API_Guid&, const API_Guid&, GSFlags*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
