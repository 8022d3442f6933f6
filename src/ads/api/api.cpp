#include "ads/api/api.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"

#include "game/state/game_data.h"

namespace {

const bool kFlagsResetWithWorld = [] {
    engine::ResetHooks::Register("API flags", [] { API::ResetFlags(); });
    return true;
}();

void Refuse(const std::function<void(bool)>& onClosed) {
    if (onClosed) {
        onClosed(false);
    }
}

} // namespace

bool API::CanShowInter() {
    return adsConfigLoaded;
}
bool API::CanShowBanner() {
    return adsConfigLoaded;
}
bool API::CanShowCollapsibleBanner() {
    return adsConfigLoaded;
}
bool API::CanShowNative() {
    return adsConfigLoaded;
}
bool API::CanShowPubscaleNative() {
    return adsConfigLoaded;
}
bool API::CanShowAppOpen() {
    return adsConfigLoaded;
}

void API::ShowFull(std::function<void(bool)> onClosed, AnalyticID::LocationTracking location,
                   const AddingTracking* addingTracking, bool showWithInterval) {
    (void)location;
    (void)addingTracking;
    (void)showWithInterval;
    // With the gate closed (or no ad manager to ask) the answer is false, at once.
    Refuse(onClosed);
}

void API::ShowFullAdmob(std::function<void(bool)> onClosed, AnalyticID::LocationTracking location,
                        const AddingTracking* addingTracking, bool showWithInterval) {
    ShowFull(std::move(onClosed), location, addingTracking, showWithInterval);
}

void API::ShowReward(std::function<void(bool)> onClosed, const std::string& buttonName) {
    (void)buttonName;
    // No rewarded ad can be had here; the caller still hears back once.
    Refuse(onClosed);
}

void API::ShowBanner(bool isCollapsibleBanner, BannerPosition position, AnalyticID::LocationTracking location,
                     const AddingTracking* addingTracking) {
    (void)position;
    (void)location;
    (void)addingTracking;
    engine::Debug::Log(std::string("Show Banner: ") + (isCollapsibleBanner ? "True" : "False"));
}

void API::HideBanner(bool isCollapsibleBanner) {
    (void)isCollapsibleBanner;
    engine::Debug::Log("Hide Banner ");
}

void API::ResetFlags() {
    apiStarted = false;
    adsConfigLoaded = false;
    isFirstOpenTime = false;
    isShowAppOpenOrInterStartGame = false;
}

void API::Start() {
    (void)kFlagsResetWithWorld;
    StartCoroutine(DataRoutine());
}

engine::Routine API::DataRoutine() {
    co_await engine::WaitUntil([] { return GameData::allDataLoaded; });
    if (GameData::IsInstanceValid()) {
        GameData* data = GameData::Instance();
        if (!data->FirstOpen()) {
            data->SetFirstOpen(true);
            isFirstOpenTime = true;
        }
    }
    apiStarted = true;
    // TODO: the ad thresholds are copied from the remote values and the ad
    // managers started here once the ad layer exists; until then the gates
    // stay closed.
}
