/*
 * Stores the shared settings pointer, replacing any earlier one; null is accepted.
 */
#include "sdk/analytics/tracking_adapter.h"

namespace VarnelSDK::Runtime::Analytics {

void TrackingAdapter::Init(std::shared_ptr<const UlvTrackingSettings> settings) {
    trackingSettings = std::move(settings);
}

} // namespace VarnelSDK::Runtime::Analytics
