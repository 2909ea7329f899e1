// The host's fast lock: a non-recursive mutex that checks its use. Taking it twice on
// one thread, or giving back a lock the thread does not hold, throws
// GS::SynchronizationException instead of hanging or corrupting it.
#pragma once

#include "GSException.hpp"

#include <pthread.h>

namespace GS {

class FastLock {
public:
    FastLock ();
    ~FastLock ();
    FastLock (const FastLock&) = delete;
    FastLock& operator= (const FastLock&) = delete;

    void Acquire ();    // throws SynchronizationException
    void Release ();    // throws SynchronizationException
private:
    pthread_mutex_t mutex;
};

// Holds a lock for one scope.
template <typename Lock>
class Guard {
public:
    explicit Guard (Lock& lock) : lock (lock) { lock.Acquire (); }
    ~Guard ()
    {
        // The owning thread's release cannot fail; a destructor must not throw.
        try { lock.Release (); } catch (const GSException&) {}
    }
    Guard (const Guard&) = delete;
    Guard& operator= (const Guard&) = delete;
private:
    Lock& lock;
};

} // namespace GS
