/*
 * Hands the world helper pairs of lambdas, one that dirties a piece of static ads state and one
 * that tells whether it is back at its start value, each under a label that names the state.
 */
#include "engine/testing/world.h"

#include "ads/adapters/adjust_initializer.h"
#include "ads/api/api.h"
#include "ads/consent/att.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "ads/tracking/tracking_player_state.h"

#include <gtest/gtest.h>

namespace {

using Adjust = VarnelSDK::Runtime::Analytics::Adapters::AdjustInitializer;
using T = TrackingManagerCustom;

// What one run leaves in the ads' run-wide flags and tracking context is gone
// in the next world, whether or not that world touches them first.
TEST(AdsLifetime, EveryWorldStartsFromCleanAdsState) {
    engine::testing::ExpectEachWorldStartsClean({
        {"facade flags",
         [] {
             API::apiStarted = true;
             API::levelStartShowInter = 4;
         },
         [] { return !API::apiStarted && API::levelStartShowInter == 0; }},
        {"attribution id", [] { Adjust::firebaseAppInstanceId = "id-1"; },
         [] { return Adjust::firebaseAppInstanceId.empty(); }},
        {"tracking permission", [] { ATT::attTrackingDone = true; }, [] { return !ATT::attTrackingDone; }},
        {"player state source",
         [] {
             // Only the play count function is given. With no source set PlayCount must read 0, so
             // a 7 in the next world would mean this lambda outlived its own.
             TrackingPlayerState::SetSource({[] { return 7; }, {}, {}});
         },
         [] { return TrackingPlayerState::PlayCount() == 0; }},
        {"tracking context",
         [] {
             // Both values differ from what an untouched world holds.
             T::SetSongName("song");
             T::SetLocation(T::ScreenName::PopupSkin);
         },
         [] { return !T::SongName() && T::GetLocation() != T::ScreenName::PopupSkin; }},
    });
}

} // namespace
