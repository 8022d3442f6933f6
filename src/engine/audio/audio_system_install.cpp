#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/loop/player_loop.h"
#include "engine/resources/resources.h"
#include "engine/time/time.h"

namespace engine {
namespace {

bool isInstalled = false;
double lastClockSec = 0.0; // unscaled engine time at the last Audio phase or reset

} // namespace

void AudioSystem::Install() {
    if (isInstalled)
        return;
    isInstalled = true;
    lastClockSec = Time::unscaledTimeAsDouble();
    // Differences of the double clock, not the float frame delta: 1/60 s as a float is
    // 800.00002 frames, which would drift a frame every half hour of play.
    // It runs first in the frame: the time just passed is mixed before the game acts, so
    // a source started during this frame begins sounding with the next one, as on a card.
    PlayerLoop::AddSystem(LoopPhase::PreUpdate, "audio", [] {
        const double now = Time::unscaledTimeAsDouble();
        const double elapsed = now - lastClockSec;
        lastClockSec = now;
        Update(elapsed);
    });
    ResetHooks::Register("audio", [] {
        Reset();
        lastClockSec = Time::unscaledTimeAsDouble();
    });
    Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
        auto file = Resources::FindFile(path, kClipExtensions);
        return file ? AudioClip::LoadFile(*file) : nullptr;
    });
}

} // namespace engine
