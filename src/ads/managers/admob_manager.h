#pragma once

#include "ads/managers/ads_manager.h"

// The ad manager over the ad network's SDK. This build offers what the facade
// routes to it, the banner operations and the collapsible banner's gates;
// every answer is "nothing to show" until the network's formats are added.
class AdmobManager : public AdsManager {
public:
    virtual void ShowCollapsibleAdsBanner(BannerPosition position, LocationTracking bannerPlaceID,
                                          const AddingTracking* addingTracking = nullptr);
    virtual void HideCollapsibleAdsBanner() {}
    virtual bool CanShowCollapsibleBannerHaveTimeInterval() const { return false; }
};
