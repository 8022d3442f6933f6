/*
 * Reads and sets the game's time scale and the listener volume for ads. A stop must come before
 * its resume, and the caller keeps the saved scale between them.
 */
#include "ads/managers/ad_sound_and_time.h"

#include "engine/audio/audio_listener.h"
#include "engine/time/time.h"

#include "toolkit/timescale/time_manager.h"

namespace AdSoundAndTime {

float GameTimeScale() {
    return engine::Time::timeScale();
}

void SetGameTimeScale(float value) {
    if (TimeManager::IsInstanceValid()) {
        TimeManager::Instance()->SetTimeScale(value);
    } else {
        engine::Time::SetTimeScale(value);
    }
}

void SetListenerVolume(float value) {
    engine::AudioListener::SetVolume(value);
}

void StopGameForAd(float* savedTimeScale) {
    *savedTimeScale = GameTimeScale();
    // The scale is saved before this line; read afterwards, it would be 0.
    SetGameTimeScale(0.0f);
    SetListenerVolume(0.0f);
}

void ResumeGameAfterAd(float savedTimeScale) {
    SetGameTimeScale(savedTimeScale);
    SetListenerVolume(1.0f);
}

} // namespace AdSoundAndTime
