/*
 * Plays clips on an audio source of its own and makes that source follow the game's pause and mute
 * events. Start registers the event handlers and looks for a source if none was set; OnDestroy
 * removes the handlers. Play requests by key fetch their clip from AudioManager and end in the
 * overload that takes a clip. They pass CheckedForPlay, which logs and gives null when the source
 * is missing or disabled, while volume and blend writes and fades skip a missing source quietly.
 */
#include "toolkit/audio/audio_object_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

#include "toolkit/audio/audio_manager.h"
#include "toolkit/core/event_dispatcher.h"

#include <algorithm>

namespace Varnel::Audio {

namespace {

constexpr const char* kNullLine = "AudioSource is Null";
constexpr const char* kDisabledLine = "AudioSource is Disable";

// Without an audio manager the clip is null, which the clip overloads ignore.
AudioManager::Clip ClipOf(eSoundName name, int index) {
    AudioManager* manager = AudioManager::Instance();
    return manager ? manager->GetAudioClip(name, index) : nullptr;
}

AudioManager::Clip ClipOf(eMusicName name, int index) {
    AudioManager* manager = AudioManager::Instance();
    return manager ? manager->GetAudioClip(name, index) : nullptr;
}

} // namespace

void AudioObjectController::Start() {
    EventDispatcher::RegisterListener(EventID::PauseGame,
                                      EventListener(this, &AudioObjectController::OnPauseGame));
    EventDispatcher::RegisterListener(EventID::ContinueGame,
                                      EventListener(this, &AudioObjectController::OnContinueGame));
    EventDispatcher::RegisterListener(EventID::Mute, EventListener(this, &AudioObjectController::OnMute));
    EventDispatcher::RegisterListener(EventID::Unmute, EventListener(this, &AudioObjectController::OnUnmute));
    isListening = true;
    // A source given through SetAudioSource before Start is kept; otherwise one on the same object
    // is used. If there is none, the controller still listens, and a source can be set later.
    if (!audioSource) {
        audioSource = GetComponent<engine::AudioSource>();
        if (!audioSource)
            engine::Debug::LogError(kNullLine);
    }
}

// The flag covers an object destroyed before its Start ran, which has nothing to remove. Each
// removal must name the same event and method as its registration in Start; a listener left behind
// could be called on a destroyed object.
void AudioObjectController::OnDestroy() {
    if (!isListening)
        return;
    EventDispatcher::RemoveListener(EventID::PauseGame,
                                    EventListener(this, &AudioObjectController::OnPauseGame));
    EventDispatcher::RemoveListener(EventID::ContinueGame,
                                    EventListener(this, &AudioObjectController::OnContinueGame));
    EventDispatcher::RemoveListener(EventID::Mute, EventListener(this, &AudioObjectController::OnMute));
    EventDispatcher::RemoveListener(EventID::Unmute, EventListener(this, &AudioObjectController::OnUnmute));
    isListening = false;
}

void AudioObjectController::OnPauseGame() {
    Pause();
}
void AudioObjectController::OnContinueGame() {
    UnPause();
}
void AudioObjectController::OnMute() {
    SetMute(true);
}
void AudioObjectController::OnUnmute() {
    SetMute(false);
}

// Logs on each call while the source is missing, so code that polls should ask HaveAudioSource
// first.
engine::AudioSource* AudioObjectController::Checked() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr)
        engine::Debug::LogError(kNullLine);
    return source;
}

// Adds the active and enabled check to Checked. Only calls that start a sound need it; pausing,
// stopping and muting also reach a disabled source.
engine::AudioSource* AudioObjectController::CheckedForPlay() {
    engine::AudioSource* source = Checked();
    if (source != nullptr && !source->isActiveAndEnabled()) {
        engine::Debug::LogError(kDisabledLine);
        return nullptr;
    }
    return source;
}

engine::AudioSource* AudioObjectController::AudioSource() {
    return Checked();
}
// Only the reference changes: the earlier source is not stopped, and its volume and mute state are
// not carried over. A fade already running stays with the earlier source.
void AudioObjectController::SetAudioSource(engine::AudioSource* source) {
    audioSource = source;
}
bool AudioObjectController::HaveAudioSource() const {
    return static_cast<bool>(audioSource);
}

void AudioObjectController::Pause() {
    if (engine::AudioSource* source = Checked())
        source->Pause();
}

void AudioObjectController::UnPause() {
    if (engine::AudioSource* source = Checked())
        source->UnPause();
}

// False can also mean that there is no source; the same holds for IsPlaying and Loop.
bool AudioObjectController::Mute() {
    engine::AudioSource* source = Checked();
    return source != nullptr && source->mute();
}

void AudioObjectController::SetMute(bool value) {
    if (engine::AudioSource* source = Checked())
        source->SetMute(value);
}

