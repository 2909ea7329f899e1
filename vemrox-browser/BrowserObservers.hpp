// The push channels of the connected modeless pages, by bridge name, with what tells
// them of changes: the attribute observer and the pen-table timer. Everything here runs
// on the host's main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "PipeClient.hpp"

namespace vemrox {

class TimerThread;

class BrowserObservers {
public:
    // In the order the channels were added; the registry owns them.
    typedef std::vector<std::unique_ptr<PipeClient>> PipeLines;

    // Starts the observers, then the timer, once; the first observer's failure code
    // (nothing started then; the next call tries again).
    static GSErrCode Init ();
    // Calls Init when not started, then registers the channel unless its bridge name has
    // one: true and the registry owns it, or false and the caller keeps it.
    static bool Add (std::unique_ptr<PipeClient>& channel);
    // Removes and frees the channel of that name, if any.
    static void Remove (const GS::UniString& bridgeName);
    static PipeClient* Find (const GS::UniString& bridgeName);
    static const PipeLines& GetPipeLines ();
    // Calls `visit` with every channel registered when the walk began that is still
    // registered when its turn comes (a push may close a page).
    static void ForEachChannel (const std::function<void (PipeClient&)>& visit);

    static void StartTimer ();
    static void StopTimer ();
    static bool IsTimerRunning ();
    static TimerThread& GetTimerThread ();
    static bool IsInited () { return m_inited; }

    // Stops the timer, then closes every page.
    static void CloseAll ();
    // At unload, before the pages close: stops the timer, unregisters the handlers, drops
    // pushes not yet made and frees the channels, in this order.
    static void Shutdown ();
    // Frees the channels.
    static void Free ();

private:
    static PipeLines m_pipeClients;
    static bool m_inited;
};

} // namespace vemrox
