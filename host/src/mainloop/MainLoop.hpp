// The host's main loop: the GLib default context that GTK, the web views and the add-on's
// queued tasks share.
#pragma once

namespace host {

// Lets the default context run the tasks queued with GS::MessageLoopExecutor whenever it
// runs (a step's idle time, a wait, modal loops, page steps); a task queued from another
// thread wakes it. Once is enough; later calls do nothing.
void InstallExecutorSource ();

// Runs the main loop for that long.
void RunMainLoopFor (double seconds);

// Runs the main loop until nothing is waiting (no source ready, no queued task), at most
// that long; false when it was still busy then.
bool RunMainLoopUntilIdle (double seconds);

} // namespace host
