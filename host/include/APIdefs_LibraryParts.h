// Library parts, their parameters and the host's libraries.
#pragma once

#include "APIdefs_Base.h"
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

constexpr Int32 API_UniLongNameLen = 256;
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

// Placement settings of a library object, as the object settings dialog hands them.
struct API_ObjectSettingsPars;
