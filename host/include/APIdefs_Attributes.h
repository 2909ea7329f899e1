// Attribute records: layers, pens, line types, fills, surface materials,
// building materials, composites, profiles and their folders.
#pragma once

#include <cstring>
#include "APIdefs_Base.h"

// Attribute type numbers as the host of version 27 numbers them. Pens are not
// attributes there (they are read from the pen table); this host also reads them
// through API_PenID, a number above the catalogue's own.
enum API_AttrTypeID : Int32 {
    API_ZombieAttrID       = 0,
    API_LayerID            = 1,
    API_LinetypeID         = 2,
    API_FilltypeID         = 3,
    API_CompWallID         = 4,    // composites
    API_MaterialID         = 5,    // surface materials
    API_LayerCombID        = 6,
    API_ZoneCatID          = 7,
    API_ProfileID          = 8,
    API_PenTableID         = 9,
    API_MEPSystemID        = 10,
    API_OperationProfileID = 11,
    API_BuildingMaterialID = 12,
    API_LastAttributeID    = 12,
    API_PenID              = 13,
    API_CityID             = 14
};

constexpr Int32 API_AttrNameLen = 256;

struct API_Attr_Head {
    API_AttrTypeID     typeID;
    API_AttributeIndex index;
    UInt32             flags;
    char               name[API_AttrNameLen];
    API_Guid           guid;
    UInt32             modiTime;
    GS::UniString*     uniStringNamePtr;
};

struct API_PenType {
    API_Attr_Head head;
    API_RGBColor  rgb;
    double        width;
};

// Flag bits of a layer's header (API_Attr_Head::flags).
constexpr UInt32 APILay_Hidden = 0x0001;
constexpr UInt32 APILay_Locked = 0x0002;

struct API_LayerType {
    API_Attr_Head head;
    bool          locked;
    bool          hidden;
    Int32         conClassId;
};

struct API_LinetypeType {
    API_Attr_Head head;
    double        period;
    double        height;
    Int32         nItems;
};

struct API_FilltypeType {
    API_Attr_Head head;
    bool          solid;
    bool          empty;
    double        hXSpac;
    double        hYSpac;
};

struct API_MaterialType {
    API_Attr_Head head;
    API_RGBColor  surfaceRGB;
    double        transpPc;
    API_AttributeIndex texture;
};

struct API_BuildingMaterialType {
    API_Attr_Head      head;
    API_AttributeIndex cutFill;
    API_AttributeIndex connectionPriority;
    API_AttributeIndex engineeringMaterial;   // unused
    API_AttributeIndex defaultSurface;        // the surface material of the building material
};

struct API_CompWallType {
    API_Attr_Head head;
    double        totalThick;
    Int16         nComps;
    Int16         nLines;
};

struct API_ProfileType {
    API_Attr_Head head;
    bool          wallType;
    bool          beamType;
    bool          coluType;
};

union API_Attribute {
    API_Attr_Head            header;
    API_PenType              pen;
    API_LayerType            layer;
    API_LinetypeType         linetype;
    API_FilltypeType         filltype;
    API_CompWallType         compWall;
    API_MaterialType         material;
    API_ProfileType          profile;
    API_BuildingMaterialType buildingMaterial;
    char                     reserved[1024];
};

// One skin of a composite.
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    double             fillThick;
    Int16              framePen;
    Int16              flagBits;
};

struct API_AttributeDef {
    API_CWallComponent** cwall_compItems;   // nComps skins of a composite
    Int32**              ltype_dashItems;
    GSHandle             fill_lineItems;
    GSHandle             profile_vectorImageItems;
    Int32                filler[8];
};
typedef API_AttributeDef API_AttributeDefExt;

struct API_AttributeFolder {
    API_AttrTypeID             typeID;
    GS::Array<GS::UniString>   path;
    API_Guid                   guid;
};
