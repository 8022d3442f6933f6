#include "game/boot/play_watcher.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"

void PlayWatcher::Update() {
    if (isOver) {
        return;
    }
    const PlayOutcome outcome = ReadPlayOutcome();
    wasRefused = IsPlayRefused();
    if (outcome.result == PlayOutcome::Result::Running && !wasRefused) {
        return;
    }
    isOver = true;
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
