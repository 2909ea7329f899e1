// Holds the add-on's one usage-event sender from its first use until unload.
#pragma once

#include "AnalyticsSender.hpp"

class AnalyticsService {
public:
    static AnalyticsService* GetInstance ();

    vemrox::analytics::AnalyticsSender& AnalyticsSender () { return sender; }
    const vemrox::analytics::AnalyticsSender& GetAnalyticsSender () const { return sender; }

    AnalyticsService (const AnalyticsService&) = delete;
    AnalyticsService& operator= (const AnalyticsService&) = delete;

private:
    AnalyticsService ();

    vemrox::analytics::AnalyticsSender sender;
};
