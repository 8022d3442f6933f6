#pragma once

#include "ads/tracking/tracking_manager_custom.h"

#include <string>

// Reports one paid impression: the impression events, the revenue event and
// the attribution service's revenue record, with the value and currency as
// the ad's SDK gave them. A value below zero or not finite is logged and
// reported nowhere; answers whether it was reported.
bool ReportAdRevenue(TrackingManagerCustom::AdImpressionCostCenterType costCenter,
                     TrackingManagerCustom::AdMediation mediation,
                     TrackingManagerCustom::AdFormatTracking format, const std::string& adNetwork,
                     const std::string& currency, double revenue);
