/*
 * Turns linear volumes into decibels and writes them to the mixer's exposed parameters, at once
 * through Apply or over time through Fade; Read goes the other way and feeds Remap. The public
 * methods only choose the parameter name. A missing mixer or unknown parameter is logged: writes
 * then stop, while reads carry on with 0 dB.
 */
#include "toolkit/audio/mixer_audio_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/tween/tweens.h"

#include <fmt/format.h>

#include <cmath>

namespace Varnel::Audio {

namespace {

// 20 * log10(0.0001) is -80 dB, the level Remap turns into 0. Zero itself has no finite logarithm.
constexpr float kSilentLinear = 0.0001f;

std::string ObjectName(const engine::Component& component) {
    return component.gameObject() ? component.gameObject()->name : std::string("none");
}

} // namespace

float MixerAudioManager::ToDecibels(float linear) {
    float v = linear;
    if (!(v > 0.0f)) // NaN counts as silence too
        v = kSilentLinear;
    else if (v >= 1.0f)
        v = 1.0f;
    // An input of 0.5 gives about -6 dB.
    return 20.0f * std::log10(v);
}

void MixerAudioManager::ChangeMasterVolume(float value) {
    Apply(masterMixerGroupName, value);
}
void MixerAudioManager::ChangeMusicVolume(float value) {
    Apply(musicMixerGroupName, value);
}
void MixerAudioManager::ChangeSFXVolume(float value) {
    Apply(soundFXMixerGroupName, value);
}

void MixerAudioManager::FadeMasterVolume(float value, float duration, std::function<void()> callback) {
    Fade(masterMixerGroupName, value, duration, std::move(callback));
}

void MixerAudioManager::FadeMusicVolume(float value, float duration, std::function<void()> callback) {
    Fade(musicMixerGroupName, value, duration, std::move(callback));
}

// Remap is linear in decibels and not the inverse of ToDecibels: a music volume set to 0.5 sits
// near -6 dB and reads back as about 0.92.
float MixerAudioManager::GetMusicVolumn() {
    return Remap(Read(musicMixerGroupName));
}
float MixerAudioManager::GetSoundFXVolumn() {
    return Remap(Read(soundFXMixerGroupName));
}

void MixerAudioManager::Apply(const std::string& parameter, float linear) {
    if (!masterMixer) {
        engine::Debug::LogError(fmt::format("MixerAudioManager: no mixer set (object '{}'); '{}' not changed",
                                            ObjectName(*this), parameter));
        return;
    }
    if (!masterMixer->SetFloat(parameter, ToDecibels(linear)))
        engine::Debug::LogError(
            fmt::format("MixerAudioManager: the mixer exposes no '{}'; volume not applied", parameter));
}

// Without a mixer or the parameter no tween starts and callback is dropped uncalled. The tween
// runs in decibels: a fade from 1 to 0 goes from 0 to -80 dB and at half time stands at -40 dB, a
// linear 0.01.
void MixerAudioManager::Fade(const std::string& parameter, float value, float duration,
                             std::function<void()> callback) {
    if (!masterMixer) {
        engine::Debug::LogError(fmt::format("MixerAudioManager: no mixer set (object '{}'); '{}' not faded",
                                            ObjectName(*this), parameter));
        return;
    }
    float startDb = 0.0f;
    if (!masterMixer->GetFloat(parameter, startDb)) {
        engine::Debug::LogError(
            fmt::format("MixerAudioManager: the mixer exposes no '{}'; nothing faded", parameter));
        return;
    }
    // The tween holds the mixer, not this component, so a fade outlives
    // nothing it touches.
    std::weak_ptr<engine::AudioMixer> mixer = masterMixer;
    // Once the mixer is gone, the getter answers startDb and the setter does nothing.
    engine::Tween tween = engine::Tweens::To<float>(
        [mixer, parameter, startDb] {
            float db = startDb;
            if (auto live = mixer.lock())
                live->GetFloat(parameter, db);
            return db;
        },
        [mixer, parameter](const float& db) {
            if (auto live = mixer.lock())
                live->SetFloat(parameter, db);
        },
        ToDecibels(value), duration);
    tween.SetEase(engine::Ease::Linear);
    if (callback)
        tween.OnComplete(std::move(callback));
}

float MixerAudioManager::Read(const std::string& parameter) {
    float db = 0.0f;
    if (!masterMixer || !masterMixer->GetFloat(parameter, db)) {
        engine::Debug::LogError(
            fmt::format("MixerAudioManager: no mixer parameter '{}' to read; 0 dB assumed", parameter));
        // Discards whatever the failed read may have left; 0 dB makes Remap return 1, so an
        // unreadable volume counts as full.
        db = 0.0f;
    }
    engine::Debug::Log(fmt::format("{}", db));
    return db;
}

} // namespace Varnel::Audio
