/*
 * Updates the stored session dates and daily count at launch, then starts the tracking session and
 * logs the opening hour. The counters are saved before anything is reported.
 */
#include "sdk/analytics/session_tracker.h"

#include "engine/core/player_prefs.h"
#include "engine/math/mathf.h"

#include "sdk/analytics/local_clock.h"
#include "sdk/analytics/tracking_manager.h"

namespace VarnelSDK::Runtime::Analytics {

void SessionTracker::Start() {
    // A duplicate (the start-up scene loaded again) is already on its way out
    // and must not count the launch twice.
    if (!IsInstanceValid() || Instance() != this) {
        return;
    }
    using engine::PlayerPrefs;
    const std::string today = LocalClock::Now().DateText();
    const std::string lastSessionDate = PlayerPrefs::GetString(LastSessionDateKey, "");
    if (!PlayerPrefs::HasKey(FirstOpenDateKey)) {
        PlayerPrefs::SetString(FirstOpenDateKey, today);
    }
    // Any differing date restarts the count, even an earlier one after the clock is moved back.
    // This must come before the increment: a first launch today stores 1, a second 2.
    if (lastSessionDate != today) {
        PlayerPrefs::SetString(LastSessionDateKey, today);
        PlayerPrefs::SetInt(SessionCountKey, 0);
    }
    PlayerPrefs::SetInt(SessionCountKey,
                        engine::Mathf::IncrementCapped(PlayerPrefs::GetInt(SessionCountKey, 0)));
    PlayerPrefs::Save();

    TrackingManager::InitSession();
    TrackingManager::LogEvent(
        TrackingEvent::user_behaviour,
        TrackingParamList{{TrackingParam::app_open_hour, TrackingManager::HourOfDay()}});
}

} // namespace VarnelSDK::Runtime::Analytics
