// Sights: this host has no 3D window, so no sight can be made or selected.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Sight_CreateSight (API_SightPtr*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Sight_DeleteSight (API_SightPtr)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Sight_SelectSight (API_SightPtr, API_SightPtr*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Sight_GetCurrentWindowSight (API_SightPtr*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Sight_Switch3DSight (API_SightPtr, API_SightPtr*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
