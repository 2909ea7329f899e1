#include "BrowserObservers.hpp"

#include <vector>

namespace vemrox {

namespace {

// Emptied by Free at unload.
std::vector<std::unique_ptr<PipeClient>>& Channels ()
{
    static std::vector<std::unique_ptr<PipeClient>> channels;
    return channels;
}

} // namespace

void BrowserObservers::Init ()
{
}

PipeClient* BrowserObservers::Add (std::unique_ptr<PipeClient> channel)
{
    if (channel == nullptr)
        return nullptr;
    if (PipeClient* existing = Find (channel->GetBridgeName ()))
        return existing;
    Channels ().push_back (std::move (channel));
    return Channels ().back ().get ();
}

PipeClient* BrowserObservers::Find (const GS::UniString& bridgeName)
{
    for (const auto& channel : Channels ())
        if (channel->GetBridgeName () == bridgeName)
            return channel.get ();
    return nullptr;
}

size_t BrowserObservers::Count ()
{
    return Channels ().size ();
}

void BrowserObservers::Free ()
{
    Channels ().clear ();
}

} // namespace vemrox
