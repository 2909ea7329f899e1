// Element and selection notifications.
#include "api/HostImpl.hpp"

#include <algorithm>
#include <cstring>

#include "api/ElementRecords.hpp"
#include "api/Notifier.hpp"
#include "api/AttributeEvents.hpp"

namespace host {

// Keeps at most one handler per type by dropping the old entry before adding the new one. A null
// handler therefore just unregisters the type. API_ZombieElemID is an entry of its own, meaning
// any type, and is not affected by changes to a specific one.
void Notifier::SetNewElementHandler (API_ElemTypeID type, APIElementEventHandlerProc handler)
{
    newElementHandlers.erase (std::remove_if (newElementHandlers.begin (), newElementHandlers.end (),
                                              [&] (const auto& h) { return h.first == type; }),
                              newElementHandlers.end ());
    if (handler != nullptr)
        newElementHandlers.push_back ({type, handler});
}

bool Notifier::HasNewElementHandler (API_ElemTypeID type) const
{
    for (const auto& h : newElementHandlers)
        if (h.first == type || h.first == API_ZombieElemID)
            return true;
    return false;
}

void Notifier::SetSelectionHandler (APISelectionChangeHandlerProc handler)
{
    selectionHandler = handler;
    // The listener is set again on each call and holds this notifier's address. It may stay in
    // place after the handler is set to null, since SelectionChanged then returns without doing
    // anything.
    Project ().SetSelectionListener ([this] () { SelectionChanged (); });
}

// callDepth and delivering are left alone: they describe calls still on the stack, which will
// restore them as they return.
void Notifier::Reset ()
{
    observer = nullptr;
    newElementHandlers.clear ();
    selectionHandler = nullptr;
    selectionPending = false;
    log.clear ();
}

namespace {

// The element is converted to a full API record just to obtain its header; the rest of the
// notification stays zero.
API_NotifyElementType NotificationOf (API_ElementDBEventID id, const ProjectElement& element)
{
    API_NotifyElementType n;
    std::memset (&n, 0, sizeof (n));
    n.notifID = id;
    API_Element record;
    ToRecord (element, record);
    n.elemHead = record.header;
    return n;
}

} // namespace

void Notifier::FireElementEvents (const ProjectElement& subject, const std::vector<ElementEvent>& events,
                                  const std::function<void ()>& beforeEnd)
{
    // Who gets which event, in the order of the operation.
    std::vector<std::pair<APIElementEventHandlerProc, const ElementEvent*>> routed;
    // Routing is settled before any handler runs, so a handler that registers or removes handlers
    // does not alter the series under way. The routed entries point into events, which must live
    // until the series ends. New elements go to handlers of their type or of any type; other
    // events go to the observer, and only for observed elements.
    for (const ElementEvent& event : events) {
        if (event.id == APINotifyElement_New) {
            for (const auto& h : newElementHandlers)
                if (h.first == event.element.type || h.first == API_ZombieElemID)
                    routed.push_back ({h.second, &event});
        } else if (observer != nullptr && event.element.observed) {
            routed.push_back ({observer, &event});
        }
    }
    // Each procedure is listed once, in the order it was first routed, so one that serves as both
    // observer and new-element handler still gets a single begin and a single end.
    std::vector<APIElementEventHandlerProc> handlers;
    for (const auto& r : routed)
        if (std::find (handlers.begin (), handlers.end (), r.first) == handlers.end ())
            handlers.push_back (r.first);

    // Raises the call depth for the whole series: a selection change made by a handler waits until
    // this object is destroyed at the end of the function, after the end events and
    // LeaveNotification.
    AddOnCall call;
    Project ().EnterNotification ();
    auto send = [&] (APIElementEventHandlerProc handler, API_ElementDBEventID id, const ProjectElement& element) {
        API_NotifyElementType n = NotificationOf (id, element);
        log.push_back ({false, id, element.guid, element.type, APINeig_None});
        handler (&n);
    };
    for (APIElementEventHandlerProc handler : handlers) {
        send (handler, APINotifyElement_BeginEvents, subject);
        for (const auto& r : routed)
            if (r.first == handler)
                send (handler, r.second->id, r.second->element);
    }
    // Runs even if nobody is listening, so the work passed in, such as a deletion, does not depend
    // on handlers being installed.
    if (beforeEnd)
        beforeEnd ();
    for (APIElementEventHandlerProc handler : handlers)
        send (handler, APINotifyElement_EndEvents, subject);
    Project ().LeaveNotification ();
}

void Notifier::SelectionChanged ()
{
    if (selectionHandler == nullptr)
        return;
    selectionPending = true;
    if (callDepth == 0)
        DeliverSelection ();
}

// Only the outermost call delivers. The selection goes first, then the attribute events.
void Notifier::LeaveAddOnCall ()
{
    --callDepth;
    if (callDepth == 0 && selectionPending)
        DeliverSelection ();
    if (callDepth == 0)
        AttributeEvents ().Deliver ();
}

// The handler itself may change the selection: that change is told after it returns,
// a bounded number of times so that two handlers cannot ping-pong for ever.
void Notifier::DeliverSelection ()
{
    if (delivering)
        return;
    delivering = true;
    // A handler that changes the selection every time is called 8 times in a row; the change still
    // pending after that is dropped below.
    for (int round = 0; round < 8 && selectionPending && selectionHandler != nullptr; ++round) {
        // Cleared before the handler is called, so that a change made inside it sets the flag
        // again and starts another round.
        selectionPending = false;
        API_Neig neig;
        const std::vector<API_Guid>& selection = Project ().Selection ();
        // With an empty selection neig keeps its default values; otherwise it describes the last
        // selected element.
        if (!selection.empty ()) {
            const ProjectElement* last = Project ().Find (selection.back ());
            neig.guid = selection.back ();
            neig.neigID = last == nullptr ? APINeig_None : NeigOfType (last->type);
        }
        log.push_back ({true, 0, neig.guid, API_ZombieElemID, neig.neigID});
        // The raised depth makes SelectionChanged only mark the change as pending, so the handler
        // is not entered again from within itself.
        ++callDepth;
        Project ().EnterNotification ();
        selectionHandler (&neig);
        Project ().LeaveNotification ();
        --callDepth;
    }
    selectionPending = false;
    delivering = false;
}

Notifier& Notifications ()
{
    static Notifier notifier;
    return notifier;
}

} // namespace host

namespace HostImpl {

GSErrCode ACAPI_Element_CatchNewElement (const API_ToolBoxItem* elemType, APIElementEventHandlerProc handlerProc)
{
    // No toolbox item means elements of any type, which is why API_ZombieElemID is accepted as the
    // lower bound of the range.
    API_ElemTypeID type = elemType == nullptr ? API_ZombieElemID : elemType->type.typeID;
    if (type < API_ZombieElemID || type > API_LastElemType)
        return APIERR_BADPARS;
    host::Notifications ().SetNewElementHandler (type, handlerProc);
    return NoError;
}

GSErrCode ACAPI_Element_InstallElementObserver (APIElementEventHandlerProc handlerProc)
{
    host::Notifications ().SetElementObserver (handlerProc);
    return NoError;
}

GSErrCode ACAPI_Notification_CatchSelectionChange (APISelectionChangeHandlerProc handlerProc)
{
    host::Notifications ().SetSelectionHandler (handlerProc);
    return NoError;
}

} // namespace HostImpl
