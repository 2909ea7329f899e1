// Attributes.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Attribute_Get (API_Attribute*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Attribute_GetDef (API_AttrTypeID, API_AttributeIndex, API_AttributeDef*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Attribute_GetAttributesByType (API_AttrTypeID, GS::Array<API_Attribute>&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Attribute_GetPenNum (UInt32&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_DisposeAttrDefsHdls (API_AttributeDef*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
