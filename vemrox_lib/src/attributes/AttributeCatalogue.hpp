// Reading the host's attribute catalogue into the add-on's records: pens, one record by
// GUID, every record of a kind, and a kind's folder tree. Nothing is cached and nothing
// reported; each returns the host's error code.
#pragma once

#include "attributes/AttributeRecords.hpp"

namespace vemrox {
namespace Attribute {

// The number written as "typeID": the host's id for the kinds the catalogue reads
// (1-5, 8, 9, 12), else 0.
int32_t ToAttributeType (API_AttrTypeID typeID);

// One pen of the pen table in effect; pen unchanged on failure.
GSErrCode GetPen (Pen& pen, int16_t index);
// Every readable pen from 1 up to the pen count, in index order.
GSErrCode GetPens (GS::Array<Pen>& pens);

// One record by GUID; the output is unchanged when the attribute cannot be read. Line
// types, composites and profiles answer the definition read's code, filled from the
// header record alone when it failed.
GSErrCode GetLayer (const API_Guid& guid, Layer& layer);
GSErrCode GetLinetype (const API_Guid& guid, Linetype& linetype, const IconRequests* requests);
GSErrCode GetFilltype (const API_Guid& guid, Filltype& fill, const IconRequests* requests);
GSErrCode GetComposite (const API_Guid& guid, Composite& composite, const IconRequests* requests);
GSErrCode GetMaterial (const API_Guid& guid, Material& material, const IconRequests* requests);
GSErrCode GetBuildingMaterial (const API_Guid& guid, BuildingMaterial& material, const IconRequests* requests);
GSErrCode GetProfile (const API_Guid& guid, Profile& profile, const IconRequests* requests);

// Every record of a kind in the host's order; the list is unchanged when the host's list
// cannot be read. A definition that cannot be read leaves its record without icons.
GSErrCode GetLayers (GS::Array<Layer>& layers);
GSErrCode GetLinetypes (GS::Array<Linetype>& linetypes, const IconRequests* requests);
GSErrCode GetFilltypes (GS::Array<Filltype>& fills, const IconRequests* requests);
GSErrCode GetComposites (GS::Array<Composite>& composites, const IconRequests* requests);
GSErrCode GetMaterials (GS::Array<Material>& materials, const IconRequests* requests);
GSErrCode GetBuildingMaterials (GS::Array<BuildingMaterial>& materials, const IconRequests* requests);
GSErrCode GetProfiles (GS::Array<Profile>& profiles, const IconRequests* requests);

// Records and folder tree of a kind; given requests replace data.iconProps.
GSErrCode GetLayersWithFolders (LayerData& data);
GSErrCode GetLinetypesWithFolders (LinetypeData& data, const IconRequests* requests);
GSErrCode GetFilltypesWithFolders (FilltypeData& data, const IconRequests* requests);
GSErrCode GetCompositesWithFolders (CompositeData& data, const IconRequests* requests);
GSErrCode GetMaterialsWithFolders (MaterialData& data, const IconRequests* requests);
GSErrCode GetBuildingMaterialsWithFolders (BuildingMaterialData& data, const IconRequests* requests);
GSErrCode GetProfilesWithFolders (ProfileData& data, const IconRequests* requests);

// The folder tree of a type, depth first, each folder before its subfolders, the root
// (empty path, zero GUID) first. A GUID met again is skipped. On a failed content read
// the folders found so far stay and its code is returned.
GSErrCode GetAttributeFoldersWithContent (API_AttrTypeID typeID, FolderList& folders);
GSErrCode GetAttributeFolders (API_AttrTypeID typeID, GS::Array<AttributeFolder>& folders);

} // namespace Attribute
} // namespace vemrox
