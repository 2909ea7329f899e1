// The host's fast lock refuses misuse with the host's texts instead of hanging.
#include "GSFastLock.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <thread>

namespace {

// Turns the outcome into text, so that a table can compare it. An action that does not throw gives
// "no exception", which matches no expected message and so fails the case.
std::string FailureOf (const std::function<void ()>& action)
{
    try {
        action ();
    } catch (const GS::SynchronizationException& e) {
        return e.GetMessage ();
    }
    return "no exception";
}

TEST (FastLockTest, MisuseThrowsTheSynchronizationException)
{
    struct Case { const char* what; std::function<void (GS::FastLock&)> misuse; std::string message; };
    // The codes are those of an error-checking mutex: EDEADLK when the owner locks again, EPERM
    // when a thread unlocks what it does not hold.
    const Case cases[] = {
        {"taken twice on one thread",
         [] (GS::FastLock& lock) { lock.Acquire (); lock.Acquire (); },
         "Failed to acquire fast lock: failed to lock mutex. (Error code: " + std::to_string (EDEADLK) + ")"},
        {"given back without being held",
         [] (GS::FastLock& lock) { lock.Release (); },
         "Failed to release fast lock: failed to unlock mutex. (Error code: " + std::to_string (EPERM) + ")"},
        {"given back by another thread",
         [] (GS::FastLock& lock) {
             lock.Acquire ();
             std::string inner;
             // An exception leaving a thread's function would end the program, so the other thread
             // turns it into text, which is thrown again here after the join.
             std::thread other ([&] { inner = FailureOf ([&] { lock.Release (); }); });
             other.join ();
             // The refused release must have left the lock with its owner, who can still give it
             // back.
             lock.Release ();
             throw GS::SynchronizationException (inner);
         },
         "Failed to release fast lock: failed to unlock mutex. (Error code: " + std::to_string (EPERM) + ")"},
    };
    for (const Case& c : cases) {
        GS::FastLock lock;
        EXPECT_EQ (FailureOf ([&] { c.misuse (lock); }), c.message) << c.what;
    }
}

TEST (FastLockTest, GuardGivesTheLockBackEvenWhenItsScopeThrows)
{
    GS::FastLock lock;
    try {
        GS::Guard<GS::FastLock> guard (lock);
        // The failed second Acquire must not disturb the first hold, which the guard gives back
        // during unwinding.
        EXPECT_THROW (lock.Acquire (), GS::SynchronizationException);    // re-entry under the guard
        throw 1;
    } catch (int) {
    }
    // Free again: another thread can take it.
    bool taken = false;
    std::thread other ([&] { lock.Acquire (); taken = true; lock.Release (); });
    // The join also makes the other thread's write to taken visible here.
    other.join ();
    EXPECT_TRUE (taken);
}

TEST (FastLockTest, HostExceptionIsNoStandardException)
{
    // Callers tell the two apart by catch order; a host exception must not be caught as
    // a standard one.
    bool asHost = false;
    // With std::exception as a base, the first handler would take it and asHost would stay false.
    try {
        throw GS::SynchronizationException ("x");
    } catch (const std::exception&) {
    } catch (const GSException& e) {
        asHost = std::string (e.GetMessage ()) == "x";
    }
    EXPECT_TRUE (asHost);
}

} // namespace
