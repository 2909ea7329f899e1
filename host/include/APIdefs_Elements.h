// Element records of the host's add-on interface. Plain data: the add-on clears
// them byte-wise, copies them and fills only what it needs.
#pragma once

#include <cstring>
#include "APIdefs_Base.h"

struct API_AddParType;

struct API_Elem_Head {
    API_ElemType        type;
    API_Guid            guid;
    API_AttributeIndex  layer;
    API_StoryIndex      floorInd;
    bool                hotlinked;
    bool                locked;
    Int16               drwIndex;
    API_Guid            groupGuid;
    API_Guid            hotlinkGuid;
    UInt32              modiStamp;
    Int32               filler[4];
};

// A polygon of a memo: coords are counted from 1; pends hold each contour's end index.
struct API_Polygon {
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
};

struct API_OverriddenAttribute {
    bool                overridden;
    API_AttributeIndex  attributeIndex;
};

enum API_ModelElemStructureType : Int32 {
    API_BasicStructure     = 0,
    API_CompositeStructure = 1,
    API_ProfileStructure   = 2
};

// ---------------------------------------------------------------- walls
struct API_WallType {
    API_Elem_Head       head;
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex  buildingMaterial;
    API_AttributeIndex  composite;
    API_Coord           begC;
    API_Coord           endC;
    double              height;
    double              bottomOffset;
    double              thickness;
    double              offset;
    API_Polygon         poly;
    Int32               filler[8];
};

// ---------------------------------------------------------------- roofs
enum API_RoofClassID : Int32 {
    API_PlaneRoofID = 1,
    API_PolyRoofID  = 2
};

struct API_ShellBaseType {
    API_ModelElemStructureType modelElemStructureType;
    API_AttributeIndex      buildingMaterial;
    API_AttributeIndex      composite;
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sidMat;
    API_OverriddenAttribute botMat;
    bool                    materialsChained;
    double                  thickness;
    double                  level;          // height of the pivot line above the home story
};

// Single-plane roof: the plane rises from the base line towards posSign's side at angle.
struct API_PlaneRoofData {
    API_Coord   baseLine[2];
    bool        posSign;        // true: rises to the left of baseLine[0] -> baseLine[1]
    double      angle;          // slope in radians
    API_Polygon poly;           // plan outline with holes (memo coords/pends)
};

constexpr Int32 API_MaxRoofLevels = 16;

struct API_RoofLevelData {
    double levelHeight;         // above the pivot polygon
    double levelAngle;          // slope in radians
};

// Multi-plane roof: planes rise inwards from every pivot edge; level i starts at its height.
struct API_PolyRoofData {
    Int32             levelNum;
    API_RoofLevelData levelData[API_MaxRoofLevels];
    API_Polygon       pivotPolygon;     // memo pivotPolyCoords/Pends
    API_Polygon       contourPolygon;   // memo coords/pends (may overhang the pivot polygon)
    double            overHang;
};

struct API_RoofType {
    API_Elem_Head     head;
    API_RoofClassID   roofClass;
    API_ShellBaseType shellBase;
    union {
        API_PlaneRoofData planeRoof;
        API_PolyRoofData  polyRoof;
    } u;
};

// ---------------------------------------------------------------- objects and skylights
struct API_ObjectType {
    API_Elem_Head      head;
    Int32              libInd;
    API_Coord          pos;
    double             level;
    double             angle;
    double             xRatio;
    double             yRatio;
    bool               useXYFixSize;    // the sizes given are the object's: "A" and "B" follow xRatio and yRatio
    bool               reflected;
    API_AttributeIndex mat;
    API_Guid           owner;
    Int32              filler[8];
};

struct API_SkylightType {
    API_Elem_Head      head;
    API_Guid           owner;       // the roof that holds it
    Int32              libInd;
    API_Coord          anchorPosition;
    double             width;
    double             height;
    Int32              filler[8];
};

// ---------------------------------------------------------------- fills, hotspots, texts, groups
struct API_HatchType {
    API_Elem_Head      head;
    API_AttributeIndex fillIndex;
    Int16              contPen;
    API_Polygon        poly;
    Int32              filler[8];
};

struct API_HotspotType {
    API_Elem_Head head;
    Int16         pen;
    API_Coord     pos;
    double        height;
    Int32         filler[4];
};

struct API_TextType {
    API_Elem_Head head;
    Int16         pen;
    API_Coord     loc;
    double        size;
    Int32         filler[4];
};

struct API_SlabType {
    API_Elem_Head      head;
    double             level;
    double             thickness;
    API_Polygon        poly;
    Int32              filler[8];
};

union API_Element {
    API_Elem_Head    header;
    API_WallType     wall;
    API_RoofType     roof;
    API_ObjectType   object;
    API_SkylightType skylight;
    API_HatchType    hatch;
    API_HotspotType  hotspot;
    API_TextType     text;
    API_SlabType     slab;
    char             reserved[2048];
};

