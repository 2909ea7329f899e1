// The host's message-loop queue: one queue for all executors, first in first out, and an
// executor that goes away takes its waiting tasks with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MessageLoopExecutor.hpp"

namespace {

// Checks the shared queue with Note tasks that write their name into a Log when they run and count
// their own deletion there. The tests queue notes through one or more executors, turn the queue
// with the static RunPending, and compare its return value, the order of the names and the
// deletion count. Notes hold the Log by reference, so a test declares it ahead of the executors
// and task references that may delete them.
struct Log {
    std::vector<std::string> ran;
    int deleted = 0;
};

class Note : public GS::Runnable {
public:
    Note (Log& log, std::string name, GS::MessageLoopExecutor* requeue = nullptr)
        : log (log), name (std::move (name)), requeue (requeue) {}
    ~Note () override { ++log.deleted; }
    void Run () override
    {
        log.ran.push_back (name);
        // The new note is given no executor, so the chain ends after one link: "first" queues
        // "first+", which queues nothing.
        if (requeue != nullptr)
            requeue->Execute (GS::RunnableTask (new Note (log, name + "+")));
    }
private:
    Log& log;
    std::string name;
    GS::MessageLoopExecutor* requeue;
};

class MessageLoop : public ::testing::Test {
protected:
    // The queue is shared by all executors and not owned by the fixture, so it is emptied on both
    // sides of a test; a leftover task would upset the exact counts.
    void SetUp () override { GS::MessageLoopExecutor::RunPending (); }
    void TearDown () override { GS::MessageLoopExecutor::RunPending (); }
};

TEST_F (MessageLoop, TasksOfAllExecutorsRunInTheOrderTheyCameOnlyWhenAsked)
{
    Log log;
    GS::MessageLoopExecutor a;
    GS::MessageLoopExecutor b;
    a.Execute (GS::RunnableTask (new Note (log, "a1")));
    b.Execute (GS::RunnableTask (new Note (log, "b1")));
    a.Execute (GS::RunnableTask (new Note (log, "a2")));
    EXPECT_TRUE (log.ran.empty ());
    EXPECT_EQ (GS::MessageLoopExecutor::PendingCount (), 3u);

    EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 3u);
    EXPECT_EQ (log.ran, (std::vector<std::string> {"a1", "b1", "a2"}));
    EXPECT_EQ (log.deleted, 3);
    EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 0u);
}

TEST_F (MessageLoop, ATaskQueuedByARunningTaskWaitsForTheNextTurn)
{
    Log log;
    GS::MessageLoopExecutor a;
    a.Execute (GS::RunnableTask (new Note (log, "first", &a)));
    // The return value leaves out what was queued during the turn: 1 here, though "first+" is
    // already waiting.
    EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 1u);
    EXPECT_EQ (log.ran, (std::vector<std::string> {"first"}));
    EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 1u);
    EXPECT_EQ (log.ran, (std::vector<std::string> {"first", "first+"}));
}

TEST_F (MessageLoop, AnExecutorThatGoesAwayDropsItsWaitingTasksUnrunAndLeavesTheOthers)
{
    Log log;
    GS::MessageLoopExecutor stays;
    {
        GS::MessageLoopExecutor leaves;
        leaves.Execute (GS::RunnableTask (new Note (log, "gone1")));
        stays.Execute (GS::RunnableTask (new Note (log, "kept")));
        leaves.Execute (GS::RunnableTask (new Note (log, "gone2")));
    }
    EXPECT_EQ (log.deleted, 2);
    EXPECT_EQ (GS::MessageLoopExecutor::RunPending (), 1u);
    EXPECT_EQ (log.ran, (std::vector<std::string> {"kept"}));
}

TEST_F (MessageLoop, SharedReferencesDeleteTheTaskWithTheLastOne)
{
    Log log;
    GS::RunnableTask first (new Note (log, "x"));
    {
        GS::RunnableTask copy (first);
        GS::RunnableTask assigned;
        assigned = copy;
        // Counts first, copy and assigned; leaving the block takes it back to 1, so nothing is
        // deleted yet.
        EXPECT_EQ (first.UseCount (), 3);
    }
    EXPECT_EQ (log.deleted, 0);
    GS::RunnableTask moved (std::move (first));
    EXPECT_TRUE (first.IsNull ());
    // Assigning an empty reference releases the last one held, which deletes the note.
    moved = GS::RunnableTask ();
    EXPECT_EQ (log.deleted, 1);
}

} // namespace
