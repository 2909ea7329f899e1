// The host process's memory and its live web-content processes, as the kernel reports
// them in /proc: what a soak watches for growth between rounds.
#pragma once

#include <ostream>

namespace host {

struct ProcessMemory {
    long residentKb = -1;   // VmRSS; -1 when /proc does not tell
    long peakKb = -1;       // VmHWM, the peak resident size
    int webProcesses = 0;   // WebKit web-content processes below this one, not yet reaped
    // What the C library's allocator has handed out and not got back (mallinfo2); -1
    // when it does not tell (a sanitizer's allocator). Tells growth of live blocks from
    // a heap that only grows in pieces.
    long heapInUseKb = -1;
};

ProcessMemory ReadProcessMemory ();

// "Memory: resident N kB, peak N kB, web processes N, heap in use N kB"
void PrintMemory (std::ostream& out);

} // namespace host
