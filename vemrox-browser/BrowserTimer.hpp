// Notices a change of the pen table in effect, which the host tells no handler about.
// A thread paces the polls; each poll runs on the main thread, handed over through the
// host's message loop, at most one waiting at a time.
#pragma once

#include <atomic>
#include <memory>

#include "ACAPinc.h"
#include "GSFastLock.hpp"
#include "GSThread.hpp"
#include "MessageLoopExecutor.hpp"

namespace vemrox {

class BrowserTimer : public GS::Runnable, public GS::Cancelable, public std::enable_shared_from_this<BrowserTimer> {
public:
    // Remembers the pen table in effect and keeps the add-on loaded while it lives.
    BrowserTimer (UInt32 intervalMs, GS::MessageLoopExecutor& executor);
    ~BrowserTimer () override;
    BrowserTimer (const BrowserTimer&) = delete;
    BrowserTimer& operator= (const BrowserTimer&) = delete;

    // The pacing thread: hands a poll over unless one waits, then waits the interval
    // (woken at once by Cancel), until cancelled.
    void Run () override;
    bool IsCanceled () const override;
    void Cancel () override;

    // On the main thread: nothing once cancelled or while no page is connected; a pen
    // table other than the last one is reported and queued for the pages.
    void Poll ();
    bool IsPollPending () const { return pollPending.load (); }

    // The first pen table, in the host's order, that is in effect; the null GUID if none is.
    static API_Guid GetCurrentPenTableGuid ();

private:
    double interval;
    API_Guid lastPenTable;
    bool canceled = false;
    mutable GS::FastLock lock;
    std::atomic<bool> pollPending {false};
    GS::MessageLoopExecutor& executor;
};

class TimerThread {
public:
    TimerThread () = default;
    ~TimerThread ();
    TimerThread (const TimerThread&) = delete;
    TimerThread& operator= (const TimerThread&) = delete;

    // Starts the "browserTimer" thread unless one runs.
    void Start ();
    // Cancels the timer, waits for the thread to end and drops a poll still waiting.
    void Stop ();
    bool IsRunning () const { return thread != nullptr; }
    // The running timer, or null.
    BrowserTimer* GetTimer () const { return timer.Get (); }

    static constexpr UInt32 IntervalMs = 500;

private:
    std::unique_ptr<GS::MessageLoopExecutor> executor;
    GS::Ref<BrowserTimer> timer;
    std::unique_ptr<GS::Thread> thread;
};

} // namespace vemrox
