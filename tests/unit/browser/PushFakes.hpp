// Host stand-ins for the push tests: attribute search by GUID over the project's real
// attributes, pen tables with an in-effect flag, folders found by GUID, and event handler
// registration that keeps the handlers so a test can fire their events. Every request a
// channel is sent is recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

#include "ACAPinc.h"
#include "CadRequest.hpp"
#include "PipeClient.hpp"
#include "support/HostTablePatch.hpp"

namespace pushtest {

struct Sent {
    std::string             channel;   // bridge name
    vemrox::CadRequestType  type;
    std::string             object;
};

struct Fakes {
    HostFunctionTable real;
    // Pen tables (type 9) the host lists, in its order.
    std::vector<API_Attribute> penTables;
    // GUIDs the search no longer finds (deleted attributes).
    std::unordered_set<API_Guid> gone;
    // Folders found by GUID.
    std::unordered_map<API_Guid, API_AttributeFolder> folders;
    bool searchThrows = false;
    int searchCalls = 0;
    // Handler names the host refuses.
    std::set<std::string> refused;
    int registrations = 0;
    std::map<std::string, std::unique_ptr<API_IEventHandler>> handlers;
    std::map<std::string, API_Guid> ids;
    // Names of the handlers unregistered, with whether the timer still ran then.
    std::vector<std::pair<std::string, bool>> unregistered;
    std::vector<Sent> sent;
};

Fakes& TheFakes ();

// Applies the stand-ins on top of the patch and taps every channel.
void Install (testhost::HostTablePatch& patch);
// Removes the tap.
void Uninstall ();

API_Attribute PenTable (const char* guid, bool inEffect);
// The GUID of the project's attribute of that kind and name; the null GUID when none.
API_Guid GuidOf (API_AttrTypeID type, const std::string& name);
std::string GuidText (const API_Guid& guid);

// Fires an event at the registered handler of that name.
void Fire (const std::string& handler, API_HandlerEventKind kind, const GS::HashSet<API_Guid>& guids);

// The requests sent so far, then forgotten.
std::vector<Sent> TakeSent ();

} // namespace pushtest
