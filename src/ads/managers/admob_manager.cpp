#include "ads/managers/admob_manager.h"

void AdmobManager::ShowCollapsibleAdsBanner(BannerPosition position, LocationTracking bannerPlaceID,
                                            const AddingTracking* addingTracking) {
    (void)position;
    (void)bannerPlaceID;
    (void)addingTracking;
}
