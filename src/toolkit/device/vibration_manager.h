#pragma once

#include "toolkit/core/singleton_component.h"
#include "toolkit/device/haptic_type.h"

namespace Varnel {

// Haptic feedback for taps and rewards, honouring the player's vibration
// switch: Sort buzzes 50 ms, Medium 100 ms, Hard 150 ms.
class VibrationManager : public SingletonComponent<VibrationManager> {
public:
    void Vibrate(HapticType hapticType = HapticType::Sort);

protected:
    void Start() override;
};

} // namespace Varnel
