#include "AnalyticsSender.hpp"

namespace vemrox {
namespace analytics {

AnalyticsAddonState ToAddonState (bool a, bool b, bool c, bool d)
{
    return a ? 1 : b ? 2 : c ? 3 : d ? 4 : 5;
}

AnalyticsSender::AnalyticsSender (UInt16 productId, UInt16 productVersion) : productId (productId), productVersion (productVersion)
{
}

bool AnalyticsSender::SendToServer (const GS::UniString& eventName)
{
    return SendToServer (eventName, 0);
}

// Nothing goes out on the network yet; the event is only recorded.
bool AnalyticsSender::SendToServer (const GS::UniString& eventName, AnalyticsAddonState)
{
    if (initError)
        return false;
    sentEvents.Push (eventName);
    return true;
}

bool AnalyticsSender::SendToServer (const GS::UniString& eventName, bool a, bool b, bool c, bool d)
{
    return SendToServer (eventName, ToAddonState (a, b, c, d));
}

} // namespace analytics
} // namespace vemrox
