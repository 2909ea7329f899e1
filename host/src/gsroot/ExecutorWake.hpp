// The host's side of the message-loop executor: how a task queued from any thread wakes
// the main loop that runs the queue.
#pragma once

namespace GS {

// Called after every task queued; null: nobody is woken (the host runs the queue itself).
void SetMessageLoopWakeUp (void (*wakeUp) ());

} // namespace GS
