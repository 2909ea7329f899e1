// The host's fast lock on an error-checking POSIX mutex.
#include "GSFastLock.hpp"

#include <cstdio>

namespace GS {

namespace {

// The format must hold one %d for the code; a text over 159 characters is cut.
std::string Failure (const char* format, int code)
{
    char text[160];
    std::snprintf (text, sizeof text, format, code);
    return text;
}

} // namespace

FastLock::FastLock ()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init (&attributes);
    // With error checking, a second lock by the owning thread and an unlock by a thread that does
    // not own the mutex return a code, which Acquire and Release throw; a default mutex could hang
    // instead.
    pthread_mutexattr_settype (&attributes, PTHREAD_MUTEX_ERRORCHECK);
    pthread_mutex_init (&mutex, &attributes);
    pthread_mutexattr_destroy (&attributes);
}

FastLock::~FastLock ()
{
    pthread_mutex_destroy (&mutex);
}

void FastLock::Acquire ()
{
    const int code = pthread_mutex_lock (&mutex);
    if (code != 0)
        throw SynchronizationException (Failure ("Failed to acquire fast lock: failed to lock mutex. (Error code: %d)", code));
}

void FastLock::Release ()
{
    const int code = pthread_mutex_unlock (&mutex);
    if (code != 0)
        throw SynchronizationException (Failure ("Failed to release fast lock: failed to unlock mutex. (Error code: %d)", code));
}

} // namespace GS
