// Further user input, the host's settings dialogs and the project, view and tool
// notifications. Plain records: the add-on clears them byte-wise and fills what it needs.
#pragma once

#include <memory>
#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "APIdefs_Attributes.h"
#include "APIdefs_Environment.h"

// ---------------------------------------------------------------- lines, arcs and polygons
struct API_GetLineType {
    GS::uchar_t prompt[256];
    API_Coord3D startCoord;     // out: the first point clicked
    API_Coord3D pos;            // out: the second point clicked
    bool        changeFilter;
    bool        changePlane;
    Int32       filler[4];
};

struct API_GetArcType {
    GS::uchar_t prompt[256];
    API_Coord3D origo;          // out: the centre
    API_Coord3D startCoord;     // out: where the arc starts
    API_Coord3D endCoord;       // out: where it ends
    bool        negArc;         // out: clockwise
    Int32       filler[4];
};

struct API_GetPolyType {
    GS::uchar_t   prompt[256];
    Int32         nCoords;      // out: coordinates counted from 1, the last repeats the first
    API_Coord3D** coords;       // out: the caller frees the handle
    Int32         nArcs;
    API_PolyArc** parcs;
    Int32         filler[4];
};

struct API_RubberPolyCallbacks {
    RubberLineInfoProc rubberLineInfoProc;   // feedback while the next vertex is sought
    Int32              filler[4];
};

struct API_RubberArcType {
    API_Coord3D origC;
    double      r;
    double      begAng;
    double      endAng;
    bool        whole;
    Int32       filler[4];
};

// Which element parts the cursor snaps to: one byte per kind of neig.
typedef char API_NeigFilter[16];

enum API_InitNeigFilterID : Int32 {
    APIInitNeigFilter_Full  = 0,
    APIInitNeigFilter_Empty = 1,
    APIInitNeigFilter_On    = 2,
    APIInitNeigFilter_Node  = 3
};

// ---------------------------------------------------------------- settings dialogs
struct API_UCCallbackType {
    short dialogID;
    short itemID;
    Int32 type;         // which attribute kind the user control shows
    Int32 filler[4];
};

struct API_AttributePickerParams {
    API_AttrTypeID     type;
    API_AttributeIndex initialValue;
    short              dialogID;
    short              itemID;
    bool               enableGroups;
    Int32              filler[4];
};

class API_AttributePicker {
public:
    virtual ~API_AttributePicker () = default;
    virtual API_AttributeIndex GetSelectedAttribute () const = 0;
};

// ---------------------------------------------------------------- project, view and tool events
typedef Int32 API_NotifyEventID;
constexpr API_NotifyEventID APINotify_New           = 0x00000001;
constexpr API_NotifyEventID APINotify_Open          = 0x00000004;
constexpr API_NotifyEventID APINotify_Close         = 0x00000008;
constexpr API_NotifyEventID APINotify_Quit          = 0x00000010;
constexpr API_NotifyEventID APINotify_ChangeFloor   = 0x00000400;

typedef GSErrCode (*APIProjectEventHandlerProc) (API_NotifyEventID notifID, Int32 param);

enum API_NavigatorMapID : Int32 {
    API_UndefinedMap   = 0,
    API_ProjectMap     = 1,
    API_PublicViewMap  = 2,
    API_MyViewMap      = 3,
    API_LayoutMap      = 4,
    API_PublisherSets  = 5
};

struct API_NotifyViewEventType {
    Int32              notifID;
    API_NavigatorMapID mapId;
    API_Guid           itemGuid;
    Int32              filler[4];
};

typedef GSErrCode (*APIViewEventHandlerProc) (const API_NotifyViewEventType* viewEvent);
typedef GSErrCode (*APIToolChangeHandlerProc) (const API_ToolBoxItem* newToolMode);
typedef GSErrCode (*APIDefaultsChangeHandlerProc) (const API_ToolBoxItem* defElemType);

// The transformation of the user operation being notified (drag, rotate, mirror ...).
struct API_ActTranPars {
    Int32       typeID;
    API_Coord3D theDisp;
    API_Coord3D theOrigo;
    double      theAngle;
    double      theRatio;
    Int32       filler[8];
};

// A handler of the host's attribute events; the host owns it once registered.
class API_IEventHandler {
public:
    virtual ~API_IEventHandler () = default;
};
