#include "GSThread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <exception>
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
    // The system keeps 15 bytes of a name: cut before a character that would not fit whole.
    std::string threadName = name.ToUTF8 ();
    if (threadName.size () > 15) {
        size_t n = 15;
        while (n > 0 && (static_cast<unsigned char> (threadName[n]) & 0xC0) == 0x80)
            --n;
        threadName.resize (n);
    }
    try {
        thread = std::thread ([work, threadName] () {
            pthread_setname_np (pthread_self (), threadName.c_str ());
            // An exception must not end the whole host from a thread nobody watches.
            try {
                work->Run ();
            } catch (const std::exception& e) {
                std::fprintf (stderr, "host: the thread \"%s\" ended on an exception: %s\n", threadName.c_str (), e.what ());
            } catch (...) {
                std::fprintf (stderr, "host: the thread \"%s\" ended on an exception\n", threadName.c_str ());
            }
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
