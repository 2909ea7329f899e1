// The push channels of the open modeless pages, by bridge name. The model observers
// that push to them come later; for now a channel only runs the requests sent to it.
#pragma once

#include <memory>

#include "PipeClient.hpp"

namespace vemrox {

class BrowserObservers {
public:
    static void Init ();
    // Registers the channel unless its bridge name has one; the registered channel.
    static PipeClient* Add (std::unique_ptr<PipeClient> channel);
    static PipeClient* Find (const GS::UniString& bridgeName);
    static size_t Count ();
    // At unload.
    static void Free ();
};

} // namespace vemrox
