#include "engine/testing/world.h"

#include "game/menus/menu_ads.h"
#include "game/remote/firebase_remote.h"
#include "game/startup/loading_popup.h"
#include "game/state/game_data.h"

#include <gtest/gtest.h>

namespace {

using Varnel::FirebaseService::FirebaseRemote;

// What one run leaves in the game's run-wide flags is gone in the next world.
TEST(GameLifetime, EveryWorldStartsFromCleanGameState) {
    engine::testing::ExpectEachWorldStartsClean({
        {"player state loaded", [] { GameData::allDataLoaded = true; },
         [] { return !GameData::allDataLoaded; }},
        {"remote values ready",
         [] {
             FirebaseRemote::IsFirebaseInitCompleted = true;
             FirebaseRemote::IsFirebaseGetDataCompleted = true;
         },
         [] {
             return !FirebaseRemote::IsFirebaseInitCompleted && !FirebaseRemote::IsFirebaseGetDataCompleted;
         }},
        // Raised without any loading bar having run in that world.
        {"loading bar done",
         [] {
             LoadingPopup::loadingEffectDone = true;
             SplashMenu::loadingEffectDone = true;
         },
         [] { return !LoadingPopup::loadingEffectDone && !SplashMenu::loadingEffectDone; }},
        {"menu ad stand-ins", [] { MenuAds::Get().showReward = [](MenuAds::Answer, MenuAds::ButtonName) {}; },
         [] { return !MenuAds::Get().showReward; }},
    });
}

} // namespace
