// Named host threads as the system lists them, the stop of a thread nobody joined, and
// tasks queued from a thread that run on the main thread once the main loop runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <dirent.h>

#include "GSThread.hpp"
#include "GSTime.hpp"
#include "MessageLoopExecutor.hpp"
#include "mainloop/MainLoop.hpp"
#include "session/PageDriver.hpp"

namespace {

// Runs host threads, the clock and the main-loop queue for real and watches them from the test's
// own thread. Call wraps a lambda as the Runnable that both threads and queued tasks take, so test
// bodies share local variables with the other thread by reference. That holds only while the
// locals outlive the work, which is why the thread tests join before they end. Atomic flags carry
// the signals between threads, and WaitFor limits how long either side waits for one.
class Call : public GS::Runnable {
public:
    explicit Call (std::function<void ()> f) : f (std::move (f)) {}
    void Run () override { f (); }
private:
    std::function<void ()> f;
};

// The names of this process's threads, as the system shows them.
std::vector<std::string> ThreadNames ()
{
    std::vector<std::string> names;
    DIR* dir = opendir ("/proc/self/task");
    if (dir == nullptr)
        return names;
    while (dirent* entry = readdir (dir)) {
        // Skips the "." and ".." entries; the others are named after thread ids.
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm (std::string ("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline (comm, name);
        names.push_back (name);
    }
    closedir (dir);
    return names;
}

bool WaitFor (const std::atomic<bool>& flag)
{
    // Up to 5000 pauses of 1 ms, so about five seconds or a little more. A flag that is already
    // set returns at once, and a flag that never comes gives false instead of hanging the test.
    for (int i = 0; i < 5000 && !flag; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return flag;
}

} // namespace

TEST (HostThread, TheSystemListsItsNameCutToFifteenBytesAndJoinWaitsForIt)
{
    std::atomic<bool> running {false}, release {false};
    // The thread holds itself open until release is set, so it is still alive when the names are
    // read. Linux keeps 15 bytes of a name: browserTimerThread is cut after "Thr", and the
    // two-byte character at the end falls away with the rest.
    GS::Thread thread (GS::Ref<GS::Runnable> (new Call ([&] () {
                           running = true;
                           WaitFor (release);
                       })),
                       "browserTimerThread\u00e4");
    ASSERT_TRUE (thread.Start ());
    EXPECT_FALSE (thread.Start ()) << "started once only";
    // Without this wait the list could be read before the thread has started running.
    ASSERT_TRUE (WaitFor (running));
    const std::vector<std::string> names = ThreadNames ();
    EXPECT_NE (std::find (names.begin (), names.end (), "browserTimerThr"), names.end ());
    release = true;
    thread.Join ();
    EXPECT_TRUE (thread.IsJoined ());
    thread.Join ();     // nothing the second time
}

// An exception leaving Run must stay within that thread; in a bare std::thread it would terminate
// the whole process.
TEST (HostThread, AThreadThatThrowsEndsAloneAndIsJoined)
{
    GS::Thread thread (GS::Ref<GS::Runnable> (new Call ([] () { throw std::runtime_error ("lost"); })), "thrower");
    ASSERT_TRUE (thread.Start ());
    thread.Join ();
    EXPECT_TRUE (thread.IsJoined ());
}

TEST (HostThreadDeathTest, OneDestroyedWithoutJoinStopsTheHostWithAMessage)
{
    // This style runs the test program anew for the death statement instead of only forking, which
    // gtest advises where threads are involved.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_DEATH ({
        GS::Thread thread (GS::Ref<GS::Runnable> (new Call ([] () {})), "unjoined");
        thread.Start ();
    }, "the thread \"unjoined\" was destroyed without being joined");
}

TEST (HostClock, WaitEndsOnTimeOrWhenCancelledAndTakesAnyNumber)
{
    EXPECT_TRUE (GS::clockManager.Wait (0.01));
    // Not a number and negative times count as already over: the wait returns true, as it does
    // when time runs out.
    EXPECT_TRUE (GS::clockManager.Wait (std::nan ("")));
    EXPECT_TRUE (GS::clockManager.Wait (-1.0));
    int asked = 0;
    const auto start = std::chrono::steady_clock::now ();
    // An infinite wait can end only through the callback. It answers false, false and then true on
    // the third call, and a cancelled wait returns false.
    EXPECT_FALSE (GS::clockManager.Wait (HUGE_VAL, [&asked] () { return ++asked > 2; }));
    EXPECT_LT (std::chrono::steady_clock::now () - start, std::chrono::seconds (5));
}

TEST (HostMainLoop, TasksQueuedFromAThreadRunOnTheMainThreadWhenTheLoopRuns)
{
    host::InstallExecutorSource ();
    // Clears tasks that earlier tests may have left, so the count at the end is about this test
    // alone.
    GS::MessageLoopExecutor::RunPending ();
    GS::MessageLoopExecutor executor;
    const std::thread::id main = std::this_thread::get_id ();
    std::atomic<bool> ran {false};
    // Needs no atomic: the queued task writes it on the main thread, which is also the one that
    // reads it.
    std::thread::id ranOn;
    GS::Thread thread (GS::Ref<GS::Runnable> (new Call ([&] () {
                           executor.Execute (GS::RunnableTask (new Call ([&] () {
                               ranOn = std::this_thread::get_id ();
                               ran = true;
                           })));
                       })),
                       "queuer");
    ASSERT_TRUE (thread.Start ());
    // After the join the task is surely queued, so finding it not yet run shows that queuing alone
    // does not run it.
    thread.Join ();
    EXPECT_FALSE (ran) << "nothing runs before the loop does";
    // Turns the loop until the task has run, with 5 seconds as the limit.
    EXPECT_TRUE (host::IterateUntil ([&] () { return ran.load (); }, 5.0));
    EXPECT_EQ (ranOn, main);
    EXPECT_EQ (GS::MessageLoopExecutor::PendingCount (), 0u);
}
