// The 3D model of elements.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_ModelAccess_Get3DInfo (const API_Elem_Head&, API_ElemInfo3D*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ModelAccess_GetComponent (API_Component3D*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ModelAccess_GetNum (API_3DTypeID, Int32*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
