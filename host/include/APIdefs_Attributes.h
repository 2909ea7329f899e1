// Attribute records: layers, pens, line types, fills, surface materials,
// building materials, composites, profiles and their folders.
#pragma once

#include <cstring>
#include "APIdefs_Base.h"
#include "Location.hpp"

class ProfileVectorImage;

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
    UInt64             modiTime;            // a new value at every change of the attribute
    GS::UniString*     uniStringNamePtr;    // when set by the caller, receives the full name
};

struct API_PenType {
    API_Attr_Head head;
    API_RGBColor  rgb;
    double        width;
};

// Flag bits of a layer's header (API_Attr_Head::flags).
constexpr UInt32 APILay_Hidden     = 0x0001;
constexpr UInt32 APILay_Locked     = 0x0002;
constexpr UInt32 APILay_ForceToWire = 0x0010;

struct API_LayerType {
    API_Attr_Head head;
    Int32         conClassId;      // connection class: layers of one class join their elements
};

// Line type kinds and the flag bit of a scale-dependent line type.
enum API_LtypTypeID : Int32 {
    APILine_SolidLine  = 0,
    APILine_DashedLine = 1,
    APILine_SymbolLine = 2
};
constexpr UInt32 APILine_ScaleWithPlan = 0x0002;

struct API_LinetypeType {
    API_Attr_Head  head;
    double         defineScale;    // the plan scale the symbol was drawn for (100 for 1:100)
    double         period;         // metres at 1:1 (dashed) or at the define scale (symbol)
    double         height;
    API_LtypTypeID type;
    Int32          nItems;         // dash items of a dashed line, line items of a symbol line
};

// One dash and the gap after it.
struct API_DashItems {
    double dash;
    double gap;
};

enum API_LtypItemID : Int32 {
    APILine_IllegalItemType    = 0,
    APILine_SeparatorItemType  = 1,
    APILine_CenterDotItemType  = 2,
    APILine_CenterLineItemType = 3,
    APILine_DotItemType        = 4,
    APILine_RightAngleItemType = 5,
    APILine_ParallelItemType   = 6,
    APILine_LineItemType       = 7,
    APILine_CircItemType       = 8,
    APILine_ArcItemType        = 9
};

// One drawing item of a symbol line; which members count depends on the item type.
struct API_LineItems {
    API_LtypItemID itemType;
    double         itemCenterOffs;   // separator, centre dot, centre line
    double         itemLength;       // centre line, right angle, parallel
    API_Coord      itemBegPos;       // dot, right angle, parallel, line; centre of circle and arc
    API_Coord      itemEndPos;       // line
    double         itemRadius;       // circle, arc
    double         itemBegAngle;     // arc, radians
    double         itemEndAngle;     // arc, radians
};

// Fill sub-types.
enum API_FillSubtype : Int32 {
    APIFill_Vector         = 0,
    APIFill_Symbol         = 1,
    APIFill_Solid          = 2,
    APIFill_Empty          = 3,
    APIFill_LinearGradient = 4,
    APIFill_RadialGradient = 5
};

// Flag bits of a fill's header.
constexpr UInt32 APIFill_ScaleWithPlan = 0x0001;
constexpr UInt32 APIFill_ForSectPoly   = 0x0002;    // cut fills
constexpr UInt32 APIFill_ForPoly       = 0x0004;    // cover fills
constexpr UInt32 APIFill_ForWall       = 0x0008;    // drafting fills

// The 8 x 8 on-screen picture of a fill: byte 0 is the top row, the high bit the left pixel.
struct API_Pattern {
    unsigned char patt[8];
};

struct API_FilltypeType {
    API_Attr_Head   head;
    API_FillSubtype subType;
    API_Pattern     bitPat;
    double          hXSpac;
    double          hYSpac;
};

struct API_Texture {
    Int16      status;
    bool       missingPict;
    double     xSize;
    double     ySize;
    double     rotAng;
    GS::uchar_t texName[API_UniLongNameLen];    // UTF-16, NUL-terminated
};

