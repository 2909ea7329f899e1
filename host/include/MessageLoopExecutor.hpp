// Work handed to the host's message loop: tasks run on the main thread when the host is idle.
#pragma once

#include <atomic>
#include <cstddef>

namespace GS {

class Runnable {
public:
    virtual ~Runnable ();
    virtual void Run () = 0;
};

// A shared reference to a runnable; the last reference deletes it. The count is atomic,
// so references may be copied and dropped on any thread.
class RunnableTask {
public:
    RunnableTask () = default;
    explicit RunnableTask (Runnable* runnable);
    RunnableTask (const RunnableTask& other);
    RunnableTask (RunnableTask&& other) noexcept;
    RunnableTask& operator= (RunnableTask other) noexcept;
    ~RunnableTask ();

    bool IsNull () const { return shared == nullptr; }
    Runnable* operator-> () const { return shared->runnable; }
    Runnable& operator* () const { return *shared->runnable; }
    long UseCount () const { return shared == nullptr ? 0 : shared->count.load (); }

private:
    struct Shared {
        std::atomic<long> count;
        Runnable* runnable;
    };
    void Release ();

    Shared* shared = nullptr;
};

// Queues tasks for the host's message loop. The queue is the host's, one for all executors,
// and runs its tasks in the order they came. An executor that goes away takes its tasks that
// have not run yet with it: nothing of an unloaded bundle runs.
class MessageLoopExecutor {
public:
    MessageLoopExecutor () = default;
    virtual ~MessageLoopExecutor ();
    MessageLoopExecutor (const MessageLoopExecutor&) = delete;
    MessageLoopExecutor& operator= (const MessageLoopExecutor&) = delete;

    void Execute (const RunnableTask& task);

    // The host's side: runs the tasks queued so far (not those they queue themselves);
    // returns how many ran.
    static std::size_t RunPending ();
    static std::size_t PendingCount ();
};

} // namespace GS
