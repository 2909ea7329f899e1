/*
 * Installs the add-on's handler functions with the host, and gives those handlers a way to ask
 * about the event being delivered. The Catch functions pass plain function pointers on, while
 * RegisterEventHandler hands over an object and yields the id that UnRegisterEventHandler needs
 * later. GetNotificationString makes no host call; it looks up an event's name in a fixed table.
 */
#include "generic/Notification.hpp"
#include "utils/Utf8Text.hpp"

namespace vemrox {
namespace Notification {

GSErrCode CatchNewElement (const API_ToolBoxItem* elemType, APIElementEventHandlerProc handlerProc)
{
    return ACAPI_Element_CatchNewElement (elemType, handlerProc);
}

GSErrCode CatchElementChange (APIElementEventHandlerProc handlerProc)
{
    return ACAPI_Element_InstallElementObserver (handlerProc);
}

GSErrCode CatchSelectionChange (APISelectionChangeHandlerProc handlerProc)
{
    return ACAPI_Notification_CatchSelectionChange (handlerProc);
}

GSErrCode CatchProjectEvent (GSFlags eventTypes, APIProjectEventHandlerProc handlerProc)
{
    return ACAPI_ProjectOperation_CatchProjectEvent (eventTypes, handlerProc);
}

GSErrCode CatchViewEvent (GSFlags eventTypes, API_NavigatorMapID mapId, APIViewEventHandlerProc handlerProc)
{
    return ACAPI_Notification_CatchViewEvent (eventTypes, mapId, handlerProc);
}

GSErrCode CatchToolChange (APIToolChangeHandlerProc handlerProc)
{
    return ACAPI_Notification_CatchToolChange (handlerProc);
}

GSErrCode CatchDefaultChange (const API_ToolBoxItem* elemType, APIDefaultsChangeHandlerProc handlerProc)
{
    return ACAPI_Element_CatchChangeDefaults (elemType, handlerProc);
}

GSErrCode GetObservedElements (GS::Array<API_Elem_Head>* ownElems)
{
    return ACAPI_Notification_GetObservedElements (ownElems);
}

// Meant for use inside an element event handler, since the host answers for the event it is
// delivering at that moment.
GSErrCode GetParent (API_Element* element, API_ElementMemo* memo, UInt64 mask, API_UserData* userData)
{
    return ACAPI_Notification_GetParentElement (element, memo, mask, userData);
}

GSErrCode GetTransformationParams (API_ActTranPars* actTranPars)
{
    return ACAPI_Notification_GetTranParams (actTranPars);
}

GSErrCode RegisterEventHandler (std::unique_ptr<API_IEventHandler>& eventHandler, API_Guid& id)
{
    // std::move only permits the transfer; what is really taken depends on the host call.
    GSErrCode err = ACAPI_Notification_RegisterEventHandler (std::move (eventHandler), id);
    // Makes the owner empty in every case, also when the host returned an error. A caller who
    // wants to try again after a failure therefore needs a new handler object.
    eventHandler.reset ();
    return err;
}

GSErrCode UnRegisterEventHandler (const API_Guid& id)
{
    return ACAPI_Notification_UnregisterEventHandler (id);
}

GS::UniString GetNotificationString (API_ElementDBEventID eventID)
{
    // Indexed by event id + 2; ids without a name have an empty entry.
    static const char* const names[] = {
        "APINotifyElement_EndEvents",
        "APINotifyElement_BeginEvents",
        "",
        "APINotifyElement_New",
        "APINotifyElement_Copy",
        "APINotifyElement_Change",
        "APINotifyElement_Edit",
        "APINotifyElement_Delete",
        "", "", "", "", "",
        "APINotifyElement_Undo_Created",
        "APINotifyElement_Undo_Modified",
        "APINotifyElement_Undo_Deleted",
        "APINotifyElement_Redo_Created",
        "APINotifyElement_Redo_Modified",
        "APINotifyElement_Redo_Deleted",
        "APINotifyElement_PropertyValueChange",
        "APINotifyElement_ClassificationChange",
    };
    // Ties the table to the bound 20 used below: adding a name at the end needs both numbers
    // changed. It checks the count only, so a name put in the wrong place still compiles and
    // shifts the ones after it.
    static_assert (sizeof (names) / sizeof (names[0]) == 21, "event ids -2 to 18");
    // Widened before adding, so a very large id cannot overflow, and signed, so an id below the
    // range stays negative. For example, id 1 gives position 3, APINotifyElement_New, and id -2
    // gives position 0.
    const Int64 position = static_cast<Int64> (eventID) + 2;
    // Id -3 gives -1 and id 19 gives 21; both fall outside the 21 entries and must not reach the
    // array.
    if (position < 0 || position > 20)
        return GS::UniString ();
    return FromUTF8 (names[position]);
}

} // namespace Notification
} // namespace vemrox
