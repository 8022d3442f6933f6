#pragma once

#include "engine/audio/audio_device.h"
#include "engine/audio/wave_writer.h"

#include <cstdint>
#include <string>

namespace engine {

// The headless sound card: the frame loop pulls it, and it mixes exactly the frames of the
// time that passed, carrying the fraction of a frame over to the next pull. Source
// positions therefore follow the virtual clock to the frame, however the frames fall.
// Main thread only.
class VirtualAudioDevice : public AudioDevice {
public:
    // Hooks audio into the engine (AudioSystem::Install) and makes a new virtual device the
    // output: the one call a headless run or a test needs. The device stays owned by the
    // audio output; the pointer is valid until the next SetDevice or reset.
    static VirtualAudioDevice* Install();

    bool Open() override;
    void Close() override;
    bool isOpen() const override { return open; }
    void Pull(double elapsedSec) override;

    // Mixes rate times the time that passed (1 by default): a stand-in for a sound card
    // whose own clock runs fast or slow against the frame clock. Not finite or not
    // positive is ignored.
    void SetClockRate(double rate);
    double clockRate() const { return rateFactor; }

    // Mixes this many frames now, whatever the clock (tests that count frames).
    void MixFrames(int64_t frames);
    // Frames mixed since the device was made.
    int64_t mixedFrames() const { return mixed; }

    // From now on, what the device mixes also goes to a WAVE file (32-bit float, so the
    // file holds the mix exactly). False, logged, when the file cannot be created.
    bool StartWriting(const std::string& path);
    // Completes the file.
    void StopWriting();

private:
    bool open = false;
    double pendingFrames = 0.0; // the part of a frame not yet mixed
    double rateFactor = 1.0;
    int64_t mixed = 0;
    WaveWriter writer;
};

} // namespace engine
