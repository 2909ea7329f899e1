// Add-on identity, menus, resources, undo and the report window.
#pragma once

#include "APIdefs_Base.h"

typedef Int32 GSResModule;
constexpr GSResModule ACAPI_OwnResModule = 1;

enum API_AddonType : Int32 {
    APIAddon_Unknown   = 0,
    APIAddon_DontRegister = 1,
    APIAddon_Preload   = 2,
    APIAddon_Normal    = 3
};

// Whether the host's menu commands stay usable while its process window is shown.
enum API_ProcessControlTypeID : Int32 {
    API_MenuCommandEnabled  = 0,
    API_MenuCommandDisabled = 1
};

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_ServerApplicationInfo {
    Int32         mainVersion;
    Int32         releaseVersion;
    Int32         buildNum;
    GS::UniString platform;     // first text field: the language/market code, e.g. "INT"
    GS::UniString language;
};

struct API_EnvirParams {
    API_AddOnInfo             addOnInfo;
    API_ServerApplicationInfo serverInfo;
};

// ---------------------------------------------------------------- menus
typedef Int32 APIMenuCodeID;
constexpr APIMenuCodeID MenuCode_UserDef = 0;

typedef UInt32 GSFlags;
constexpr GSFlags MenuFlag_Default      = 0x0000;
constexpr GSFlags MenuFlag_SeparatorBefore = 0x0001;
constexpr GSFlags MenuFlag_SeparatorAfter  = 0x0002;

constexpr GSFlags API_MenuItemDisabled = 0x00000001;
constexpr GSFlags API_MenuItemChecked  = 0x00000002;

struct API_MenuItemRef {
    Int16 menuResID;
    Int32 itemIndex;
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
    Int32           filler[4];
};

typedef GSErrCode (*APIMenuCommandProc) (const API_MenuParams* menuParams);

// ---------------------------------------------------------------- modeless windows
// Messages the host sends to a registered modeless window (palette control).
enum API_PaletteMessageID : Int32 {
    APIPalMsg_ClosePalette       = 1,
    APIPalMsg_HidePalette_Begin  = 2,
    APIPalMsg_HidePalette_End    = 3,
    APIPalMsg_DisableItems_Begin = 4,
    APIPalMsg_DisableItems_End   = 5,
    APIPalMsg_OpenPalette        = 6,
    APIPalMsg_IsPaletteVisible   = 7
};

typedef GSFlags API_PaletteControlFlags;
// `param` of APIPalMsg_IsPaletteVisible points to a bool to fill.
typedef GSErrCode APIPaletteControlCallBackProc (Int32 referenceID, API_PaletteMessageID messageID, IntPtr param);
