// Further user input, the host's settings dialogs and the project, view and tool
// notifications. Plain records: the add-on clears them byte-wise and fills what it needs.
#pragma once

#include <memory>
#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "APIdefs_Attributes.h"
#include "APIdefs_Environment.h"
#include "GSHashSet.hpp"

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

// An event the host hands to a registered handler: what happened to which items.
enum class API_HandlerEventKind : Int32 { Created = 1, Modified = 2, Deleted = 3 };

struct API_HandlerEvent {
    API_HandlerEventKind    kind;
    GS::HashSet<API_Guid>   guids;     // the attributes or folders concerned
};

// A handler of the host's events. The host owns it once registered
// (ACAPI_Notification_RegisterEventHandler), calls it on the main thread after each
// operation it concerns and destroys it when unregistered or before the add-on unloads.
class API_IEventHandler {
public:
    virtual ~API_IEventHandler () = default;
    virtual GS::UniString GetName () const = 0;
    virtual void Dispatch (const API_HandlerEvent& event) = 0;
};

// A handler told which items were created, modified or deleted (deletions once the items
// are gone).
class API_IChangeEventHandler : public API_IEventHandler {
public:
    void Dispatch (const API_HandlerEvent& event) override
    {
        switch (event.kind) {
            case API_HandlerEventKind::Created:  OnCreated (event.guids); break;
            case API_HandlerEventKind::Modified: OnModified (event.guids); break;
            case API_HandlerEventKind::Deleted:  OnDeleted (event.guids); break;
        }
    }
    virtual void OnCreated (const GS::HashSet<API_Guid>& guids) = 0;
    virtual void OnModified (const GS::HashSet<API_Guid>& guids) = 0;
    virtual void OnDeleted (const GS::HashSet<API_Guid>& guids) = 0;
};

// Attributes created, modified or deleted.
class API_IAttributeEventHandler : public API_IChangeEventHandler {
public:
    GS::UniString GetName () const override { return "AttributeEventHandler"; }
};

// Attribute folders created, modified (renamed, moved, their content changed) or deleted.
class API_IAttributeFolderEventHandler : public API_IChangeEventHandler {
public:
    GS::UniString GetName () const override { return "AttributeFolderEventHandler"; }
};
