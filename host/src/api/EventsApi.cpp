// Project, view, tool and default-settings events and the attribute event handlers.
// The session performs none of these operations, so nothing would ever be notified.
#include "api/HostImpl.hpp"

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

// The handler is refused and left to its owner, who destroys it: a handler kept by
// the host would outlive the add-on's code when the bundle is unloaded.
GSErrCode ACAPI_Notification_RegisterEventHandler (std::unique_ptr<API_IEventHandler>&&, API_Guid& id)
{
    id = APINULLGuid;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Notification_UnregisterEventHandler (const API_Guid&)
{
    return APIERR_BADID;
}

} // namespace HostImpl