bool AudioObjectController::IsPlaying() {
    engine::AudioSource* source = Checked();
    return source != nullptr && source->isPlaying();
}

bool AudioObjectController::Loop() {
    engine::AudioSource* source = Checked();
    return source != nullptr && source->loop();
}

void AudioObjectController::SetLoop(bool value) {
    if (engine::AudioSource* source = Checked())
        source->SetLoop(value);
}

// A missing source reads as 0, the same as a silent one.
float AudioObjectController::Volume() {
    engine::AudioSource* source = Checked();
    return source != nullptr ? source->volume() : 0.0f;
}

// Volume and blend writes are quiet: a controller without a source simply
// keeps nothing.
void AudioObjectController::SetVolume(float value) {
    if (engine::AudioSource* source = audioSource.Get())
        source->SetVolume(value);
}

float AudioObjectController::SpatialBlend() {
    engine::AudioSource* source = Checked();
    return source != nullptr ? source->spatialBlend() : 0.0f;
}

// The blend is held to 0..1, so 1.5 is written as 1; SetVolume passes its value on unchanged.
void AudioObjectController::SetSpatialBlend(float value) {
    if (engine::AudioSource* source = audioSource.Get())
        source->SetSpatialBlend(std::clamp(value, 0.0f, 1.0f));
}

// The source is checked before the clip is looked up, so a request that cannot play does not make
// the manager load clips. The clip overload checks again because it can also be called directly.
void AudioObjectController::ShotAudioClip(eSoundName name, int index, float volume) {
    if (CheckedForPlay() != nullptr)
        ShotAudioClip(ClipOf(name, index), volume);
}

void AudioObjectController::ShotAudioClip(eMusicName name, int index, float volume) {
    if (CheckedForPlay() != nullptr)
        ShotAudioClip(ClipOf(name, index), volume);
}

// Replaces the source's clip and volume, and both stay for later Play calls. A null clip returns
// before anything is touched, so the current sound goes on.
void AudioObjectController::ShotAudioClip(const Clip& clip, float volume) {
    engine::AudioSource* source = CheckedForPlay();
    if (source == nullptr || !clip)
        return;
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
}

void AudioObjectController::ShotAudioClipNoAdd(eSoundName name, int index) {
    if (CheckedForPlay() != nullptr)
        ShotAudioClipNoAdd(ClipOf(name, index));
}

void AudioObjectController::ShotAudioClipNoAdd(eMusicName name, int index) {
    if (CheckedForPlay() != nullptr)
        ShotAudioClipNoAdd(ClipOf(name, index));
}

// Plays as a one-shot and leaves the source's assigned clip and volume as they are, unlike
// ShotAudioClip.
void AudioObjectController::ShotAudioClipNoAdd(const Clip& clip) {
    engine::AudioSource* source = CheckedForPlay();
    if (source == nullptr || !clip)
        return;
    source->PlayOneShot(clip);
}

void AudioObjectController::ClearAudioClip() {
    if (engine::AudioSource* source = Checked())
        source->SetClip(nullptr);
}

void AudioObjectController::StopAudioClip() {
    if (engine::AudioSource* source = Checked())
        source->Stop();
}

void AudioObjectController::Play() {
    if (engine::AudioSource* source = CheckedForPlay())
        source->Play();
}

// Moves the volume linearly to the target, held to 0..1. Without a source it returns at once and
// the callback is not run.
void AudioObjectController::FadeVolume(float volume, float fadeSpeed, std::function<void()> callback) {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr)
        return;
    // An earlier fade on this source is ended first, or both would write the volume. Kill finds it
    // by the target that SetTarget gives each fade below.
    engine::Tweens::Kill(source);
    // The tween can outlive the source, so its functions hold a checked reference instead of the
    // raw pointer. Once the source is gone, reads give 0 and writes do nothing.
    engine::Ref<engine::AudioSource> ref(source);
    engine::Tween tween = engine::Tweens::To<float>([ref] { return ref ? ref->volume() : 0.0f; },
                                                    [ref](const float& value) {
                                                        if (ref)
                                                            ref->SetVolume(value);
                                                    },
                                                    std::clamp(volume, 0.0f, 1.0f), fadeSpeed);
    tween.SetEase(engine::Ease::Linear).SetTarget(source);
    if (callback)
        tween.OnComplete(std::move(callback));
}

// Needs no audio source, only the manager; 0 means that the manager or the clip is missing.
float AudioObjectController::LengthOfClip(eSoundName name, int index) {
    AudioManager* manager = AudioManager::Instance();
    return manager ? manager->LengthOfAudioClip(name, index) : 0.0f;
}

float AudioObjectController::LengthOfClip(eMusicName name, int index) {
    AudioManager* manager = AudioManager::Instance();
    return manager ? manager->LengthOfAudioClip(name, index) : 0.0f;
}

} // namespace Varnel::Audio
