/*
 * Passes tasks from any thread to the one that calls RunPending. Execute puts a counted reference
 * to the task into a single queue shared by all executors and then calls the wake-up function, if
 * one is set; RunPending takes tasks from the front and runs them in order. One mutex guards the
 * queue and is not held while a task runs or the wake-up is called. Destroying an executor removes
 * its waiting tasks.
 */
#include "MessageLoopExecutor.hpp"
#include "ExecutorWake.hpp"

#include <deque>
#include <mutex>
#include <utility>

namespace GS {

Runnable::~Runnable () = default;

RunnableTask::RunnableTask (Runnable* runnable)
{
    if (runnable != nullptr)
        shared = new Shared {{1}, runnable};
}

RunnableTask::RunnableTask (const RunnableTask& other) : shared (other.shared)
{
    if (shared != nullptr)
        shared->count.fetch_add (1, std::memory_order_relaxed);
}

RunnableTask::RunnableTask (RunnableTask&& other) noexcept : shared (other.shared)
{
    other.shared = nullptr;
}

// The parameter is already a copy or a moved task, so swapping is enough; its destructor releases
// the old runnable, and self-assignment does no harm.
RunnableTask& RunnableTask::operator= (RunnableTask other) noexcept
{
    std::swap (shared, other.shared);
    return *this;
}

RunnableTask::~RunnableTask ()
{
    Release ();
}

void RunnableTask::Release ()
{
    // fetch_sub returns the count before the step, so 1 means this was the last reference. The
    // acquire-release order makes other threads' work on the runnable visible before it is
    // deleted.
    if (shared != nullptr && shared->count.fetch_sub (1, std::memory_order_acq_rel) == 1) {
        delete shared->runnable;
        delete shared;
    }
    shared = nullptr;
}

namespace {

struct Entry {
    const MessageLoopExecutor* owner;
    RunnableTask task;
};

// Never destroyed: executors in bundles may go away after the host's statics.
struct Queue {
    std::mutex mutex;
    std::deque<Entry> entries;
};

std::atomic<void (*) ()> wakeUpMainLoop {nullptr};

Queue& TheQueue ()
{
    static Queue* queue = new Queue;
    return *queue;
}

} // namespace

MessageLoopExecutor::~MessageLoopExecutor ()
{
    std::deque<Entry> dropped;
    {
        Queue& queue = TheQueue ();
        std::lock_guard<std::mutex> lock (queue.mutex);
        for (auto it = queue.entries.begin (); it != queue.entries.end ();) {
            if (it->owner == this) {
                dropped.push_back (std::move (*it));
                it = queue.entries.erase (it);
            } else {
                ++it;
            }
        }
    }
    // The tasks are deleted outside the lock: their destructors may queue again.
}

void MessageLoopExecutor::Execute (const RunnableTask& task)
{
    if (task.IsNull ())
        return;
    {
        Queue& queue = TheQueue ();
        std::lock_guard<std::mutex> lock (queue.mutex);
        queue.entries.push_back ({this, task});
    }
    if (void (*wakeUp) () = wakeUpMainLoop.load ())
        wakeUp ();
}

void SetMessageLoopWakeUp (void (*wakeUp) ())
{
    wakeUpMainLoop.store (wakeUp);
}

std::size_t MessageLoopExecutor::RunPending ()
{
    Queue& queue = TheQueue ();
    std::size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock (queue.mutex);
        // Only tasks waiting now are run. One that queues itself again waits for the next call, so
        // the loop ends.
        waiting = queue.entries.size ();
    }
    std::size_t ran = 0;
    for (; ran < waiting; ++ran) {
        RunnableTask task;
        {
            std::lock_guard<std::mutex> lock (queue.mutex);
            // The queue may have shrunk since it was counted, for instance when a task destroyed
            // an executor.
            if (queue.entries.empty ())
                break;
            task = std::move (queue.entries.front ().task);
            queue.entries.pop_front ();
        }
        task->Run ();
    }
    return ran;
}

std::size_t MessageLoopExecutor::PendingCount ()
{
    Queue& queue = TheQueue ();
    std::lock_guard<std::mutex> lock (queue.mutex);
    return queue.entries.size ();
}

} // namespace GS
