// Library parts, their parameters and the host's libraries.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_LibraryPart_Search (API_LibPart*, bool, bool)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryPart_Get (API_LibPart*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryPart_GetNum (Int32*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryPart_GetParams (Int32, double*, double*, Int32*, API_AddParType***)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_DisposeAddParHdl (API_AddParType***)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryManagement_GetLibraries (GS::Array<API_LibraryInfo>*, Int32*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryManagement_SetLibraries (const GS::Array<API_LibraryInfo>*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryManagement_AddLibraries (const IO::Location&)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_AddOnIntegration_RegisterBuiltInLibrary ()
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryPart_GetBuiltInLibpartUnId (short, char*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_LibraryManagement_RunGDLParScript (const API_Elem_Head*, UInt32)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
