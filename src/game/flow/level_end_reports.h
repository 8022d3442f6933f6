#pragma once

class LevelController;

// The level-end analytics reports of one play (win, loss, back home), built
// from the level's counters and the stars of the heads-up display. Each does
// nothing while no heads-up display exists.
class LevelEndReports {
public:
    static void TrackingWinLevel(const LevelController& level);
    static void TrackingLoseLevel(const LevelController& level);
    static void TrackingBackHome(const LevelController& level);
};
