#pragma once

#include "engine/audio/audio_format.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/virtual_audio_device.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine::testing_audio {

// Writes a small sound file whose frame i holds value(i, channel), for tests that read
// positions back from what is mixed.
inline void WriteSoundFile(const std::string& path, int frames, int channels, int frequency, int format,
                           const std::function<float(int, int)>& value) {
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i) * channels + c] = value(i, c);
    sf_writef_float(file, data.data(), frames);
    sf_close(file);
}

// A value in [-0.5, 0.5) that differs on every frame and channel, so a frame taken from
// the wrong place, twice or not at all shows up.
inline float Marker(int frame, int channel) {
    return static_cast<float>((static_cast<std::int64_t>(frame) * 7919 + channel * 104729) % 20011) /
               20011.0f -
           0.5f;
}

inline std::vector<float> ReadSoundFile(const std::string& path, SF_INFO* infoOut = nullptr) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return {};
    std::vector<float> data(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    if (infoOut)
        *infoOut = info;
    return data;
}

// A temporary folder, a virtual device installed in the audio output, a tap that keeps
// everything mixed, and a captured log that must hold no unexpected errors.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::mt19937_64 random{std::random_device{}()};
        folder = std::filesystem::temp_directory_path() / ("ringstep-audio-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        auto owned = std::make_unique<VirtualAudioDevice>();
        device = owned.get();
        ASSERT_TRUE(AudioSystem::SetDevice(std::move(owned)));
        tapId = AudioSystem::AddTap(
            [this](std::span<const float> block) { mixed.insert(mixed.end(), block.begin(), block.end()); });
    }

    void TearDown() override {
        AudioSystem::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (!expectErrors) {
            for (const std::string& message : log.Messages(LogLevel::Error))
                ADD_FAILURE() << "unexpected error: " << message;
        }
    }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    // A mono 48 kHz float WAV whose frame i is value(i).
    std::string WriteClipFile(const std::string& name, int frames, const std::function<float(int)>& value) {
        const std::string path = PathOf(name);
        WriteSoundFile(path, frames, 1, kOutputFrequency, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                       [&](int i, int) { return value(i); });
        return path;
    }

    // Mixes `frames` frames and returns the left channel of them.
    std::vector<float> MixLeft(int frames) {
        const size_t start = mixed.size();
        device->MixFrames(frames);
        std::vector<float> left;
        for (size_t i = start; i < mixed.size(); i += 2)
            left.push_back(mixed[i]);
        return left;
    }

    std::filesystem::path folder;
    VirtualAudioDevice* device = nullptr;
    std::vector<float> mixed;
    int tapId = 0;
    LogCapture log;
    bool expectErrors = false;
};

} // namespace engine::testing_audio
