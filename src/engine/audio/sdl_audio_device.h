#pragma once

#include "engine/audio/audio_device.h"

#include <cstdint>

namespace engine {

// The sound card, through SDL: 48 kHz float stereo in blocks of at most 512 frames, mixed
// on SDL's audio thread. SDL converts if the card wants another format.
class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override;

    bool Open() override;
    void Close() override;
    bool isOpen() const override { return deviceId != 0; }
    bool mixesAhead() const override { return true; }

    // Frames per callback that SDL granted (0 while closed).
    int bufferFrames() const { return grantedFrames; }

private:
    static void Callback(void* userdata, uint8_t* stream, int length);

    uint32_t deviceId = 0;
    int grantedFrames = 0;
    bool startedSubsystem = false;
};

} // namespace engine
