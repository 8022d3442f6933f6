/*
 * Drives the consent flow through two nested callbacks and records its progress in one
 * process-wide state, which the static queries read without needing an instance. Start sets
 * Running; an update error, a vanished component or the end of the form step sets Ended.
 */
#include "ads/consent/gdpr_popup.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/ref.h"
#include "engine/time/time.h"
#include "services/ads/ad_network_sdk.h"

#include "ads/lifetime/ads_lifetime.h"
#include "ads/managers/ad_sound_and_time.h"

#include <fmt/format.h>

namespace {

enum class Flow { NotStarted, Running, Ended };

Flow& FlowState() {
    static Flow flow = Flow::NotStarted;
    return flow;
}

} // namespace

bool GDPRPopup::CanRequestAds() const {
    return services::consent::ConsentInformation::CanRequestAds();
}

bool GDPRPopup::IsAdRequestAllowed() {
    switch (FlowState()) {
    // A run in which no GDPRPopup starts stays here, so ads do not wait for a flow that never
    // comes.
    case Flow::NotStarted:
        return true;
    case Flow::Running:
        return false;
    case Flow::Ended:
        return services::consent::ConsentInformation::CanRequestAds();
    }
    return false;
}

bool GDPRPopup::IsFlowSettled() {
    return FlowState() != Flow::Running;
}

void GDPRPopup::Start() {
    using namespace services::consent;
    FlowState() = Flow::Running;
    // The callbacks hold a Ref, not this, since either may arrive after the component is
    // destroyed.
    engine::Ref<GDPRPopup> self(this);
    ConsentInformation::Update(ConsentRequestParameters{}, [self](std::optional<FormError> error) {
        if (error) {
            engine::Debug::LogError(fmt::format("Consent Error: {0}\nError code: {1}\nMessage: {2}",
                                                error->ToString(), error->code, error->message));
            FlowState() = Flow::Ended;
            return;
        }
        GDPRPopup* popup = self.Get();
        if (popup == nullptr) {
            FlowState() = Flow::Ended;
            return;
        }
        // Zero means nothing saved yet. The read must precede the freeze below: with a running
        // scale of 1 it saves 1, while afterwards it would save 0 and the game would stay frozen.
        if (popup->cacheTimeScale == 0.0f) {
            popup->cacheTimeScale = engine::Time::timeScale();
        }
        AdSoundAndTime::SetGameTimeScale(0.0f);
        // Copied into the form callback so the scale can be restored without the component.
        const float restore = popup->cacheTimeScale;
        ConsentForm::LoadAndShowConsentFormIfRequired([self, restore](std::optional<FormError> formError) {
            if (formError) {
                engine::Debug::LogError(formError->ToString());
            }
            // The component may be gone with its scene; the time scale it took is restored all the same.
            const GDPRPopup* popup = self.Get();
            AdSoundAndTime::SetGameTimeScale(popup != nullptr ? popup->cacheTimeScale : restore);
            FlowState() = Flow::Ended;
        });
    });
}

void ads_lifetime::ResetGdprFlow() {
    FlowState() = Flow::NotStarted;
}
