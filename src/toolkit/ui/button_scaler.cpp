/*
 * Answers pointer down and up with linear scale tweens, and plays a click on the press alone. The
 * tween targets are absolute sizes, so repeated presses do not add up to an ever smaller button.
 */
#include "toolkit/ui/button_scaler.h"

#include "engine/objects/game_object.h"
#include "engine/tween/transform_tweens.h"

#include "toolkit/audio/audio_manager.h"
#include "toolkit/core/player_settings.h"

namespace {

constexpr float kClickVolumeShare = 0.5f;

void TweenTo(engine::Transform* target, engine::Vector3 scale, float durationSec) {
    engine::TweenScale(target, scale, durationSec).SetEase(engine::Ease::Linear).SetUpdate(true);
}

} // namespace

void ButtonScaler::OnPointerDown(engine::PointerEventData&) {
    if (useScaleEffect)
        TweenTo(transform(), endScale, kPressSec);
    if (useAudio && Varnel::Audio::AudioManager::IsInstanceValid()) {
        const Varnel::PlayerSettings* settings = Varnel::PlayerSettings::Current();
        // Without settings the effects volume counts as full, so the click plays at 0.5; a setting
        // of 0.8 gives 0.4.
        const float fxVolume = settings != nullptr ? settings->SoundFXVolume() : 1.0f;
        Varnel::Audio::AudioManager::Instance()->Shot(Varnel::Audio::eSoundName::ButtonClick,
                                                      fxVolume * kClickVolumeShare);
    }
}

void ButtonScaler::OnPointerUp(engine::PointerEventData&) {
    if (useScaleEffect)
        TweenTo(transform(), startScale, kReleaseSec);
}
