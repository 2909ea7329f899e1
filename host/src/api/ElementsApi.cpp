// Elements and memos: read, defaults, create, change, delete, lists, filters, names.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Element_Get (API_Element*, UInt32)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_GetHeader (API_Elem_Head*, UInt32)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_GetMemo (const API_Guid&, API_ElementMemo*, UInt64)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_GetDefaults (API_Element*, API_ElementMemo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_ChangeDefaults (API_Element*, API_ElementMemo*, const API_Element*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_Create (API_Element*, API_ElementMemo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_Change (API_Element*, const API_Element*, const API_ElementMemo*, UInt64, bool)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_ChangeMemo (const API_Guid&, UInt64, const API_ElementMemo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_ChangeParameters (const GS::Array<API_Guid>&, const API_Element*, const API_ElementMemo*, const API_Element*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_Delete (const GS::Array<API_Guid>&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_GetElemList (const API_ElemType&, GS::Array<API_Guid>*, API_ElemFilterFlags, const API_Guid&)
{
    return APIERR_NOTSUPPORTED;
}

bool ACAPI_Element_Filter (const API_Guid&, API_ElemFilterFlags, const API_ElemVariationID&, const API_Guid&)
{
    return false;
}

GSErrCode ACAPI_Element_GetElemTypeName (const API_ElemType&, GS::UniString&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_GetElementInfoString (const API_Guid*, GS::UniString*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_NeigIDToElemType (API_NeigID, API_ElemType&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_DisposeElemMemoHdls (API_ElementMemo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_AttachObserver (const API_Guid&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_DetachObserver (const API_Guid&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_GetUserData (API_Elem_Head*, API_UserData*, UInt32)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_SetUserData (API_Elem_Head*, const API_UserData*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_UserData_DeleteUserData (API_Elem_Head*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
