/*
 * Plays the engine's mix through SDL. Open asks for one fixed format and starts the device; from
 * then on SDL calls Callback from its own thread for more frames, and Callback has
 * AudioSystem::Mix fill the buffer. Close undoes this in order: the device first, then the audio
 * subsystem if this object started it.
 */
#include "engine/audio/sdl_audio_device.h"

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

namespace engine {

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open() {
    if (isOpen())
        return true;
    // A subsystem that was already running is used as it is and left running by Close, since
    // startedSubsystem records only a start made here.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::LogError(
                fmt::format("Audio: cannot start SDL audio ({}); the game runs silent", SDL_GetError()));
            return false;
        }
        startedSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kMaxMixFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card takes, so the mix is always
    // made in one format.
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (deviceId == 0) {
        Debug::LogError(
            fmt::format("Audio: cannot open the sound device ({}); the game runs silent", SDL_GetError()));
        if (startedSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem = false;
        return false;
    }
    grantedFrames = have.samples;
    // SDL opens a device paused, so no callback comes before this call.
    SDL_PauseAudioDevice(deviceId, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (deviceId != 0) {
        // Returns once the callback has finished its last block.
        SDL_CloseAudioDevice(deviceId);
        deviceId = 0;
        grantedFrames = 0;
    }
    if (startedSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem = false;
    }
}

void SdlAudioDevice::Callback(void*, uint8_t* stream, int length) {
    float* out = reinterpret_cast<float*>(stream);
    // The length is in bytes: 4096 bytes of stereo floats are 512 frames.
    int frames = length / static_cast<int>(sizeof(float) * kOutputChannels);
    bool continuesRequest = false;
    // A request above kMaxMixFrames is mixed in pieces: at 512, a request of 1200 goes out as 512,
    // 512 and 176, the last two marked as continuing it.
    while (frames > 0) {
        const int count = std::min(frames, kMaxMixFrames);
        AudioSystem::Mix(out, count, continuesRequest);
        continuesRequest = true;
        out += count * kOutputChannels;
        frames -= count;
    }
}

} // namespace engine
