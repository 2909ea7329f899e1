// Records of the less used interface areas: views and windows, databases, sights,
// saving, project information, the toolbox, environment settings, drawing primitives,
// element searches and the reference records that carry an element type.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "Location.hpp"

// ---------------------------------------------------------------- records that carry an element type
// The element a drawing primitive belongs to.
struct API_PrimElemRef {
    API_ElemType type;
    API_Guid     guid;
    Int32        filler[4];
};

// A section element: the cut of an element of parentType in a section or elevation.
struct API_SectElemType {
    API_Elem_Head head;
    API_ElemType  parentType;
    API_Guid      parentGuid;
    Int32         filler[4];
};

// An element search at a plan point.
struct API_ElemSearchPars {
    API_ElemType        type;
    API_Coord           loc;
    double              z;
    API_ElemFilterFlags filterBits;
    Int32               filler[4];
};

// ---------------------------------------------------------------- pens
struct API_Pen {
    Int16        index;
    UInt64       modiTime;
    API_RGBColor rgb;
    double       width;
    // CHTruncate, called with this size of 128, stores at most 127 bytes and the closing zero.
    char         description[128];
};

// ---------------------------------------------------------------- drawing primitives
enum API_PrimTypeID : Int32 {
    // Being 0, it is what a zero-filled API_PrimElement carries, so a cleared record is not
    // mistaken for a point or a line.
    API_ZombiePrimID = 0,
    API_PrimPointID  = 1,
    API_PrimLineID   = 2,
    API_PrimArcID    = 3,
    API_PrimTextID   = 4,
    API_PrimPLineID  = 5,
    API_PrimTriID    = 6,
    API_PrimPolyID   = 7
};

// Holds the kind, the pen and the owning element but no coordinates; a ShapePrimsProc gets further
// data through its three untyped pointers.
struct API_PrimElement {
    API_PrimTypeID  typeID;
    Int16           pen;
    API_PrimElemRef elemRef;
    Int32           filler[8];
};

// The signature does not say what par1 to par3 point to, so a callback has to look at typeID
// before it casts them. It reports through GSErrCode, where NoError is 0.
typedef GSErrCode ShapePrimsProc (const API_PrimElement* primElem, const void* par1, const void* par2, const void* par3);

// ---------------------------------------------------------------- databases and windows
enum API_DatabaseTypeID : Int32 {
    // Values start at 1, so a zero-filled API_DatabaseInfo names no kind of database until typeID
    // is set.
    APIWind_FloorPlanID   = 1,
    APIWind_SectionID     = 2,
    APIWind_DetailID      = 3,
    APIWind_3DModelID     = 4,
    APIWind_LayoutID      = 5,
    APIWind_DrawingID     = 6,
    APIWind_ElevationID   = 7,
    APIWind_WorksheetID   = 8,
    APIWind_DocumentFrom3DID = 9
};
// An alias and not a type of its own: windows and databases share the same values, and overloads
// cannot tell the two apart.
typedef API_DatabaseTypeID API_WindowTypeID;

struct API_DatabaseUnId {
    API_Guid elemSetId;
    Int32    filler[4];
};

struct API_DatabaseInfo {
    API_DatabaseTypeID typeID;
    Int32              index;
    API_DatabaseUnId   databaseUnId;
    // Room for 255 UTF-16 units and a closing zero; a character above U+FFFF takes two of them.
    GS::uchar_t        name[256];
    GS::uchar_t        ref[256];
    API_Guid           linkedElement;
    Int32              filler[8];
};
typedef API_DatabaseInfo API_WindowInfo;

struct API_GridType {
    double    spaceMainX;
    double    spaceMainY;
    double    spaceAuxX;
    double    spaceAuxY;
    double    angle;
    API_Coord origo;
    bool      useAuxGrid;
    Int32     filler[8];
};

// ---------------------------------------------------------------- sights (3D views)
typedef void* API_SightPtr;

// ---------------------------------------------------------------- saving and rendering
enum API_FTypeID : Int32 {
    APIFType_None         = 0,
    APIFType_PlanFile     = 1,
    APIFType_A_PlanFile   = 2,   // archive
    APIFType_PlanDump     = 3,
    APIFType_ObjectFile   = 4,
    APIFType_PNGFile      = 5,
    APIFType_IfcFile      = 6
};

// The record keeps just a pointer to the Location: copies share it, nothing here frees it, and it
// has to stay alive as long as the record is used.
struct API_FileSavePars {
    API_FTypeID   fileTypeID;
    IO::Location* file;
    Int32         filler[8];
};

