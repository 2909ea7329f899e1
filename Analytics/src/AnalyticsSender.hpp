// Usage events: each accepted menu command reports its name to the maker's analytics service.
#pragma once

#include "GSRoot.hpp"
#include "MessageLoopExecutor.hpp"

#include "AnalyticsParams.hpp"

namespace vemrox {
namespace analytics {

// Sent as "addon_state": 0 from the one-argument send, 1 to 4 for the first true flag, 5 for none.
typedef Int32 AnalyticsAddonState;

AnalyticsAddonState ToAddonState (bool a, bool b, bool c, bool d);

// Turns events into tasks for the host's message loop, which makes the requests; the
// command that sends goes on at once.
class AnalyticsSender : public GS::MessageLoopExecutor {
public:
    AnalyticsSender (UInt16 productId, UInt16 productVersion);
    ~AnalyticsSender () override;
    // The sender's own state only; each sender keeps its own pairing of the network library.
    AnalyticsSender& operator= (const AnalyticsSender& other);

    int InitCurl ();
    void CloseCurl ();
    bool HasInitError () const { return initError; }
    const AnalyticsParams& GetParams () const { return params; }
    UInt16 GetProductId () const { return params.GetAddonId (); }
    UInt16 GetProductVersion () const { return params.GetAddonVersion (); }

    // Queue the event and return at once; false when it cannot be sent at all.
    bool SendToServer (const GS::UniString& eventName);
    bool SendToServer (const GS::UniString& eventName, AnalyticsAddonState state);
    bool SendToServer (const GS::UniString& eventName, bool a, bool b, bool c, bool d);

    // Test support: the events handed over so far, in order.
    const GS::Array<GS::UniString>& SentEvents () const { return sentEvents; }
    // Test support: senders made while set behave as if the library's global start failed.
    static void SimulateInitFailure (bool fail);

private:
    bool initError = false;
    bool curlStarted = false;
    AnalyticsParams params;
    GS::Array<GS::UniString> sentEvents;
};

} // namespace analytics
} // namespace vemrox
