// Element and selection notifications.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_Element_CatchNewElement (const API_ToolBoxItem*, APIElementEventHandlerProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Element_InstallElementObserver (APIElementEventHandlerProc)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Notification_CatchSelectionChange (APISelectionChangeHandlerProc)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
