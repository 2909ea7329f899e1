// Named, joinable host threads and the interface of work that can be cancelled.
#pragma once

#include <memory>
#include <thread>

#include "GSRef.hpp"
#include "GSRoot.hpp"
#include "MessageLoopExecutor.hpp"

namespace GS {

class Cancelable {
public:
    virtual ~Cancelable ();
    virtual bool IsCanceled () const = 0;
    virtual void Cancel () = 0;
};

// A thread that runs one runnable, which it shares with its owner. The name is what the
// system's thread list shows (cut to 15 bytes there). A thread that was started must be
// joined before it is destroyed: the host stops with a message otherwise.
class Thread {
public:
    Thread (const Ref<Runnable>& runnable, const UniString& name);
    ~Thread ();
    Thread (const Thread&) = delete;
    Thread& operator= (const Thread&) = delete;

    // False when it was started already or the system refused a thread.
    bool Start ();
    // Waits until the runnable has returned; nothing when not started or joined already.
    void Join ();
    bool IsStarted () const { return started; }
    bool IsJoined () const { return joined; }
    const UniString& GetName () const { return name; }

private:
    Ref<Runnable> runnable;
    UniString name;
    std::thread thread;
    bool started = false;
    bool joined = false;
};

} // namespace GS
