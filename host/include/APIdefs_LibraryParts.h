// Library parts, their parameters and the host's libraries.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "Location.hpp"

enum API_LibTypeID : Int32 {
    APILib_SpecID     = 1,
    APILib_WindowID   = 2,
    APILib_DoorID     = 3,
    APILib_ObjectID   = 4,
    APILib_LampID     = 5,
    APILib_LabelID    = 6,
    APILib_MacroID    = 7,
    APILib_PictID     = 8,
    APILib_SkylightID = 9
};

constexpr Int32 API_UnIdLen        = 128;

struct API_LibPart {
    API_LibTypeID  typeID;
    Int32          index;
    GS::uchar_t    docu_UName[API_UniLongNameLen];   // document name, UTF-16
    GS::uchar_t    file_UName[API_UniLongNameLen];
    IO::Location*  location;                         // allocated by the host for the caller
    char           ownUnID[API_UnIdLen];             // "{GUID}-{GUID}"
    char           parentUnID[API_UnIdLen];
    bool           isTemplate;
    bool           isPlaceable;
    Int32          filler[8];
};

// Parameter type numbers of API_AddParType::typeID.
enum API_AddParID : Int32 {
    APIParT_Integer     = 1,
    APIParT_Length      = 2,
    APIParT_Angle       = 3,
    APIParT_RealNum     = 4,
    APIParT_LightSw     = 5,
    APIParT_ColRGB      = 6,
    APIParT_Intens      = 7,
    APIParT_LineTyp     = 8,
    APIParT_Mater       = 9,
    APIParT_FillPat     = 10,
    APIParT_PenCol      = 11,
    APIParT_CString     = 12,
    APIParT_Boolean     = 13,
    APIParT_Separator   = 14,
    APIParT_Title       = 15,
    APIParT_BuildingMaterial = 16,
    APIParT_Profile     = 17
};

constexpr Int16 API_ParSimple = 0;
constexpr Int16 API_ParArray  = 2;
constexpr Int32 API_NameLen   = 32;

// One library-object parameter: 1600 bytes, kept back to back in a handle.
struct API_AddParType {
    API_AddParID typeID;
    Int16        typeMod;           // API_ParSimple or API_ParArray
    char         name[API_NameLen];
    GS::uchar_t  uDescname[API_NameLen];
    UInt32       flags;
    Int32        index;
    Int32        dim1;
    Int32        dim2;
    GSHandle     valueDescription;  // the handle member before the value
    union {
        double      real;
        GS::uchar_t uStr[256];
        GSHandle    array;
    } value;
    char         filler[1600 - 4 - 2 - 2 - API_NameLen - 2 * API_NameLen - 4 - 4 - 4 - 4 - 8 - 512];
};
static_assert (sizeof (API_AddParType) == 1600, "API_AddParType is 1600 bytes");

struct API_LibraryInfo {
    IO::Location location;
    GS::UniString name;
    Int32 libraryType;
};

// Kinds of API_LibraryInfo::libraryType.
constexpr Int32 API_LocalLibrary    = 0;
constexpr Int32 API_EmbeddedLibrary = 1;
constexpr Int32 API_BuiltInLibrary  = 2;

// ---------------------------------------------------------------- sections of a library part
// Section types are four-character codes.
typedef UInt32 API_LibPartSectionType;
constexpr API_LibPartSectionType API_SectComment      = 0x434D4E54;   // 'CMNT' description text
constexpr API_LibPartSectionType API_SectKeywords     = 0x4B455953;   // 'KEYS'
constexpr API_LibPartSectionType API_SectMasterScript = 0x5343524D;   // 'SCRM'
constexpr API_LibPartSectionType API_Sect2DScript     = 0x53435232;   // 'SCR2'
constexpr API_LibPartSectionType API_Sect3DScript     = 0x53435233;   // 'SCR3'
constexpr API_LibPartSectionType API_SectParamScript  = 0x53435250;   // 'SCRP'
constexpr API_LibPartSectionType API_SectUIScript     = 0x53435255;   // 'SCRU'
constexpr API_LibPartSectionType API_SectParamDef     = 0x50415253;   // 'PARS' sizes, details and parameters

struct API_LibPartSection {
    API_LibPartSectionType sectType;
    Int16                  subIdent;
    Int32                  filler[4];
};

struct API_LibPartDetails {
    bool  fixSize;          // the object keeps the part's a and b
    bool  autoHotspot;      // the host adds hotspots at the bounding box
    Int32 filler[8];
};

// ---------------------------------------------------------------- editing the parameters of a part or object
struct API_ParamOwnerType {
    API_ElemType type;
    Int32        libInd;     // the library part whose defaults are edited, or 0
    API_Guid     guid;       // else the placed object whose parameters are edited
    Int32        filler[4];
};

struct API_GetParamsType {
    double           a;
    double           b;
    API_AddParType** params;  // a new list, the caller frees it (ACAPI_DisposeAddParHdl)
    Int32            filler[4];
};

// One value by name: the whole scalar (ind1 = ind2 = 0) or an array element (1-based).
struct API_GetParamValuesType {
    char         name[API_NameLen];
    Int32        ind1;
    Int32        ind2;
    API_AddParID typeID;        // out
    Int16        typeMod;       // out
    Int32        dim1;          // out
    Int32        dim2;          // out
    double       realValue;     // out
    GS::uchar_t  uStrValue[256];// out
    Int32        filler[4];
};

struct API_ChangeParamType {
    char        name[API_NameLen];
    Int32       ind1;
    Int32       ind2;
    double      realValue;
    GS::uchar_t uStrValue[256];
    Int32       filler[4];
};

// ---------------------------------------------------------------- object settings dialog
// What the object settings dialog is opened on and what it hands back: the chosen
// settings and a new parameter list that the caller frees.
struct API_ObjectSettingsPars {
    API_ElemType     type;
    char             subtypeID[API_UnIdLen];   // unique id of the part the dialog offers, or empty
    API_Element      element;
    API_AddParType** addPars;
    Int32            filler[8];
};
