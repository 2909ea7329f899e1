/*
 * Looks for a new pen table in effect twice a second and passes it on to AttributeEventObserver.
 * The pacing thread only posts PollTasks; Poll does the comparing, so lastPenTable is touched by
 * one thread at a time and needs no lock. The cancel flag is read by both threads and is guarded
 * by one.
 */
#include "BrowserTimer.hpp"

#include "AttributeEventObserver.hpp"
#include "BrowserObservers.hpp"
#include "GSTime.hpp"
#include "PushReports.hpp"
#include "ResourceIds.hpp"
#include "attributes/AttributeReads.hpp"

namespace vemrox {

namespace {

// One poll handed to the main thread; it shares the timer with the pacing thread.
class PollTask : public GS::Runnable {
public:
    explicit PollTask (std::shared_ptr<BrowserTimer> timer) : timer (std::move (timer)) {}
    void Run () override { timer->Poll (); }

private:
    std::shared_ptr<BrowserTimer> timer;
};

} // namespace

// Milliseconds become seconds for the wait: 500 / 1000.0 gives 0.5, where an integer division
// would give 0.
BrowserTimer::BrowserTimer (UInt32 intervalMs, GS::MessageLoopExecutor& executor)
    : interval (intervalMs / 1000.0), lastPenTable (GetCurrentPenTableGuid ()), executor (executor)
{
    ACAPI_KeepInMemory (true);
}

BrowserTimer::~BrowserTimer ()
{
    ACAPI_KeepInMemory (false);
}

void BrowserTimer::Run ()
{
    while (!IsCanceled ()) {
        // exchange returns the old value, so a round that finds a poll still waiting posts
        // nothing: a main thread busy for 3 s finds one poll, not six.
        if (!pollPending.exchange (true))
            executor.Execute (GS::RunnableTask (new PollTask (shared_from_this ())));
        GS::clockManager.Wait (interval, [this] { return IsCanceled (); });
    }
}

bool BrowserTimer::IsCanceled () const
{
    GS::Guard<GS::FastLock> guard (lock);
    return canceled;
}

void BrowserTimer::Cancel ()
{
    GS::Guard<GS::FastLock> guard (lock);
    canceled = true;
}

void BrowserTimer::Poll ()
{
    // Cleared before the early returns and the work; left set on any path out, it would keep Run
    // from ever posting again.
    pollPending.store (false);
    if (IsCanceled () || BrowserObservers::GetPipeLines ().empty ())
        return;
    try {
        const API_Guid current = GetCurrentPenTableGuid ();
        if (current == lastPenTable)
            return;
        PushReports::Write (PushPenChangeItem);
        // Stored before PenChange, so a change whose handling throws is not tried again at the
        // next poll.
        lastPenTable = current;
        AttributeEventObserver::PenChange (current);
    } catch (...) {
        PushReports::WriteCurrentException ();
    }
}

API_Guid BrowserTimer::GetCurrentPenTableGuid ()
{
    GS::Array<API_Attribute> tables;
    // A failed read gives the same null GUID as no table in effect, and Poll compares it like any
    // other value.
    if (Attribute::GetAttributes (API_PenTableID, tables) != NoError)
        return APINULLGuid;
    for (const API_Attribute& table : tables)
        if (table.penTable.inEffect)
            return table.header.guid;
    return APINULLGuid;
}

TimerThread::~TimerThread ()
{
    // Normally stopped at unload already; a running thread must not outlive the add-on.
    Stop ();
}

void TimerThread::Start ()
{
    if (thread != nullptr)
        return;
    executor = std::make_unique<GS::MessageLoopExecutor> ();
    timer = GS::Ref<BrowserTimer> (new BrowserTimer (IntervalMs, *executor));
    thread = std::make_unique<GS::Thread> (GS::Ref<GS::Runnable> (timer), GS::UniString ("browserTimer"));
    // A failed start clears all three members, so IsRunning stays false and a later Start begins
    // anew.
    if (!thread->Start ()) {
        thread.reset ();
        executor.reset ();
        timer.Clear ();
    }
}

void TimerThread::Stop ()
{
    if (thread == nullptr)
        return;
    PushReports::Write (PushStoppingTimerItem);
    // Run loops until cancelled, so Join would not return without this; the executor may go only
    // after Join because Run uses it by reference.
    timer->Cancel ();
    thread->Join ();
    // A poll still waiting goes unrun with the executor; the timer goes with the last
    // reference.
    executor.reset ();
    thread.reset ();
    timer.Clear ();
}

} // namespace vemrox
