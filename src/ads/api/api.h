#pragma once

#include "engine/routines/routine.h"

#include "ads/tracking/analytic_id.h"
#include "toolkit/core/singleton_component.h"

#include <any>
#include <functional>
#include <map>
#include <string>

// The one way from the game to the ad and service layer. This build has no ad
// managers yet, so the facade answers as it does before the ad rules have
// been read: every show gate is closed, interstitial and rewarded requests
// are answered false at once (each callback exactly once) and banner requests
// show nothing. Its start-up still marks the first launch and raises
// apiStarted once the player state is loaded.
//
// The operations are static so that callers need no instance; the start-up
// flags are raised by the instance's routine. Main thread only.
class API : public SingletonComponent<API> {
public:
    enum class BannerPosition { Top = 0, Bottom = 1 };
    using AddingTracking = std::map<std::string, std::any>;

    static inline bool apiStarted = false;
    static inline bool adsConfigLoaded = false;
    static inline bool isFirstOpenTime = false;
    static inline bool isShowAppOpenOrInterStartGame = false;

    // Closed until the ad rules are read (adsConfigLoaded).
    static bool CanShowInter();
    static bool CanShowBanner();
    static bool CanShowCollapsibleBanner();
    static bool CanShowNative();
    static bool CanShowPubscaleNative();
    static bool CanShowAppOpen();

    static void ShowFull(std::function<void(bool)> onClosed, AnalyticID::LocationTracking location,
                         const AddingTracking* addingTracking = nullptr, bool showWithInterval = true);
    static void ShowFullAdmob(std::function<void(bool)> onClosed, AnalyticID::LocationTracking location,
                              const AddingTracking* addingTracking = nullptr, bool showWithInterval = true);
    // onClosed gets true only when the reward was earned.
    static void ShowReward(std::function<void(bool)> onClosed, const std::string& buttonName);
    static void ShowBanner(bool isCollapsibleBanner = false, BannerPosition position = BannerPosition::Bottom,
                           AnalyticID::LocationTracking location = AnalyticID::LocationTracking::none,
                           const AddingTracking* addingTracking = nullptr);
    static void HideBanner(bool isCollapsibleBanner = false);

    // Clears the process-wide flags (a new test world).
    static void ResetFlags();

protected:
    void Start() override;

private:
    engine::Routine DataRoutine();
};
