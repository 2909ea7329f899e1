// Project, view, tool and default-settings events (the session performs none of these
// operations, so nothing would ever be notified) and the attribute event handlers.
#include "api/HostImpl.hpp"
#include "api/AttributeEvents.hpp"

namespace HostImpl {

GSErrCode ACAPI_ProjectOperation_CatchProjectEvent (GSFlags, APIProjectEventHandlerProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Notification_CatchViewEvent (GSFlags, API_NavigatorMapID, APIViewEventHandlerProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Notification_CatchToolChange (APIToolChangeHandlerProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_CatchChangeDefaults (const API_ToolBoxItem*, APIDefaultsChangeHandlerProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Notification_GetObservedElements (GS::Array<API_Elem_Head>*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Notification_GetParentElement (API_Element*, API_ElementMemo*, UInt64, API_UserData*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Notification_GetTranParams (API_ActTranPars*)
{
    return APIERR_NOTSUPPORTED;
}

// Attribute and folder handlers are taken over; they are destroyed when unregistered or
// before the bundle is unloaded.
GSErrCode ACAPI_Notification_RegisterEventHandler (std::unique_ptr<API_IEventHandler>&& handler, API_Guid& id)
{
    return host::AttributeEvents ().Register (std::move (handler), id);
}

GSErrCode ACAPI_Notification_UnregisterEventHandler (const API_Guid& id)
{
    return host::AttributeEvents ().Unregister (id);
}

} // namespace HostImpl
