// One usage event on its way: made by the sender, run by the host's message loop.
#pragma once

#include <cstddef>
#include <string>

#include "GSRoot.hpp"
#include "MessageLoopExecutor.hpp"

#include "AnalyticsParams.hpp"

namespace vemrox {
namespace analytics {

typedef Int32 AnalyticsAddonState;

class AnalyticsTask : public GS::Runnable {
public:
    AnalyticsTask (const AnalyticsParams& params, const GS::UniString& eventName, AnalyticsAddonState state);
    ~AnalyticsTask () override;
    void Run () override;

    // Posts the event; 1 when the service took it, 0 when it did not or could not be asked.
    int CallServerCommand ();
    // The event as the request body: one line of JSON in UTF-8.
    std::string EventBody () const;

    // The HTTPS POST of body to url; the service's leading reply number, 0 on any failure.
    static int PostURL (const char* url, const GS::UniString& body);
    static size_t WriterFunc (char* data, size_t size, size_t count, void* reply);
    static GS::UniString Escape (const GS::UniString& text);

private:
    AnalyticsParams params;
    GS::UniString eventName;
    AnalyticsAddonState state;
};

// The service's address: the built-in host, or host[:port] of ARDENO_ANALYTICS_HOST.
// False after one line on stderr when the override is not a host name or address with
// an optional port.
bool AnalyticsAddress (std::string& url);

// Largest reply the service may give.
constexpr size_t MaxAnalyticsReply = 64 * 1024;

} // namespace analytics
} // namespace vemrox
