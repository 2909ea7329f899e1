// The add-on's element and selection notifications: who gets them, and when.
//
// Element events come only from the user's operations (the session player): a series
// of begin (-1), one event per observed element (and new-element events for caught
// tool types), end (-2). The selection handler runs once the add-on call during which
// the selection changed has returned to the host; a change made while no add-on call
// runs is told at once.
#pragma once

#include <functional>
#include <vector>

#include "ACAPinc.h"
#include "project/Project.hpp"

namespace host {

struct ElementEvent {
    API_ElementDBEventID id;
    ProjectElement element;     // as it is after the operation (before it, when deleted)
};

// One notification as the add-on received it (kept for tests and the session's report).
struct DeliveredNotification {
    bool selection = false;
    API_ElementDBEventID id = 0;
    API_Guid guid = APINULLGuid;
    API_ElemTypeID type = API_ZombieElemID;
    API_NeigID neig = APINeig_None;
};

class Notifier {
public:
    void SetElementObserver (APIElementEventHandlerProc handler) { observer = handler; }
    void SetNewElementHandler (API_ElemTypeID type, APIElementEventHandlerProc handler);
    void SetSelectionHandler (APISelectionChangeHandlerProc handler);
    bool HasNewElementHandler (API_ElemTypeID type) const;
    // Forgets the handlers, the queue and the log.
    void Reset ();

    // A series for one user operation on subject: the events that nobody listens to are
    // dropped; a series with no event left is not sent. beforeEnd runs after the events and
    // before the end event (a deletion: the handler still sees the elements at their events).
    void FireElementEvents (const ProjectElement& subject, const std::vector<ElementEvent>& events,
                            const std::function<void ()>& beforeEnd = nullptr);

    // The selection changed: told now, or when the running add-on call returns.
    void SelectionChanged ();
    void EnterAddOnCall () { ++callDepth; }
    void LeaveAddOnCall ();
    bool InAddOnCall () const { return callDepth > 0; }

    const std::vector<DeliveredNotification>& Log () const { return log; }
    void ClearLog () { log.clear (); }

private:
    void DeliverSelection ();

    APIElementEventHandlerProc observer = nullptr;
    std::vector<std::pair<API_ElemTypeID, APIElementEventHandlerProc>> newElementHandlers;
    APISelectionChangeHandlerProc selectionHandler = nullptr;
    int callDepth = 0;
    bool selectionPending = false;
    bool delivering = false;
    std::vector<DeliveredNotification> log;
};

Notifier& Notifications ();

// An add-on call of the host (a menu command, a dialog or palette message, a page
// request): notifications the call causes wait until it returns.
class AddOnCall {
public:
    AddOnCall () { Notifications ().EnterAddOnCall (); }
    ~AddOnCall () { Notifications ().LeaveAddOnCall (); }
    AddOnCall (const AddOnCall&) = delete;
    AddOnCall& operator= (const AddOnCall&) = delete;
};

} // namespace host
