// The host's notifications: new and changed elements, selection changes, project, view,
// tool and default-settings events, and attribute event handlers.
#pragma once

#include <memory>
#include "ACAPinc.h"

namespace vemrox {
namespace Notification {

// The handler is called for elements newly created with that toolbox type.
GSErrCode CatchNewElement (const API_ToolBoxItem* elemType, APIElementEventHandlerProc handlerProc);
// The handler is called for the events of the elements the add-on observes.
GSErrCode CatchElementChange (APIElementEventHandlerProc handlerProc);
GSErrCode CatchSelectionChange (APISelectionChangeHandlerProc handlerProc);
GSErrCode CatchProjectEvent (GSFlags eventTypes, APIProjectEventHandlerProc handlerProc);
GSErrCode CatchViewEvent (GSFlags eventTypes, API_NavigatorMapID mapId, APIViewEventHandlerProc handlerProc);
GSErrCode CatchToolChange (APIToolChangeHandlerProc handlerProc);
GSErrCode CatchDefaultChange (const API_ToolBoxItem* elemType, APIDefaultsChangeHandlerProc handlerProc);

GSErrCode GetObservedElements (GS::Array<API_Elem_Head>* ownElems);
GSErrCode GetParent (API_Element* element, API_ElementMemo* memo, UInt64 mask, API_UserData* userData);
GSErrCode GetTransformationParams (API_ActTranPars* actTranPars);

// The host takes the handler over and names it by `id`; the owner is empty afterwards.
GSErrCode RegisterEventHandler (std::unique_ptr<API_IEventHandler>& eventHandler, API_Guid& id);
GSErrCode UnRegisterEventHandler (const API_Guid& id);

// The name of a host element event ("APINotifyElement_New" ...); empty for an unnamed id.
GS::UniString GetNotificationString (API_ElementDBEventID eventID);

} // namespace Notification
} // namespace vemrox
