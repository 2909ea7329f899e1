/*
 * Owns the push channels of connected pages and starts what feeds them. Init brings up four
 * observers and then the timer thread; Add triggers it when needed and takes over a channel whose
 * bridge name is new. Channels are looked up by name at each use, because a push can remove one.
 * Shutdown clears the started flag last, so a later Add runs Init again.
 */
#include "BrowserObservers.hpp"

#include "AttributeEventObserver.hpp"
#include "Browser.hpp"
#include "BrowserTimer.hpp"
#include "PushQueue.hpp"
#include "SilentObservers.hpp"

namespace vemrox {

BrowserObservers::PipeLines BrowserObservers::m_pipeClients;
bool BrowserObservers::m_inited = false;

namespace {

TimerThread& TheTimerThread ()
{
    static TimerThread timerThread;
    return timerThread;
}

} // namespace

GSErrCode BrowserObservers::Init ()
{
    if (m_inited)
        return NoError;
    // Run in this order until one fails; m_inited then stays false and the timer is not started,
    // so the next call begins again at the first observer.
    for (GSErrCode (*init) () : {&AttributeEventObserver::Init, &ProjectEventObserver::Init,
                                 &ElementChangeObserver::Init, &SelectionObserver::Init}) {
        const GSErrCode err = init ();
        if (err != NoError)
            return err;
    }
    TheTimerThread ().Start ();
    m_inited = true;
    return NoError;
}

bool BrowserObservers::Add (std::unique_ptr<PipeClient>& channel)
{
    // The result of Init is not used here: the channel is registered even after a failure, and the
    // next Add tries Init again.
    if (!m_inited)
        Init ();
    if (channel == nullptr || Find (channel->GetBridgeName ()) != nullptr)
        return false;
    m_pipeClients.push_back (std::move (channel));
    return true;
}

void BrowserObservers::Remove (const GS::UniString& bridgeName)
{
    for (auto it = m_pipeClients.begin (); it != m_pipeClients.end (); ++it)
        if ((*it)->GetBridgeName () == bridgeName) {
            // Out of the registry before it goes, so a walk never meets it half freed.
            std::unique_ptr<PipeClient> removed = std::move (*it);
            m_pipeClients.erase (it);
            return;
        }
}

PipeClient* BrowserObservers::Find (const GS::UniString& bridgeName)
{
    for (const auto& channel : m_pipeClients)
        if (channel->GetBridgeName () == bridgeName)
            return channel.get ();
    return nullptr;
}

const BrowserObservers::PipeLines& BrowserObservers::GetPipeLines ()
{
    return m_pipeClients;
}

void BrowserObservers::ForEachChannel (const std::function<void (PipeClient&)>& visit)
{
    // Names are copied because a visit may add or remove channels, which would invalidate an
    // iterator over the vector. With A, B and C registered, if the visit to A removes B, Find
    // returns null for B and the walk goes on to C.
    std::vector<GS::UniString> names;
    for (const auto& channel : m_pipeClients)
        names.push_back (channel->GetBridgeName ());
    for (const GS::UniString& name : names)
        if (PipeClient* channel = Find (name))
            visit (*channel);
}

void BrowserObservers::StartTimer ()
{
    if (m_inited)
        TheTimerThread ().Start ();
}

void BrowserObservers::StopTimer ()
{
    TheTimerThread ().Stop ();
}

bool BrowserObservers::IsTimerRunning ()
{
    return TheTimerThread ().IsRunning ();
}

TimerThread& BrowserObservers::GetTimerThread ()
{
    return TheTimerThread ();
}

void BrowserObservers::CloseAll ()
{
    StopTimer ();
    Browser::CloseAll ();
}

void BrowserObservers::Shutdown ()
{
    StopTimer ();
    AttributeEventObserver::UnRegister ();
    PushQueue::Drop ();
    Free ();
    m_inited = false;
}

void BrowserObservers::Free ()
{
    // Taken out first: a channel's clean-up finds an empty registry.
    PipeLines channels = std::move (m_pipeClients);
    // The channels themselves are freed when the local list goes at the end of the function, so a
    // Find made during their clean-up returns null.
    m_pipeClients.clear ();
}

} // namespace vemrox
