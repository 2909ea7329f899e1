// The add-on's attribute and attribute-folder event handlers: who owns them, and when
// they are called.
//
// The host owns a registered handler and destroys it when it is unregistered or before
// the add-on's bundle is unloaded. After every change of the attribute catalogue (a
// session step, an add-on's own change, undo and redo) the handlers hear, in the order
// they were registered, which GUIDs were created, modified and deleted: attributes first,
// then folders. Like the selection handler, they are called once the add-on call during
// which the change happened has returned, or at once when none runs.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ACAPinc.h"
#include "project/AttributeDiff.hpp"

namespace host {

// One event as the host dispatched it (kept for tests and the session's print).
struct DispatchedAttributeEvent {
    bool folder = false;
    API_HandlerEventKind kind = API_HandlerEventKind::Modified;
    std::vector<API_Guid> guids;        // sorted by text
    std::vector<std::string> labels;    // what each was, as AttributeLabel tells (may be empty)
};

class AttributeEventHub {
public:
    AttributeEventHub ();
    ~AttributeEventHub ();
    AttributeEventHub (const AttributeEventHub&) = delete;
    AttributeEventHub& operator= (const AttributeEventHub&) = delete;

    // Takes attribute and folder handlers (a fresh id); others stay with the caller (APIERR_BADPARS).
    GSErrCode Register (std::unique_ptr<API_IEventHandler>&& handler, API_Guid& id);
    GSErrCode Unregister (const API_Guid& id);
    size_t HandlerCount () const { return handlers.size (); }
    // Destroys every handler (the bundle is about to go) and drops the waiting events.
    void DestroyAll ();

    // The catalogue changed: the events are queued and told as soon as no add-on call runs.
    void Changed (const Attributes& before, const Attributes& after);
    void Queue (const AttributeChanges& changes, const Attributes* before = nullptr, const Attributes* after = nullptr);
    // Tells the waiting events (the add-on call returned).
    void Deliver ();

    // Where a handler's exception is reported.
    void SetOutput (std::ostream* stream) { output = stream; }

    const std::vector<DispatchedAttributeEvent>& Log () const { return log; }
    // Forgets the handlers (destroying them), the queue and the log.
    void Reset ();

private:
    struct Entry {
        API_Guid id;
        bool folder;
        std::shared_ptr<API_IEventHandler> handler;
    };

    void Dispatch (const DispatchedAttributeEvent& event);
    void Report (const std::string& handler, const std::string& what);

    std::vector<Entry> handlers;            // in registration order
    std::vector<DispatchedAttributeEvent> waiting;
    std::vector<DispatchedAttributeEvent> log;
    std::ostream* output = nullptr;
    UInt64 nextId = 1;
    bool delivering = false;
};

AttributeEventHub& AttributeEvents ();

} // namespace host
