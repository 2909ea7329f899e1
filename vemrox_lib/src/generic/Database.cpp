/*
 * Passes each query or change to one host call, with results written straight into the caller's
 * variables. Calls that name no database work on the host's current one, so their outcome depends
 * on what ChangeCurrentDatabase or ChangeCurrentWindow selected before. No state is kept here.
 */
#include "generic/Database.hpp"

namespace vemrox {
namespace Database {

GSErrCode GetExtent (API_Box& extent)
{
    return ACAPI_Element_GetExtent (&extent);
}

GSErrCode GetExtent3D (API_Box3D& extent)
{
    return ACAPI_Element_GetExtent3D (&extent);
}

GSErrCode CalcModelBounds (API_Box3D& bounds)
{
    // The same host call as GetExtent3D, so both give the same box; a change to one does not reach
    // the other.
    return ACAPI_Element_GetExtent3D (&bounds);
}

GSErrCode CalcElementBounds (const API_Elem_Head& head, API_Box3D& bounds)
{
    // Bounds of one element, found through its head, unlike the model-wide box of CalcModelBounds.
    return ACAPI_Element_CalcBounds (&head, &bounds);
}

GSErrCode GetZoom (API_Box& zoomBox)
{
    return ACAPI_View_GetZoom (&zoomBox);
}

GSErrCode SetZoom (const API_Box& zoomBox)
{
    return ACAPI_View_SetZoom (&zoomBox);
}

GSErrCode ReSetZoom ()
{
    return ACAPI_View_ResetZoom ();
}

GSErrCode RedrawCurrentDatabase ()
{
    return ACAPI_Database_RedrawCurrentDatabase ();
}

GSErrCode RebuildCurrentDatabase ()
{
    return ACAPI_Database_RebuildCurrentDatabase ();
}

GSErrCode GetCurrentWindow (API_WindowInfo& windowInfo)
{
    return ACAPI_Window_GetCurrentWindow (&windowInfo);
}

GSErrCode ChangeCurrentWindow (const API_WindowInfo& windowInfo)
{
    return ACAPI_Window_ChangeWindow (&windowInfo);
}

GSErrCode GetCurrentDatabase (API_DatabaseInfo& databaseInfo)
{
    return ACAPI_Database_GetCurrentDatabase (&databaseInfo);
}

GSErrCode ChangeCurrentDatabase (const API_DatabaseInfo& databaseInfo)
{
    // Later database calls act on the new database until it is changed again. A caller that must
    // return to the old one reads it with GetCurrentDatabase first.
    return ACAPI_Database_ChangeCurrentDatabase (&databaseInfo);
}

GSErrCode GetDatabaseInfo (API_DatabaseInfo& databaseInfo)
{
    // The structure is input and output: the caller identifies the database in it, and the host
    // fills in the rest.
    return ACAPI_Window_GetDatabaseInfo (&databaseInfo);
}

GSErrCode GetDetailDatabases (GS::Array<API_DatabaseUnId>& databaseUnIds)
{
    return ACAPI_Database_GetDetailDatabases (&databaseUnIds);
}

GSErrCode GetWorksheetDatabases (GS::Array<API_DatabaseUnId>& databaseUnIds)
{
    return ACAPI_Database_GetWorksheetDatabases (&databaseUnIds);
}

GSErrCode New (API_DatabaseInfo& databaseInfo)
{
    // Not const, because the host writes the new database's identifier back into it.
    return ACAPI_Database_NewDatabase (&databaseInfo);
}

GSErrCode Modify (API_DatabaseInfo& databaseInfo)
{
    return ACAPI_Database_ModifyDatabase (&databaseInfo);
}

GSErrCode Delete (const API_DatabaseInfo& databaseInfo)
{
    return ACAPI_Database_DeleteDatabase (&databaseInfo);
}

GSErrCode GetGridSettings (API_GridType& grid)
{
    return ACAPI_Window_GetGridSettings (&grid);
}

GSErrCode GetElementInfoString (const API_Guid& guid, GS::UniString& infoString)
{
    return ACAPI_Element_GetElementInfoString (&guid, &infoString);
}

} // namespace Database
} // namespace vemrox
