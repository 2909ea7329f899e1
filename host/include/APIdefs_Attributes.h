// Attribute records: layers, pens, line types, fills, surface materials,
// building materials, composites, profiles and their folders.
#pragma once

#include "APIdefs_Base.h"

enum API_AttrTypeID : Int32 {
    API_ZombieAttrID       = 0,
    API_PenID              = 1,
    API_LayerID            = 2,
    API_LinetypeID         = 3,
    API_FilltypeID         = 4,
    API_CompWallID         = 5,    // composites
    API_MaterialID         = 6,    // surface materials
    API_CityID             = 7,
    API_LayerCombID        = 8,
    API_ZoneCatID          = 9,
    API_ProfileID          = 10,
    API_PenTableID         = 11,
    API_MEPSystemID        = 12,
    API_OperationProfileID = 13,
    API_BuildingMaterialID = 14,
    API_LastAttributeID    = 14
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
