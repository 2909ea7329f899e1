// Attribute, folder and pen-table events waiting for the next idle moment. A burst of
// events becomes one push per run of events of a kind (in the order first seen, each GUID
// once), then one update-all for what the runs changed, instead of two pushes an event.
#pragma once

#include <cstddef>
#include <vector>

#include "ACAPinc.h"
#include "GSHashSet.hpp"

namespace vemrox {

class PushQueue {
public:
    enum class Kind { Created, Modified, Deleted, Folders };

    // Past this many waiting GUIDs the events are no longer kept: every page gets one
    // update-all of the kinds it asked for instead.
    static constexpr size_t MaxWaitingGuids = 4096;

    // Queues the event and asks the host's message loop for a flush (one at a time).
    // Nothing is queued while no page is connected.
    static void Queue (Kind kind, const GS::HashSet<API_Guid>& guids);
    static void Queue (Kind kind, const std::vector<API_Guid>& guids);
    // Pushes what is waiting, now; what a push throws is reported and ends this flush.
    static void Flush ();
    // At unload: the waiting events and the flush asked for go unrun.
    static void Drop ();

    static size_t WaitingGuids ();
    static bool IsFlushPending ();
};

} // namespace vemrox
