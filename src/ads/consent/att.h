#pragma once

#include "engine/routines/routine.h"

#include "toolkit/core/singleton_component.h"

#include <functional>

namespace engine {
class GameObject;
}

// The tracking-permission state. On this platform the permission counts as
// settled: the OS never reports ready, so the explainer never shows.
class ATT {
public:
    static inline bool isChecked = false;
    static inline bool _isOSready = false;
    static inline bool attTrackingDone = false;

    static bool IsOSReady();
    static engine::Routine CRRequestATTracking();
    static void AppsFlyerWait(float seconds) { (void)seconds; }
    // Back to the start values (a new object world).
    static void ResetFlags();
};

class ATTPopup : public SingletonComponent<ATTPopup> {
public:
    engine::Ref<engine::GameObject> attPreObject;
    std::function<void()> nextAction;

    // The stored "ShowedATT" value is 1.
    static bool ShowedATT();
    static void SetShowedATT(bool value);
    // False when the OS is not ready or the explainer was shown before;
    // otherwise queues callBack, shows the explainer and gives true.
    bool CheckATTReadly(std::function<void()> callBack);
    void NextClick();
};
