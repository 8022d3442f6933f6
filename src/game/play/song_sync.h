#pragma once

#include <optional>

// Keeps a playing song on the level clock. The clock lights the steps and
// judges the taps; the song must sound where the clock is. Sound cards do not
// keep perfect time (SDL's dummy output runs several percent off), so a song
// left alone walks away from the clock between pauses. Each frame the gap
// between where the song is heard and where the clock is steers the song's
// speed a little: a proportional part closes the gap, an integral part learns
// the device's own rate error so the gap stays closed. A gap too large to
// steer away unheard (a stall of the frame loop) is closed by a seek.
class SongSync {
public:
    // Gaps under this are left alone, so a device that keeps time plays the
    // song at exactly its own speed.
    static constexpr double kDeadBandSec = 0.001;
    static constexpr double kSeekGapSec = 0.05;
    // The song's speed stays within 1 +- this.
    static constexpr double kMaxNudge = 0.1;

    struct Correction {
        float pitch = 1.0f;
        // The song position to seek to, when the gap was too large to steer.
        std::optional<double> seekTo;
    };

    // audioSec: where the song is heard now; clockSec: the clock now; dtSec:
    // real seconds since the previous call.
    Correction Update(double audioSec, double clockSec, double dtSec);
    // Forgets the learnt rate (a new song or a new device) and starts from a
    // device that plays deviceRate seconds of song per second (its measured
    // pace, when known), so that the gap does not have to grow before the
    // rate is learnt. Not finite or not positive counts as 1.
    void Reset(double deviceRate = 1.0);
    double learntRateError() const { return rateError; }

private:
    double rateError = 0.0;
};
