// Deleting attributes. The project's attributes are read-only for add-ons of this host.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Attribute_Delete (const API_Attr_Head&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Attribute_DeleteMore (API_AttrTypeID, const GS::Array<API_AttributeIndex>&)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
