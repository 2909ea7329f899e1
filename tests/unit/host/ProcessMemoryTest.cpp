// The memory print's reader: the resident sizes of this process, and web-content processes
// counted by name anywhere below it while alive, not once they are zombies.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "session/ProcessMemory.hpp"

namespace {

// A child named as WebKit names its web processes (or otherwise), optionally with a
// grandchild of that name below it (which dies with it); each waits until killed.
struct Child {
    pid_t pid = -1;
    bool ended = false;

    Child (const char* name, bool nameGrandchild)
    {
        int ready[2];
        if (pipe (ready) != 0)
            return;
        pid = fork ();
        if (pid == 0) {
            close (ready[0]);
            if (nameGrandchild && fork () == 0) {
                prctl (PR_SET_PDEATHSIG, SIGKILL);
                prctl (PR_SET_NAME, "WebKitWebProcess");
                (void) !write (ready[1], "x", 1);
                for (;;)
                    pause ();
            }
            prctl (PR_SET_NAME, name);
            if (!nameGrandchild)
                (void) !write (ready[1], "x", 1);
            for (;;)
                pause ();
        }
        close (ready[1]);
        char c;
        (void) !read (ready[0], &c, 1);
        close (ready[0]);
    }
    // Ends it; it stays a zombie until reaped.
    void End ()
    {
        kill (pid, SIGKILL);
        siginfo_t info {};
        waitid (P_PID, static_cast<id_t> (pid), &info, WEXITED | WNOWAIT);
        ended = true;
    }
    void Reap ()
    {
        if (!ended)
            End ();
        waitpid (pid, nullptr, 0);
    }
};

} // namespace

TEST (ProcessMemory, ReadsTheResidentSizesOfThisProcess)
{
    const host::ProcessMemory before = host::ReadProcessMemory ();
    ASSERT_GT (before.residentKb, 0);
    EXPECT_GE (before.peakKb, before.residentKb);
    // 64 MB touched show in the resident size.
    std::vector<char> block (64 << 20, 1);
    const host::ProcessMemory after = host::ReadProcessMemory ();
    EXPECT_GE (after.residentKb, before.residentKb + 60000) << static_cast<int> (block[block.size () / 2]);
    EXPECT_GE (after.peakKb, after.residentKb);
    // The C library's count, unless a sanitizer's allocator stands in for it.
    if (before.heapInUseKb >= 0) {
        EXPECT_GE (after.heapInUseKb, before.heapInUseKb + 60000);
    }

    std::ostringstream out;
    host::PrintMemory (out);
    EXPECT_EQ (out.str ().rfind ("Memory: resident ", 0), 0u) << out.str ();
    EXPECT_NE (out.str ().find (" kB, web processes 0, heap in use "), std::string::npos) << out.str ();
}

TEST (ProcessMemory, CountsLiveWebProcessesBelowThisOne)
{
    ASSERT_EQ (host::ReadProcessMemory ().webProcesses, 0);
    Child web ("WebKitWebProcess", false);
    Child other ("WebKitNetworkProcess", false);
    Child sandboxed ("bwrap", true);
    ASSERT_GT (web.pid, 0);
    ASSERT_GT (other.pid, 0);
    ASSERT_GT (sandboxed.pid, 0);
    EXPECT_EQ (host::ReadProcessMemory ().webProcesses, 2);
    web.End ();
    EXPECT_EQ (host::ReadProcessMemory ().webProcesses, 1) << "a zombie counted";
    web.Reap ();
    other.Reap ();
    sandboxed.Reap ();
    // The grandchild, if it outlives its parent a moment, is no longer below this process.
    EXPECT_EQ (host::ReadProcessMemory ().webProcesses, 0);
}
