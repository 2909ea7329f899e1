/*
 * Pairs the network library's global start with its clean-up over the sender's lifetime and turns
 * each event into a task for the message loop. The shorter sends work out a state number and end
 * in the two-argument one, which refuses events once a start has failed.
 */
#include "AnalyticsSender.hpp"

#include <atomic>

#include <curl/curl.h>

#include "AnalyticsTask.hpp"

namespace vemrox {
namespace analytics {

namespace {

std::atomic<bool> simulateInitFailure {false};

} // namespace

AnalyticsAddonState ToAddonState (bool a, bool b, bool c, bool d)
{
    // The first true flag wins: false, true, true, false gives 2.
    return a ? 1 : b ? 2 : c ? 3 : d ? 4 : 5;
}

AnalyticsSender::AnalyticsSender (UInt16 productId, UInt16 productVersion) : params (productId, productVersion)
{
    InitCurl ();
}

AnalyticsSender::~AnalyticsSender ()
{
    CloseCurl ();
}

AnalyticsSender& AnalyticsSender::operator= (const AnalyticsSender& other)
{
    // curlStarted stays out of the copy: with it, two senders would clean up after one start.
    initError = other.initError;
    params = other.params;
    return *this;
}

void AnalyticsSender::SimulateInitFailure (bool fail)
{
    simulateInitFailure = fail;
}

int AnalyticsSender::InitCurl ()
{
    // Every start is paired with one clean-up; a start that failed needs none.
    const int result = simulateInitFailure ? int (CURLE_FAILED_INIT) : int (curl_global_init (CURL_GLOBAL_ALL));
    if (result != 0) {
        initError = true;
    } else {
        // A repeated start gives back the earlier one only after the new one succeeded, so this
        // sender still holds exactly one.
        if (curlStarted)
            curl_global_cleanup ();
        curlStarted = true;
    }
    return result;
}

void AnalyticsSender::CloseCurl ()
{
    if (curlStarted)
        curl_global_cleanup ();
    curlStarted = false;
}

bool AnalyticsSender::SendToServer (const GS::UniString& eventName)
{
    return SendToServer (eventName, 0);
}

bool AnalyticsSender::SendToServer (const GS::UniString& eventName, AnalyticsAddonState state)
{
    if (initError)
        return false;
    Execute (GS::RunnableTask (new AnalyticsTask (params, eventName, state)));
    sentEvents.Push (eventName);
    return true;
}

bool AnalyticsSender::SendToServer (const GS::UniString& eventName, bool a, bool b, bool c, bool d)
{
    return SendToServer (eventName, ToAddonState (a, b, c, d));
}

} // namespace analytics
} // namespace vemrox
