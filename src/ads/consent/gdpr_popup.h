#pragma once

#include "engine/objects/behaviour.h"

// Runs the ad network's consent flow once per start of the component: it asks
// the consent service for an update, then shows the form if it is required,
// holding game time while it does. Ad loads wait for this flow (see
// IsAdRequestAllowed). Lives in the start-up scene. Main thread.
class GDPRPopup : public engine::Behaviour {
public:
    float cacheTimeScale = 0.0f;

    // The consent service's answer whether ads may be requested.
    bool CanRequestAds() const;

    // Whether the ad managers may load: true when no consent flow has begun
    // in this run, false while one is running, and afterwards whatever the
    // consent service answers. Reset with the object world.
    static bool IsAdRequestAllowed();
    // No consent flow is running.
    static bool IsFlowSettled();

protected:
    void Start() override;
};
