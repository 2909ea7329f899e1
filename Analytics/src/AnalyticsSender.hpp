// Usage events: each accepted menu command reports its name to the maker's analytics service.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {
namespace analytics {

// Sent as "addon_state": 0 from the one-argument send, 1 to 4 for the first true flag, 5 for none.
typedef Int32 AnalyticsAddonState;

AnalyticsAddonState ToAddonState (bool a, bool b, bool c, bool d);

class AnalyticsSender {
public:
    AnalyticsSender (UInt16 productId, UInt16 productVersion);

    bool HasInitError () const { return initError; }
    UInt16 GetProductId () const { return productId; }
    UInt16 GetProductVersion () const { return productVersion; }

    // Queue the event and return at once; false when it cannot be sent at all.
    bool SendToServer (const GS::UniString& eventName);
    bool SendToServer (const GS::UniString& eventName, AnalyticsAddonState state);
    bool SendToServer (const GS::UniString& eventName, bool a, bool b, bool c, bool d);

    // Test support: the events handed over so far, in order.
    const GS::Array<GS::UniString>& SentEvents () const { return sentEvents; }

private:
    bool initError = false;
    UInt16 productId;
    UInt16 productVersion;
    GS::Array<GS::UniString> sentEvents;
};

} // namespace analytics
} // namespace vemrox
