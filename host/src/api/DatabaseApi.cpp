// Databases and their windows. This host has one database, the floor plan, shown in
// one window; details, worksheets and other views cannot be made.
#include "api/HostImpl.hpp"

#include <cstring>

namespace HostImpl {

namespace {

// Writes the whole record: what the caller had in it is zeroed, then the type and name are set.
// The fields not set here, such as the database id, therefore read as zero.
void FillFloorPlan (API_DatabaseInfo& info)
{
    std::memset (static_cast<void*> (&info), 0, sizeof (info));
    info.typeID = APIWind_FloorPlanID;
    const char16_t name[] = u"Floor Plan";
    // std::end of the array lies past its closing zero, so the terminator is copied along with the
    // ten characters of the name.
    std::copy (std::begin (name), std::end (name), info.name);
}

// Compares the window type alone. A null pointer gives false, so callers that answer null with a
// different error test for it first.
bool IsFloorPlan (const API_DatabaseInfo* info)
{
    return info != nullptr && info->typeID == APIWind_FloorPlanID;
}

} // namespace

// Nothing is drawn, so redrawing and rebuilding have nothing to do.
GSErrCode ACAPI_Database_RedrawCurrentDatabase ()
{
    return NoError;
}

GSErrCode ACAPI_Database_RebuildCurrentDatabase ()
{
    return NoError;
}

GSErrCode ACAPI_Database_GetCurrentDatabase (API_DatabaseInfo* databaseInfo)
{
    if (databaseInfo == nullptr)
        return APIERR_BADPARS;
    FillFloorPlan (*databaseInfo);
    return NoError;
}

GSErrCode ACAPI_Database_ChangeCurrentDatabase (const API_DatabaseInfo* databaseInfo)
{
    if (databaseInfo == nullptr)
        return APIERR_BADPARS;
    // With one database there is nothing to switch: naming the floor plan succeeds without a
    // change of state.
    return IsFloorPlan (databaseInfo) ? NoError : APIERR_BADDATABASE;
}

GSErrCode ACAPI_Database_GetDetailDatabases (GS::Array<API_DatabaseUnId>* databaseUnIds)
{
    if (databaseUnIds == nullptr)
        return APIERR_BADPARS;
    // The list is emptied, so entries left from an earlier call are not taken for details.
    databaseUnIds->Clear ();
    return NoError;
}

GSErrCode ACAPI_Database_GetWorksheetDatabases (GS::Array<API_DatabaseUnId>* databaseUnIds)
{
    if (databaseUnIds == nullptr)
        return APIERR_BADPARS;
    databaseUnIds->Clear ();
    return NoError;
}

GSErrCode ACAPI_Database_NewDatabase (API_DatabaseInfo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Database_ModifyDatabase (API_DatabaseInfo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Database_DeleteDatabase (const API_DatabaseInfo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Window_GetCurrentWindow (API_WindowInfo* windowInfo)
{
    // The window is described by the same record as its database, so the null check and the
    // filling are shared.
    return HostImpl::ACAPI_Database_GetCurrentDatabase (windowInfo);
}

GSErrCode ACAPI_Window_ChangeWindow (const API_WindowInfo* windowInfo)
{
    if (windowInfo == nullptr)
        return APIERR_BADPARS;
    return IsFloorPlan (windowInfo) ? NoError : APIERR_BADWINDOW;
}

GSErrCode ACAPI_Window_GetDatabaseInfo (API_DatabaseInfo* databaseInfo)
{
    if (databaseInfo == nullptr)
        return APIERR_BADPARS;
    if (!IsFloorPlan (databaseInfo))
        return APIERR_BADDATABASE;
    // Just the type is read from the caller's record; its other fields are overwritten.
    FillFloorPlan (*databaseInfo);
    return NoError;
}

GSErrCode ACAPI_Window_GetGridSettings (API_GridType*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
