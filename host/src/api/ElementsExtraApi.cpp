// Element extents, bounds and searches by position.
// This host draws no plan and keeps no spatial index: the queries are not offered.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Element_GetExtent (API_Box*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_GetExtent3D (API_Box3D*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_CalcBounds (const API_Elem_Head*, API_Box3D*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_SearchElementByCoord (const API_ElemSearchPars*, API_Guid*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
