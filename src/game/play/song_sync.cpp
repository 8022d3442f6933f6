#include "game/play/song_sync.h"

#include <algorithm>
#include <cmath>

namespace {

// A critically damped loop of about 4 rad/s: a device 7% off settles within a
// second and never lets the gap pass about 6 ms on the way.
constexpr double kBandwidth = 4.0;
constexpr double kProportional = 2.0 * kBandwidth;
constexpr double kIntegral = kBandwidth * kBandwidth;

} // namespace

void SongSync::Reset(double deviceRate) {
    const bool isKnown = std::isfinite(deviceRate) && deviceRate > 0.0;
    rateError = isKnown ? std::clamp(1.0 - 1.0 / deviceRate, -kMaxNudge, kMaxNudge) : 0.0;
}

SongSync::Correction SongSync::Update(double audioSec, double clockSec, double dtSec) {
    const double gap = audioSec - clockSec; // positive: the song is ahead
    Correction correction;
    if (!std::isfinite(gap) || std::fabs(gap) > kSeekGapSec) {
        correction.seekTo = std::max(0.0, clockSec);
        correction.pitch = static_cast<float>(1.0 - rateError);
        return correction;
    }
    const double steered = std::fabs(gap) < kDeadBandSec ? 0.0 : gap;
    // While the speed is at its limit the gap closes as fast as it may: learning
    // from it then would take a lag (a sound card that stalled) for a rate error,
    // and overshoot once it is closed.
    const double unclamped = 1.0 - rateError - kProportional * steered;
    const bool isAtLimit = std::fabs(unclamped - 1.0) >= kMaxNudge && (unclamped > 1.0) == (steered < 0.0);
    if (std::isfinite(dtSec) && dtSec > 0.0 && !isAtLimit) {
        rateError = std::clamp(rateError + kIntegral * steered * std::min(dtSec, 0.1), -kMaxNudge, kMaxNudge);
    }
    const double pitch = 1.0 - rateError - kProportional * steered;
    correction.pitch = static_cast<float>(std::clamp(pitch, 1.0 - kMaxNudge, 1.0 + kMaxNudge));
    return correction;
}
