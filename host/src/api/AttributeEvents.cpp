/*
 * Turns changes of the project's attribute catalogue into events and hands them to the add-on's
 * registered handlers. The hub listens to the project; a change is compared before and after,
 * queued, and delivered at once unless an add-on call is running, in which case Deliver has to be
 * called once that call has returned. Delivery works in rounds, so what a handler changes is told
 * in a later round. Handlers are shared between the live list and a running dispatch, which lets
 * them be unregistered in the middle of one.
 */
#include "api/AttributeEvents.hpp"

#include <iostream>

#include "GSException.hpp"
#include "HostVersion.h"
#include "api/Notifier.hpp"
#include "project/Project.hpp"

namespace host {

namespace {

// Handlers that change attributes cause events of their own; two that answer each other
// must not ping-pong for ever.
constexpr int MaxDeliveryRounds = 16;

// Adds at most one event for each kind, in the order created, modified, deleted; empty lists add
// none.
void QueueList (std::vector<DispatchedAttributeEvent>& queue, bool folder, const GuidChanges& changes,
                const Attributes* before, const Attributes* after)
{
    const std::pair<API_HandlerEventKind, const std::vector<API_Guid>*> lists[] = {
        {API_HandlerEventKind::Created, &changes.created},
        {API_HandlerEventKind::Modified, &changes.modified},
        {API_HandlerEventKind::Deleted, &changes.deleted}};
    for (const auto& list : lists) {
        if (list.second->empty ())
            continue;
        DispatchedAttributeEvent event {folder, list.first, *list.second, {}};
        // Deleted ones are known by what they were.
        const Attributes* known = list.first == API_HandlerEventKind::Deleted ? before : after;
        // One label for each GUID even without a catalogue, so labels[i] belongs to guids[i].
        for (const API_Guid& g : event.guids)
            event.labels.push_back (known != nullptr ? AttributeLabel (*known, g) : std::string ());
        queue.push_back (std::move (event));
    }
}

} // namespace

AttributeEventHub::AttributeEventHub ()
{
    // The callback captures this, so it must be taken back before the hub dies.
    Project ().SetAttributeListener ([this] (const Attributes& before, const Attributes& after) { Changed (before, after); });
}

AttributeEventHub::~AttributeEventHub ()
{
    Project ().SetAttributeListener (nullptr);
}

// The handler is moved from only after the type checks, and id is the null GUID on failure.
GSErrCode AttributeEventHub::Register (std::unique_ptr<API_IEventHandler>&& handler, API_Guid& id)
{
    id = APINULLGuid;
    if (handler == nullptr)
        return APIERR_BADPARS;
    bool folder = false;
    // Tested first: a handler with both interfaces counts as a folder handler.
    if (dynamic_cast<API_IAttributeFolderEventHandler*> (handler.get ()) != nullptr)
        folder = true;
    else if (dynamic_cast<API_IAttributeEventHandler*> (handler.get ()) == nullptr)
        return APIERR_BADPARS;
    // The counter goes on after DestroyAll; only Reset starts it again.
    id = GuidFromName ("event handler#" + std::to_string (nextId++));
    handlers.push_back ({id, folder, std::shared_ptr<API_IEventHandler> (std::move (handler))});
    return NoError;
}

GSErrCode AttributeEventHub::Unregister (const API_Guid& id)
{
    for (auto it = handlers.begin (); it != handlers.end (); ++it) {
        if (it->id == id) {
            // A dispatch running now holds its own reference: the handler goes when it returns.
            std::shared_ptr<API_IEventHandler> gone = std::move (it->handler);
            // The entry leaves the list before gone is destroyed, so a handler's destructor no
            // longer finds itself registered.
            handlers.erase (it);
            return NoError;
        }
    }
    return APIERR_BADID;
}

void AttributeEventHub::DestroyAll ()
{
    // One at a time: a destructor that unregisters another handler finds a consistent list.
    while (!handlers.empty ()) {
        std::shared_ptr<API_IEventHandler> gone = std::move (handlers.back ().handler);
        handlers.pop_back ();
    }
    // Cleared last, so that events still queued after the destructors ran are dropped too.
    waiting.clear ();
}

void AttributeEventHub::Reset ()
{
    DestroyAll ();
    log.clear ();
    nextId = 1;
}

void AttributeEventHub::Changed (const Attributes& before, const Attributes& after)
{
    Queue (DiffAttributes (before, after), &before, &after);
}

void AttributeEventHub::Queue (const AttributeChanges& changes, const Attributes* before, const Attributes* after)
{
    QueueList (waiting, false, changes.attributes, before, after);
#if HOST_HAS_ATTRIBUTE_FOLDERS
    QueueList (waiting, true, changes.folders, before, after);
#endif
    if (!waiting.empty () && !Notifications ().InAddOnCall ())
        Deliver ();
}

void AttributeEventHub::Deliver ()
{
    // A nested call returns at once; the outer loop picks up whatever was queued meanwhile.
    if (delivering)
        return;
    delivering = true;
    for (int round = 0; round < MaxDeliveryRounds && !waiting.empty (); ++round) {
        std::vector<DispatchedAttributeEvent> events;
        // The swap leaves waiting empty, so handlers can queue new events without disturbing the
        // list being walked.
        events.swap (waiting);
        for (const DispatchedAttributeEvent& event : events)
            Dispatch (event);
    }
    if (!waiting.empty ()) {
        Report ("", "the handlers kept changing attributes; " + std::to_string (waiting.size ()) + " events were not told");
        waiting.clear ();
    }
    delivering = false;
}

void AttributeEventHub::Dispatch (const DispatchedAttributeEvent& event)
{
    // Logged before the calls, and also when no handler listens.
    log.push_back (event);
    API_HandlerEvent handed {event.kind, {}};
    for (const API_Guid& g : event.guids)
        handed.guids.Add (g);
    // A snapshot: handlers registered now hear from the next event on; those unregistered
    // now are not called again, and live until the call that unregistered them returns.
    const std::vector<Entry> snapshot = handlers;
    for (const Entry& entry : snapshot) {
        if (entry.folder != event.folder)
            continue;
        bool registered = false;
        for (const Entry& e : handlers)
            registered = registered || e.id == entry.id;
        if (!registered)
            continue;
        // Declared outside the try: if GetName itself throws, the name is empty and Report uses
        // its general wording.
        std::string name;
        Notifications ().EnterAddOnCall ();
        Project ().EnterNotification ();
        try {
            name = entry.handler->GetName ().ToUTF8 ();
            entry.handler->Dispatch (handed);
        } catch (const GS::GSException& e) {
            Report (name, e.GetMessage ());
        } catch (const std::exception& e) {
            Report (name, e.what ());
        } catch (...) {
            Report (name, "an unknown exception");
        }
        // Reached after an exception too, as the last catch takes everything; the two scopes are
        // left in reverse order.
        Project ().LeaveNotification ();
        Notifications ().LeaveAddOnCall ();
    }
}

void AttributeEventHub::Report (const std::string& handler, const std::string& what)
{
    std::ostream& out = output != nullptr ? *output : std::cerr;
    if (handler.empty ())
        out << "host: attribute events: " << what << "\n";
    else
        out << "host: the event handler '" << handler << "' failed: " << what << "\n";
    out.flush ();
}

AttributeEventHub& AttributeEvents ()
{
    // Built on the first call, so this hub hears only of changes made after it.
    static AttributeEventHub hub;
    return hub;
}

} // namespace host
