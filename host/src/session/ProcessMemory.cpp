/*
 * Takes one reading of the process's memory and of the web processes descended from it, and prints
 * it as a line. Resident and peak sizes come from the text of /proc/self/status, heap use from the
 * C library, and the process count from a scan of /proc that is then searched by parent links. A
 * size that cannot be read stays -1, and is printed as such.
 */
#include "session/ProcessMemory.hpp"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace host {

namespace {

// The kernel cuts a command name to 15 characters.
constexpr const char* WebProcessName = "WebKitWebProces";

long StatusKb (const std::string& status, const char* key)
{
    // Searching for line break, key and colon together keeps a key from matching inside a longer
    // name. The number starts key length + 2 past the match, so 7 for "VmRSS"; strtol skips the
    // blanks and stops before "kB".
    const size_t at = status.find (std::string ("\n") + key + ":");
    if (at == std::string::npos)
        return -1;
    return std::strtol (status.c_str () + at + std::string (key).size () + 2, nullptr, 10);
}

struct ProcStat {
    std::string name;
    char state = '?';
    long parent = 0;
};

// /proc/PID/stat: "PID (NAME) STATE PPID ..."; the name may itself hold blanks or ")".
bool ReadStat (const std::string& pid, ProcStat& stat)
{
    std::ifstream in ("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline (in, line))
        return false;
    // First "(" and last ")" bound the name: "12 (a) b) S 7" gives the name "a) b", state S and
    // parent 7.
    const size_t open = line.find ('(');
    const size_t close = line.rfind (')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    stat.name = line.substr (open + 1, close - open - 1);
    std::istringstream rest (line.substr (close + 1));
    return static_cast<bool> (rest >> stat.state >> stat.parent);
}

// Web processes anywhere below this process (a sandbox may stand between), zombies left out.
int CountWebProcesses ()
{
    std::map<long, ProcStat> processes;
    if (DIR* dir = opendir ("/proc")) {
        while (const dirent* entry = readdir (dir)) {
            const std::string pid = entry->d_name;
            if (pid.find_first_not_of ("0123456789") != std::string::npos)
                continue;
            ProcStat stat;
            // A process may end between the listing and this read; it is then left out.
            if (ReadStat (pid, stat))
                processes[std::strtol (pid.c_str (), nullptr, 10)] = stat;
        }
        closedir (dir);
    }
    const long self = static_cast<long> (getpid ());
    int count = 0;
    for (const auto& p : processes) {
        if (p.second.name != WebProcessName || p.second.state == 'Z')
            continue;
        // Walk up; a depth bound guards against a parent loop read mid-change.
        long parent = p.second.parent;
        // With this process 100, a sandbox 120 below it and a web process 130 below that, the walk
        // goes 120, 100 and counts. A parent missing from the map becomes 0, which ends the walk
        // uncounted.
        for (int depth = 0; depth < 64 && parent > 1 && parent != self; ++depth) {
            auto up = processes.find (parent);
            parent = up == processes.end () ? 0 : up->second.parent;
        }
        if (parent == self)
            ++count;
    }
    return count;
}

} // namespace

ProcessMemory ReadProcessMemory ()
{
    ProcessMemory memory;
    std::ifstream in ("/proc/self/status");
    std::stringstream text;
    // The leading line break lets StatusKb find a key on the very first line too.
    text << "\n" << in.rdbuf ();
    memory.residentKb = StatusKb (text.str (), "VmRSS");
    memory.peakKb = StatusKb (text.str (), "VmHWM");
    memory.webProcesses = CountWebProcesses ();
    const struct mallinfo2 heap = mallinfo2 ();
    // Blocks mapped on their own are not part of uordblks, so both are added. Two zeros mean the
    // allocator keeps no such figures, and the -1 stays.
    if (heap.arena != 0 || heap.hblkhd != 0)
        memory.heapInUseKb = static_cast<long> ((heap.uordblks + heap.hblkhd) / 1024);
    return memory;
}

void PrintMemory (std::ostream& out)
{
    const ProcessMemory memory = ReadProcessMemory ();
    out << "Memory: resident " << memory.residentKb << " kB, peak " << memory.peakKb << " kB, web processes "
        << memory.webProcesses << ", heap in use " << memory.heapInUseKb << " kB\n";
}

} // namespace host
