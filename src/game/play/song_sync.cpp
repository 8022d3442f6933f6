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

SongSync::Correction SongSync::Update(double audioSec, double clockSec, double dtSec) {
    const double gap = audioSec - clockSec; // positive: the song is ahead
    Correction correction;
    if (!std::isfinite(gap) || std::fabs(gap) > kSeekGapSec) {
        correction.seekTo = std::max(0.0, clockSec);
        correction.pitch = static_cast<float>(1.0 - rateError);
        return correction;
    }
    const double steered = std::fabs(gap) < kDeadBandSec ? 0.0 : gap;
    if (std::isfinite(dtSec) && dtSec > 0.0) {
        rateError = std::clamp(rateError + kIntegral * steered * std::min(dtSec, 0.1), -kMaxNudge, kMaxNudge);
    }
    const double pitch = 1.0 - rateError - kProportional * steered;
    correction.pitch = static_cast<float>(std::clamp(pitch, 1.0 - kMaxNudge, 1.0 + kMaxNudge));
    return correction;
}
