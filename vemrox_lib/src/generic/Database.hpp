// The current database and window, their extents, zoom and redraw, and the element
// ID text of an element. Each returns the host's error code unchanged.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Database {

GSErrCode GetExtent (API_Box& extent);
GSErrCode GetExtent3D (API_Box3D& extent);
GSErrCode CalcModelBounds (API_Box3D& bounds);
GSErrCode CalcElementBounds (const API_Elem_Head& head, API_Box3D& bounds);

GSErrCode GetZoom (API_Box& zoomBox);
GSErrCode SetZoom (const API_Box& zoomBox);
GSErrCode ReSetZoom ();

GSErrCode RedrawCurrentDatabase ();
GSErrCode RebuildCurrentDatabase ();

GSErrCode GetCurrentWindow (API_WindowInfo& windowInfo);
GSErrCode ChangeCurrentWindow (const API_WindowInfo& windowInfo);
GSErrCode GetCurrentDatabase (API_DatabaseInfo& databaseInfo);
GSErrCode ChangeCurrentDatabase (const API_DatabaseInfo& databaseInfo);
GSErrCode GetDatabaseInfo (API_DatabaseInfo& databaseInfo);
GSErrCode GetDetailDatabases (GS::Array<API_DatabaseUnId>& databaseUnIds);
GSErrCode GetWorksheetDatabases (GS::Array<API_DatabaseUnId>& databaseUnIds);
GSErrCode New (API_DatabaseInfo& databaseInfo);
GSErrCode Modify (API_DatabaseInfo& databaseInfo);
GSErrCode Delete (const API_DatabaseInfo& databaseInfo);
GSErrCode GetGridSettings (API_GridType& grid);

// The element ID text of the element.
GSErrCode GetElementInfoString (const API_Guid& guid, GS::UniString& infoString);

} // namespace Database
} // namespace vemrox
