/*
 * Gathers GUID events into runs of one kind and sends them later from a message-loop task. Queue
 * extends the last run while the kind stays the same and otherwise starts a new one; Flush takes
 * the runs out and hands them to AttributeEventObserver in order. One State object is shared by
 * these calls without a lock, so they belong on one thread.
 */
#include "PushQueue.hpp"

#include <memory>
#include <unordered_set>

#include "AttributeEventObserver.hpp"
#include "BrowserObservers.hpp"
#include "MessageLoopExecutor.hpp"
#include "PushReports.hpp"

namespace vemrox {

namespace {

struct Run {
    PushQueue::Kind kind;
    std::vector<API_Guid> guids;    // first-seen order
    std::unordered_set<API_Guid> seen;

    bool Add (const API_Guid& guid)
    {
        if (!seen.insert (guid).second)
            return false;
        guids.push_back (guid);
        return true;
    }
};

struct State {
    std::vector<Run> runs;
    // Equals the sum of the GUID counts of the runs, so whatever adds or removes a GUID has to
    // adjust it too.
    size_t waiting = 0;
    // While this is set the runs stay empty and new events are not recorded, until Flush or Drop
    // clears it.
    bool overflow = false;
    bool flushPending = false;
    std::unique_ptr<GS::MessageLoopExecutor> executor;
};

State& TheState ()
{
    static State state;
    return state;
}

class FlushTask : public GS::Runnable {
public:
    void Run () override { PushQueue::Flush (); }
};

bool IsAttributeRun (PushQueue::Kind kind)
{
    return kind == PushQueue::Kind::Created || kind == PushQueue::Kind::Modified;
}

CadRequestType RequestType (PushQueue::Kind kind)
{
    switch (kind) {
        case PushQueue::Kind::Created: return CadRequestType::NewAttributes;
        case PushQueue::Kind::Deleted: return CadRequestType::DeleteAttributes;
        // Stands for Modified; Flush sends Folders runs another way before it asks for a request
        // type.
        default:                       return CadRequestType::ModifyAttributes;
    }
}

// A GUID deleted now is gone from what earlier runs would read; runs left empty go, and
// runs of a kind that meet again merge.
void DropDeleted (State& state, const std::vector<API_Guid>& deleted)
{
    for (Run& run : state.runs) {
        if (!IsAttributeRun (run.kind))
            continue;
        for (const API_Guid& guid : deleted) {
            // The set answers first, so the list is searched just when the GUID is in it; both
            // must lose it together.
            if (run.seen.erase (guid) == 0)
                continue;
            for (auto it = run.guids.begin (); it != run.guids.end (); ++it)
                if (*it == guid) {
                    run.guids.erase (it);
                    // Erasing invalidates the iterator, and a GUID stands once in a run, so the
                    // search has to end here.
                    break;
                }
            --state.waiting;
        }
    }
    std::vector<Run> kept;
    for (Run& run : state.runs) {
        if (run.guids.empty ())
            continue;
        // With Modified {A}, Created {B}, Modified {A, C}, deleting B empties the middle run; the
        // outer two become Modified {A, C}, and the count goes from 4 to 3 for B and to 2 for the
        // second A.
        if (!kept.empty () && kept.back ().kind == run.kind) {
            for (const API_Guid& guid : run.guids)
                if (!kept.back ().Add (guid))
                    --state.waiting;
            continue;
        }
        kept.push_back (std::move (run));
    }
    state.runs = std::move (kept);
}

void AskForFlush (State& state)
{
    if (state.flushPending)
        return;
    if (state.executor == nullptr)
        state.executor = std::make_unique<GS::MessageLoopExecutor> ();
    // Raised before the task is handed over, so that the reset in Flush comes after it whenever
    // the task runs.
    state.flushPending = true;
    state.executor->Execute (GS::RunnableTask (new FlushTask));
}

} // namespace

void PushQueue::Queue (Kind kind, const GS::HashSet<API_Guid>& guids)
{
    std::vector<API_Guid> ordered;
    for (const API_Guid& guid : guids)
        ordered.push_back (guid);
    Queue (kind, ordered);
}

void PushQueue::Queue (Kind kind, const std::vector<API_Guid>& guids)
{
    if (guids.empty () || BrowserObservers::GetPipeLines ().empty ())
        return;
    State& state = TheState ();
    AskForFlush (state);
    if (state.overflow)
        return;
    // Must come before the last run is looked at, since it can remove or merge runs. The deletion
    // itself is still queued below.
    if (kind == Kind::Deleted)
        DropDeleted (state, guids);
    if (state.runs.empty () || state.runs.back ().kind != kind)
        state.runs.push_back (Run {kind, {}, {}});
    Run& run = state.runs.back ();
    for (const API_Guid& guid : guids)
        if (run.Add (guid))
            ++state.waiting;
    // Exactly 4096 waiting GUIDs are still sent one by one; the 4097th discards them all in favour
    // of the update-all.
    if (state.waiting > MaxWaitingGuids) {
        state.overflow = true;
        state.runs.clear ();
        state.waiting = 0;
    }
}

void PushQueue::Flush ()
{
    State& state = TheState ();
    state.flushPending = false;
    // Taken out and reset before anything is sent, so events queued during a push land in fresh
    // runs and ask for their own flush.
    const std::vector<Run> runs = std::move (state.runs);
    const bool overflow = state.overflow;
    state.runs.clear ();
    state.waiting = 0;
    state.overflow = false;
    if (runs.empty () && !overflow)
        return;
    try {
        if (overflow) {
            AttributeEventObserver::SendUpdateAllOfTheirKinds ();
            return;
        }
        GS::HashSet<API_AttrTypeID> regenerate;
        bool modified = false;
        for (const Run& run : runs) {
            if (run.kind == Kind::Folders) {
                AttributeEventObserver::SendFoldersToBrowser (run.guids);
                continue;
            }
            for (API_AttrTypeID type : AttributeEventObserver::SendRecords (run.guids, RequestType (run.kind)))
                regenerate.Add (type);
            modified = modified || run.kind == Kind::Modified;
        }
        // A single Modified run is enough to send the types gathered from all attribute runs; with
        // just Created or Deleted runs the set goes unused.
        if (modified)
            AttributeEventObserver::SendUpdateAll (regenerate);
    } catch (...) {
        PushReports::WriteCurrentException ();
    }
}

void PushQueue::Drop ()
{
    State& state = TheState ();
    state.executor.reset ();
    state.runs.clear ();
    state.waiting = 0;
    state.overflow = false;
    state.flushPending = false;
}

size_t PushQueue::WaitingGuids ()
{
    return TheState ().waiting;
}

bool PushQueue::IsFlushPending ()
{
    return TheState ().flushPending;
}

} // namespace vemrox
