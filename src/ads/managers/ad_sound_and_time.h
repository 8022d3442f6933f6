#pragma once

// The sound and the game clock around full-screen ads: through the time
// service when the scene has one (so its log line and pause state agree),
// else straight on the engine.
namespace AdSoundAndTime {
float GameTimeScale();
void SetGameTimeScale(float value);
void SetListenerVolume(float value);
// Around an ad that stops the game: stops the clock and the sound, keeping
// the time scale in *savedTimeScale; then gives both back.
void StopGameForAd(float* savedTimeScale);
void ResumeGameAfterAd(float savedTimeScale);
} // namespace AdSoundAndTime