struct API_MaterialType {
    API_Attr_Head      head;
    Int32              mtype;
    Int16              ambientPc;
    Int16              diffusePc;
    Int16              specularPc;
    Int16              transpPc;
    Int16              shine;
    Int16              transpAtt;
    Int16              emissionAtt;
    API_RGBColor       surfaceRGB;
    API_RGBColor       specularRGB;
    API_RGBColor       emissionRGB;
    API_AttributeIndex fillInd;
    Int16              fillCol;
    API_Texture        texture;
    // Where the texture's picture is. The host allocates it on every read of a
    // textured material; the reader owns it and deletes it.
    IO::Location*      textureLocation;
};

struct API_BuildingMaterialType {
    API_Attr_Head      head;
    // When set by the caller, the host fills these texts.
    GS::UniString*     id;
    GS::UniString*     manufacturer;
    GS::UniString*     description;
    Int32              connPriority;
    API_AttributeIndex cutFill;
    Int16              cutFillPen;
    Int16              cutFillBackgroundPen;
    API_AttributeIndex cutMaterial;
    Int32              cutFillOrientation;
    double             thermalConductivity;
    double             density;
    double             heatCapacity;
    double             embodiedEnergy;
    double             embodiedCarbon;
    bool               showUncutLines;
    bool               doNotParticipateInCollDet;
    API_AttributeIndex defaultSurface;        // the surface material of faces made of it
};

// Flag bits of a composite's header: what it may be used for.
constexpr UInt32 APICWall_ForWall  = 0x0001;
constexpr UInt32 APICWall_ForSlab  = 0x0002;
constexpr UInt32 APICWall_ForRoof  = 0x0004;
constexpr UInt32 APICWall_ForShell = 0x0008;

struct API_CompWallType {
    API_Attr_Head head;
    double        totalThick;
    Int16         nComps;
    Int16         nLines;
};

struct API_ProfileAttrType {
    API_Attr_Head head;
    bool          wallType;
    bool          beamType;
    bool          coluType;
    bool          handrailType;
    bool          otherGDLObjectType;
};

// A pen table (type 9): the project holds several; the pens read through ACAPI_Attribute_GetPen
// are those of the one in effect.
struct API_PenTableType {
    API_Attr_Head head;
    bool          inEffect;     // the table whose pens the project uses now
};

union API_Attribute {
    API_Attr_Head            header;
    API_PenType              pen;
    API_PenTableType         penTable;
    API_LayerType            layer;
    API_LinetypeType         linetype;
    API_FilltypeType         filltype;
    API_CompWallType         compWall;
    API_MaterialType         material;
    API_ProfileAttrType      profile;
    API_BuildingMaterialType buildingMaterial;
    char                     reserved[1024];
};

// Flag words of a composite skin (compared as a whole).
constexpr Int16 APICWallComp_Core   = 0x0002;
constexpr Int16 APICWallComp_Finish = 0x0020;

// One skin of a composite.
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    double             fillThick;
    Int16              framePen;
    Int16              flagBits;
};

// One separator line of a composite: nComps + 1 of them, outside first.
struct API_CWallLineComponent {
    API_AttributeIndex ltypeInd;
    Int16              linePen;
};

// Definitions of line types and composites. Handles are real blocks: a reader takes
// no more entries than the block holds (BMGetHandleSize).
struct API_AttributeDef {
    API_CWallComponent**     cwall_compItems;    // nComps skins of a composite
    API_CWallLineComponent** cwall_compLItems;   // nComps + 1 lines of a composite
    API_DashItems**          ltype_dashItems;
    API_LineItems**          ltype_lineItems;
    GSHandle                 fill_lineItems;
    Int32                    filler[8];
};

// The extended definition adds the picture of a complex profile.
struct API_AttributeDefExt {
    API_CWallComponent**     cwall_compItems;
    API_CWallLineComponent** cwall_compLItems;
    API_DashItems**          ltype_dashItems;
    API_LineItems**          ltype_lineItems;
    ProfileVectorImage*      profile_vectorImageItems;   // owned by the definition
    Int32                    filler[8];
};

// A folder of one attribute kind; the root has an empty path.
struct API_AttributeFolder {
    API_AttrTypeID             typeID;
    GS::Array<GS::UniString>   path;
    API_Guid                   guid;
};

// What one folder holds directly.
struct API_AttributeFolderContent {
    GS::Array<API_AttributeFolder> subFolders;
    GS::Array<API_Guid>            attributeIds;
};
