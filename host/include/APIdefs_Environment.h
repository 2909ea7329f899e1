// Stories, grouping tools, user input, the process window and other environment records.
#pragma once

#include "APIdefs_Base.h"

// ---------------------------------------------------------------- stories
struct API_StoryType {
    Int16       index;
    double      level;
    GS::uchar_t uName[64];
    Int32       filler[4];
};

struct API_StoryInfo {
    Int16             firstStory;
    Int16             lastStory;
    Int16             actStory;
    API_StoryType**   data;        // lastStory - firstStory + 1 records; the caller frees it
    Int32             filler[4];
};

enum API_StoryCmdID : Int32 {
    APIStory_GoTo       = 1,
    APIStory_Create     = 2,
    APIStory_Delete     = 3,
    APIStory_SetHeight  = 4,
    APIStory_Rename     = 5
};

struct API_StoryCmdType {
    API_StoryCmdID action;
    Int16          index;
    double         height;
    double         elevation;
    GS::uchar_t    uName[64];
};

// ---------------------------------------------------------------- grouping and tools
typedef UInt32 API_ToolCmdID;
constexpr API_ToolCmdID APITool_Group        = 0x47525550;   // 'GRUP'
constexpr API_ToolCmdID APITool_Ungroup      = 0x55475250;   // 'UGRP'
constexpr API_ToolCmdID APITool_Lock         = 0x4C4F434B;   // 'LOCK'
constexpr API_ToolCmdID APITool_Unlock       = 0x554C434B;   // 'ULCK'
constexpr API_ToolCmdID APITool_BringToFront = 0x4F465230;   // 'OFR0'
constexpr API_ToolCmdID APITool_BringForward = 0x4F465231;   // 'OFR1'
constexpr API_ToolCmdID APITool_SendToBack   = 0x4F424130;   // 'OBA0'
constexpr API_ToolCmdID APITool_SendBackward = 0x4F424131;   // 'OBA1'

// ---------------------------------------------------------------- user input
struct API_GetPointType {
    GS::uchar_t prompt[256];
    API_Coord3D pos;
    API_Coord3D startCoord;
    bool        changeFilter;
    bool        changePlane;
    Int32       filler[4];
};

struct API_RubberLineInfo {
    API_Coord3D actCoord;
    bool        drawFlag;
    Int32       filler[4];
};

struct API_RubberLineType {
    API_Coord3D c1;
    API_Coord3D c2;
    Int32       filler[4];
};

struct API_Get3DComponentType {
    API_Guid guid;
    Int32    filler[8];
};

typedef void (*RubberLineInfoProc) (const API_RubberLineInfo* info);
typedef void (*Get3DComponentProc) (const API_Get3DComponentType* info);

// ---------------------------------------------------------------- process window
struct API_ProcessControlTypeV2 {
    Int32 filler[8];
};

// ---------------------------------------------------------------- working units
// Four unit type numbers, then the display precisions: roundInch is the fraction
// of the factorial length units (feet and inches), angleAccuracy that of the angle
// units shown in degrees, minutes and seconds.
struct API_WorkingUnitPrefs {
    Int32  lengthUnit;
    Int32  areaUnit;
    Int32  volumeUnit;
    Int32  angleUnit;
    Int16  roundInch;
    Int16  lenDecimals;
    Int16  areaDecimals;
    Int16  volumeDecimals;
    Int16  angleDecimals;
    Int16  angleAccuracy;
    Int32  filler[8];
};

constexpr Int32 APIPrefs_WorkingUnitsID = 0;
