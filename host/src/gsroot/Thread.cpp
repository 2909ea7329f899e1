#include "GSThread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace GS {

Cancelable::~Cancelable () = default;

Thread::Thread (const Ref<Runnable>& runnable, const UniString& name) : runnable (runnable), name (name)
{
}

Thread::~Thread ()
{
    if (started && !joined) {
        // A running thread would go on with code that may be unloaded next.
        std::fprintf (stderr, "host: the thread \"%s\" was destroyed without being joined\n", name.ToCStr ().Get ());
        std::abort ();
    }
}

bool Thread::Start ()
{
    if (started || runnable.IsNull ())
        return false;
    Ref<Runnable> work = runnable;
    const std::string threadName = std::string (name.ToCStr ().Get ()).substr (0, 15);
    try {
        thread = std::thread ([work, threadName] () {
            pthread_setname_np (pthread_self (), threadName.c_str ());
            work->Run ();
        });
    } catch (const std::system_error&) {
        return false;
    }
    started = true;
    return true;
}

void Thread::Join ()
{
    if (!started || joined)
        return;
    if (thread.joinable ())
        thread.join ();
    joined = true;
}

} // namespace GS
