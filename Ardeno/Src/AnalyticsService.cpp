/*
 * A function-local static builds the sender once, even when first calls race.
 */
#include "AnalyticsService.hpp"

#include "Ardeno.hpp"

AnalyticsService::AnalyticsService () : sender (AnalyticsProductId, AnalyticsProductVersion)
{
}

AnalyticsService* AnalyticsService::GetInstance ()
{
    static AnalyticsService instance;
    return &instance;
}
