#include "engine/audio/heard_timeline.h"

#include <algorithm>

namespace engine {
namespace {

// The pace is frames over at least this much time: long enough that a few
// milliseconds of lateness in one request hardly move it, short enough to
// follow a card whose pace drifts with the machine's load.
constexpr double kPaceWindowSec = 1.0;
// No card waits this long between requests unless it was stopped: the pace
// is measured afresh from there.
constexpr double kStallSec = 0.25;
// A measured pace outside this share of the nominal rate is no pace at all.
constexpr double kSanePaceRatio = 2.0;

} // namespace

HeardTimeline::HeardTimeline(double nominalRate) : nominal(nominalRate), pace(nominalRate) {}

void HeardTimeline::Reset() {
    *this = HeardTimeline(nominal);
}

void HeardTimeline::OnBlock(double nowSec, int frames, bool continuesRequest) {
    if (continuesRequest && hasBlock) {
        blockFrames += frames;
        return;
    }
    requestedFrames += blockFrames;
    const Mark request{nowSec, requestedFrames};
    if (!hasBlock || nowSec - blockStartSec > kStallSec) {
        older = request;
        newer = request;
    } else {
        if (nowSec - newer.sec >= kPaceWindowSec) {
            older = newer;
            newer = request;
        }
        if (nowSec - older.sec >= kPaceWindowSec) {
            const double measured = static_cast<double>(request.frames - older.frames) / (nowSec - older.sec);
            pace = std::clamp(measured, nominal / kSanePaceRatio, nominal * kSanePaceRatio);
        }
    }
    hasBlock = true;
    blockStartSec = nowSec;
    blockFrames = frames;
}

double HeardTimeline::UnheardFrames(double nowSec) const {
    if (!hasBlock) {
        return 0.0;
    }
    return std::clamp((HeardUntilSec() - nowSec) * pace, 0.0, static_cast<double>(blockFrames));
}

double HeardTimeline::SecondsUntilNextBlock(double nowSec) const {
    return hasBlock ? std::max(0.0, HeardUntilSec() - nowSec) : 0.0;
}

} // namespace engine
