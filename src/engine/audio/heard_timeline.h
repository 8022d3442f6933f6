#pragma once

#include <cstdint>

namespace engine {

// Where a sound card that mixes ahead is in what it was given, on the steady
// clock. A card asks for its next block when it is about to need it, so each
// request starts the timeline afresh at its own instant: what came before is
// as good as heard. Within a block the frames are heard at the card's own
// pace, measured over its last seconds of requests, not at the nominal rate:
// SDL's dummy output, for one, takes 512 frames every 10.2 ms or so, some 5 %
// faster than 48 kHz. Plain data: the audio system keeps one under the audio
// lock and gives it the times.
class HeardTimeline {
public:
    // Frames per second of the nominal output rate.
    explicit HeardTimeline(double nominalRate);

    // Forgets the card (a new device).
    void Reset();

    // The card asked for `frames` at nowSec. continuesRequest: the frames are
    // the rest of the request begun by the previous call, heard after it.
    void OnBlock(double nowSec, int frames, bool continuesRequest);

    // Frames mixed but not heard yet at nowSec (0 once the last block has run out).
    double UnheardFrames(double nowSec) const;
    // Seconds from nowSec until what is mixed next starts to be heard: until the
    // card has played out its last block. 0 when it already has.
    double SecondsUntilNextBlock(double nowSec) const;
    // The card's pace as a share of the nominal rate (1 until it is measured).
    double paceRatio() const { return pace / nominal; }

private:
    struct Mark {
        double sec = 0.0;
        int64_t frames = 0;
    };

    double HeardUntilSec() const { return blockStartSec + static_cast<double>(blockFrames) / pace; }

    double nominal;
    double pace;
    bool hasBlock = false;
    double blockStartSec = 0.0;
    int64_t blockFrames = 0;
    int64_t requestedFrames = 0; // frames of every request before the current one
    // Two requests a pace window or more apart, the older one at least one
    // window back: the pace is measured from the older to the latest request.
    Mark older;
    Mark newer;
};

} // namespace engine