// ---------------------------------------------------------------- memos
constexpr UInt64 APIMemoMask_Polygon        = 0x0000000000000001ULL;
constexpr UInt64 APIMemoMask_AddPars        = 0x0000000000000002ULL;
constexpr UInt64 APIMemoMask_RoofEdgeTypes  = 0x0000000000000004ULL;
constexpr UInt64 APIMemoMask_ElemInfoString = 0x0000000000000008ULL;
constexpr UInt64 APIMemoMask_TextContent    = 0x0000000000000010ULL;
constexpr UInt64 APIMemoMask_All            = 0x3fffffffbfffffffULL;

struct API_ElementMemo {
    API_Coord**       coords;             // counted from 1 (entry 0 unused)
    Int32**           pends;              // contour ends, pends[0] = 0
    API_PolyArc**     parcs;
    UInt32**          vertexIDs;
    API_AddParType**  params;
    API_Coord**       pivotPolyCoords;    // multi-plane roofs: pivot polygon, counted from 1
    Int32**           pivotPolyPends;
    API_PolyArc**     pivotPolyParcs;
    GS::UniString*    elemInfoString;
    char**            textContent;        // text elements: the content, UTF-8, ends at its first zero byte
    Int32             filler[16];
};

// ---------------------------------------------------------------- element lists and filters
typedef UInt32 API_ElemFilterFlags;
constexpr API_ElemFilterFlags APIFilt_None        = 0x00000000;
constexpr API_ElemFilterFlags APIFilt_IsEditable  = 0x00000001;
constexpr API_ElemFilterFlags APIFilt_OnVisLayer  = 0x00000002;
constexpr API_ElemFilterFlags APIFilt_In3D        = 0x00000004;
constexpr API_ElemFilterFlags APIFilt_OnActFloor  = 0x00000008;
constexpr API_ElemFilterFlags APIFilt_IsVisibleByRenovation = 0x00000010;
constexpr API_ElemFilterFlags APIFilt_IsInStructureDisplay  = 0x00000020;

// ---------------------------------------------------------------- selection
enum API_SelTypeID : Int32 {
    API_SelEmpty      = 0,
    API_SelElems      = 1,
    API_MarqueePoly   = 2,
    API_MarqueeHorBox = 3,
    API_MarqueeRotBox = 4
};

struct API_SelectionInfo {
    API_SelTypeID typeID;
    Int32         sel_nElem;
    Int32         sel_nElemEdit;
    API_Coord**   marquee_coords;
    Int32         marquee_nCoords;
    Int32         filler[4];
};

// ---------------------------------------------------------------- notifications
typedef Int32 API_ElementDBEventID;
constexpr API_ElementDBEventID APINotifyElement_EndEvents   = -2;
constexpr API_ElementDBEventID APINotifyElement_BeginEvents = -1;
constexpr API_ElementDBEventID APINotifyElement_New         = 1;
constexpr API_ElementDBEventID APINotifyElement_Copy        = 2;
constexpr API_ElementDBEventID APINotifyElement_Change      = 3;
constexpr API_ElementDBEventID APINotifyElement_Edit        = 4;
constexpr API_ElementDBEventID APINotifyElement_Delete      = 5;
constexpr API_ElementDBEventID APINotifyElement_Undo_Created  = 11;
constexpr API_ElementDBEventID APINotifyElement_Undo_Modified = 12;
constexpr API_ElementDBEventID APINotifyElement_Undo_Deleted  = 13;
constexpr API_ElementDBEventID APINotifyElement_Redo_Created  = 14;
constexpr API_ElementDBEventID APINotifyElement_Redo_Modified = 15;
constexpr API_ElementDBEventID APINotifyElement_Redo_Deleted  = 16;

struct API_NotifyElementType {
    API_ElementDBEventID notifID;
    API_Elem_Head        elemHead;
    API_Guid             parentGuid;
    Int32                filler[4];
};

typedef GSErrCode (*APIElementEventHandlerProc) (const API_NotifyElementType* elemType);
typedef GSErrCode (*APISelectionChangeHandlerProc) (const API_Neig* selElemNeig);

// ---------------------------------------------------------------- links
typedef UInt32 API_LinkFlags;

// ---------------------------------------------------------------- user data
struct API_UserData {
    Int16    dataVersion;
    UInt16   platformSign;
    UInt32   flags;
    GSHandle dataHdl;
};

// ---------------------------------------------------------------- change masks
// A change mask is an element record whose bytes are non-zero at the fields to change.
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset (&(mask), 0, sizeof (API_Element))
#define ACAPI_ELEMENT_MASK_SET(mask, type, field) std::memset (&(reinterpret_cast<type*> (&(mask)))->field, 0xFF, sizeof ((reinterpret_cast<type*> (&(mask)))->field))
#define ACAPI_ELEMENT_MASK_CHECK(mask, type, field) ((reinterpret_cast<const char*> (&(reinterpret_cast<const type*> (&(mask)))->field))[0] != 0)
