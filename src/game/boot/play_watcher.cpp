#include "game/boot/play_watcher.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/time/time.h"

#include "ads/api/api.h"
#include "game/flow/game_manager.h"
#include "game/play/level_controller.h"

#include <algorithm>
#include <cmath>

void PlayWatcher::MeasureAudioDrift() {
    const LevelController* level = LevelController::IsInstanceValid() ? LevelController::Instance() : nullptr;
    const engine::AudioSource* song = level != nullptr ? level->audioSource.Get() : nullptr;
    // Once the last step is lit the clock only settles the last rings while
    // the song plays on to its end: the gap then means nothing.
    // Without a sound device nothing is heard and the song stands still: there
    // is no gap to measure. A song set this frame to where the clock will be at
    // the card's next block is not heard yet.
    const engine::AudioDevice* output = engine::AudioSystem::device();
    if (output == nullptr || !output->isOpen() || song == nullptr || !song->isPlaying() ||
        engine::Time::timeScale() != 1.0f || !level->IsClockRunning() || level->listTimeStep.empty() ||
        level->TimeOnSet() >= level->listTimeStep.back() || level->IsSongSetAheadThisFrame()) {
        return;
    }
    // Both at this instant: where the song is heard, and the clock between its steps.
    maxDriftSec = std::max(maxDriftSec, std::abs(song->audibleTime() - level->ClockNow()));
}

namespace {

// A lost play goes on to its end: the interstitial, then the result popup's delay.
bool IsLosePathRunning() {
    if (API::HaveInterOrRewardShowing()) {
        return true;
    }
    const GameManager* manager = GameManager::IsInstanceValid() ? GameManager::Instance() : nullptr;
    return manager != nullptr && manager->IsInvoking("ShowLosePopup");
}

} // namespace

void PlayWatcher::Update() {
    if (isOver) {
        return;
    }
    MeasureAudioDrift();
    const PlayOutcome outcome = ReadPlayOutcome();
    wasRefused = IsPlayRefused();
    if (outcome.result == PlayOutcome::Result::Running && !wasRefused) {
        return;
    }
    if (outcome.result == PlayOutcome::Result::Lost && IsLosePathRunning()) {
        return;
    }
    isOver = true;
    engine::Debug::Log("Play: largest gap between the song's audio and the level clock: " +
                       std::to_string(maxDriftSec * 1000.0) + " ms");
    WriteReport();
    if (quitWhenOver) {
        engine::Debug::Log(std::string("Play over (") + PlayOutcome::ResultName(outcome.result) +
                           "); quitting");
        engine::PlayerLoop::Quit();
    }
}

void PlayWatcher::WriteReport() {
    if (hasWritten || reportPath.empty()) {
        return;
    }
    hasWritten = true;
    PlayOutcome outcome = ReadPlayOutcome();
    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    WritePlayReport(reportPath, outcome);
}
