/*
 * Prepares the vibrator at start, then turns a haptic type into one of three short vibrations
 * unless the player has switched vibration off.
 */
#include "toolkit/device/vibration_manager.h"

#include "toolkit/core/player_settings.h"
#include "toolkit/device/vibration.h"

namespace Varnel {

void VibrationManager::Start() {
    Vibration::Init();
}

void VibrationManager::Vibrate(HapticType hapticType) {
    const PlayerSettings* settings = PlayerSettings::Current();
    // With no settings registered the request goes through, since a missing object means every
    // switch is on.
    if (settings != nullptr && !settings->Vibrate())
        return;
    switch (hapticType) {
    case HapticType::Sort:
        Vibration::VibrateNormal();
        break;
    case HapticType::Medium:
        Vibration::VibratePop();
        break;
    case HapticType::Hard:
        Vibration::VibratePeek();
        break;
    case HapticType::None:
        break;
    }
}

} // namespace Varnel
