/*
 * Sends the analytics report for the end of a level through one shared routine; win, loss and back
 * home differ only in the success flag and the reason they pass to it.
 */
#include "game/flow/level_end_reports.h"

#include "ads/tracking/tracking_manager_custom.h"
#include "game/flow/play_screen_hooks.h"
#include "game/play/level_controller.h"

namespace {

void Report(const LevelController& level, bool success, TrackingManagerCustom::LevelEndReason reason) {
    const PlayScreenHooks& screen = PlayScreenHooks::Get();
    // A missing isShown hook is treated like a hidden display, and the report is dropped.
    if (!screen.isShown || !screen.isShown()) {
        return;
    }
    // Without a star counter the report still goes out, with zero stars.
    const int stars = screen.countStar ? screen.countStar() : 0;
    TrackingManagerCustom::TrackingLevelEnd(success, reason, level.judge._totalMissNode,
                                            level.judge._listMissNode, level._reviveCount, level._listRevive,
                                            stars, level.GetCheckPoint());
}

} // namespace

void LevelEndReports::TrackingWinLevel(const LevelController& level) {
    Report(level, true, TrackingManagerCustom::LevelEndReason::Win);
}

void LevelEndReports::TrackingLoseLevel(const LevelController& level) {
    Report(level, false, TrackingManagerCustom::LevelEndReason::Lose);
}

void LevelEndReports::TrackingBackHome(const LevelController& level) {
    Report(level, false, TrackingManagerCustom::LevelEndReason::BackHome);
}
