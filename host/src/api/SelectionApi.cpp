// The selection.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Selection_Get (API_SelectionInfo*, GS::Array<API_Neig>*, bool, bool, Int32)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Selection_Select (const GS::Array<API_Neig>&, bool)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Selection_DeselectAll ()
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