struct API_SavePars_Archive {
    bool  includeAllLibraryParts;
    bool  saveLibraryPartsOfGroups;
    Int32 filler[4];
};

struct API_SavePars_PlanDump {
    bool  cutLines;
    Int32 filler[4];
};

struct API_SavePars_Object {
    bool  isDefault;
    Int32 filler[4];
};

struct API_SavePars_Picture {
    Int32 colorDepth;
    bool  dithered;
    bool  viewOrSelection;
    Int32 filler[4];
};

// Unlike the option records above, this one holds class objects, so it must be set up by
// construction; filling it with zero bytes would overwrite their internals.
struct API_SavePars_Ifc {
    GS::UniString translatorIdentifier;
    GS::Array<API_Guid> elementsToIfcExport;
};

struct API_PhotoRenderPars {
    API_FTypeID   fileTypeID;
    IO::Location* file;
    Int32         colorDepth;
    Int32         filler[8];
};

// ---------------------------------------------------------------- project information
enum API_AutotextDbTypeID : Int32 {
    APIAutoText_All    = 0,
    APIAutoText_Fixed  = 1,
    APIAutoText_Custom = 2
};

struct API_AutoText {
    GS::UniString description;
    GS::UniString key;
    GS::UniString value;
};

// The three pointers have no initial value, so a caller sets each to null or to an object of its
// own before passing the record; the host would otherwise write through an undefined address.
struct API_ProjectInfo {
    bool           untitled;
    bool           teamwork;
    IO::Location*  location;         // filled by the host when not null
    GS::UniString* projectName;      // filled by the host when not null
    GS::UniString* projectPath;      // filled by the host when not null
    Int32          filler[8];
};

struct API_PlaceInfo {
    double longitude;
    double latitude;
    double altitude;
    double north;
    double sunAngXY;
    double sunAngZ;
    // Whole minutes can express zones that are not full hours: five and a half hours is 330.
    Int32  timeZoneInMinutes;
    Int32  filler[8];
};

struct API_ViewOptions {
    bool  showGrid;
    bool  showFills;
    bool  showDimensions;
    Int32 filler[16];
};

// Preference kinds of ACAPI_ProjectSetting_GetPreferences (APIPrefs_WorkingUnitsID ...).
typedef Int32 API_PrefsTypeID;

// Data an add-on keeps in the project under its own name.
struct API_ModulData {
    Int32    dataVersion;
    UInt16   platformSign;
    // Copying the record copies the handle and not the bytes, so two records can then refer to one
    // block, which must be freed once.
    GSHandle dataHdl;
    Int32    filler[4];
};

enum API_MDSetCmd : Int32 {
    APIMDSetMerge_TW      = 0,
    APIMDSetMerge_HotLink = 1,
    APIMDSetMerge_Paste   = 2
};

// Both inputs are const and the result goes into destInfo. The const covers the record's fields,
// not the bytes behind dataHdl, so a handler that edits those in place changes its input.
typedef GSErrCode APIModulDataMergeHandlerProc (API_MDSetCmd mode, const GS::UniString& modulName,
                                                const API_ModulData* originalInfo, const API_ModulData* toMergeInfo,
                                                API_ModulData* destInfo);

// ---------------------------------------------------------------- environment
enum API_SpecFolderID : Int32 {
    API_ApplicationFolderID    = 1,
    API_DefaultsFolderID       = 2,
    API_UserDocumentsFolderID  = 3,
    API_TemporaryFolderID      = 4,
    API_ApplicationPackageFolderID = 5
};

struct API_3DWindowInfo {
    Int32 hSize;
    Int32 vSize;
    bool  isPerspective;
    Int32 filler[8];
};

struct API_3DStyle {
    GS::uchar_t name[256];
    Int32       mode;
    Int32       filler[8];
};

struct API_3DProjectionInfo {
    bool        isPersp;
    API_Coord3D viewPoint;
    API_Coord3D target;
    double      viewCone;
    double      azimuth;
    Int32       filler[8];
};

struct API_RenderingSets {
    Int32 hSize;
    Int32 vSize;
    Int32 engine;
    Int32 filler[8];
};

enum API_UIStructureDisplay : Int32 {
    // Being 0, this is the entry that a zero-filled setting selects.
    API_EntireStructure        = 0,
    API_CoreOnly               = 1,
    API_WithoutFinishes        = 2,
    API_StructureOnly          = 3
};
