/*
 * Checks the value of one paid ad impression and hands it to three tracking calls; the check comes
 * first, so a refused value reaches none of them.
 */
#include "ads/managers/ad_revenue.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <cmath>

bool ReportAdRevenue(TrackingManagerCustom::AdImpressionCostCenterType costCenter,
                     TrackingManagerCustom::AdMediation mediation,
                     TrackingManagerCustom::AdFormatTracking format, const std::string& adNetwork,
                     const std::string& currency, double revenue) {
    using Tracking = TrackingManagerCustom;
    // The finite test is needed beside the comparison because NaN < 0.0 is false. Zero passes and
    // is reported.
    if (!std::isfinite(revenue) || revenue < 0.0) {
        engine::Debug::LogWarning(
            fmt::format("Ads: paid event of {} {} from {} has the value {}; not reported",
                        MemberName(mediation), MemberName(format), adNetwork, revenue));
        return false;
    }
    Tracking::TrackingAdImpresstionCostCenter(costCenter, mediation, format, adNetwork, currency, revenue);
    Tracking::TrackingAdRevenueCostcenter(mediation, format, revenue, adNetwork, currency);
    Tracking::TrackingAdRevenueMMP(mediation, format, revenue, adNetwork, currency, "");
    return true;
}
