#include "engine/audio/audio_decode.h"

#include "engine/audio/audio_format.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

constexpr int64_t kReadChunkFrames = 65536;
// Beyond these the header is nonsense rather than an unusual recording.
constexpr int kMaxFrequency = 768000;
constexpr int kMaxChannels = 64;

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

struct StreamFreer {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

SndFilePtr OpenSoundFile(const std::string& path, SF_INFO& info, std::string* error) {
    info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        if (error)
            *error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.samplerate <= 0 || info.samplerate > kMaxFrequency || info.channels <= 0 ||
        info.channels > kMaxChannels || info.frames < 0) {
        if (error)
            *error = "unsupported format (rate " + std::to_string(info.samplerate) + ", channels " +
                     std::to_string(info.channels) + ")";
        sf_close(file);
        return nullptr;
    }
    return SndFilePtr(file);
}

void ToStereo(const float* in, int64_t frames, int channels, std::vector<float>& out) {
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(frames) * 2);
    float* dst = out.data() + start;
    for (int64_t i = 0; i < frames; ++i) {
        const float* frame = in + i * channels;
        dst[2 * i] = frame[0];
        dst[2 * i + 1] = channels == 1 ? frame[0] : frame[1];
    }
}

bool DrainStream(SDL_AudioStream* stream, std::vector<float>& out, std::string* error) {
    const int available = SDL_AudioStreamAvailable(stream);
    if (available <= 0)
        return true;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, out.data() + start, available);
    if (got < 0) {
        if (error)
            *error = std::string("resampling failed: ") + SDL_GetError();
        return false;
    }
    out.resize(start + static_cast<size_t>(got) / sizeof(float));
    return true;
}

// Stereo at the source rate in, stereo at the output rate out, in chunks so the stream's
// own queue stays small.
bool Resample(const std::vector<float>& stereo, int frequency, std::vector<float>& out, std::string* error) {
    std::unique_ptr<SDL_AudioStream, StreamFreer> stream(SDL_NewAudioStream(
        AUDIO_F32SYS, kOutputChannels, frequency, AUDIO_F32SYS, kOutputChannels, kOutputFrequency));
    if (!stream) {
        if (error)
            *error = std::string("cannot create a resampler: ") + SDL_GetError();
        return false;
    }
    const size_t chunk = static_cast<size_t>(kReadChunkFrames) * kOutputChannels;
    for (size_t offset = 0; offset < stereo.size(); offset += chunk) {
        const size_t count = std::min(chunk, stereo.size() - offset);
        if (SDL_AudioStreamPut(stream.get(), stereo.data() + offset,
                               static_cast<int>(count * sizeof(float))) != 0) {
            if (error)
                *error = std::string("resampling failed: ") + SDL_GetError();
            return false;
        }
        if (!DrainStream(stream.get(), out, error))
            return false;
    }
    if (SDL_AudioStreamFlush(stream.get()) != 0) {
        if (error)
            *error = std::string("resampling failed: ") + SDL_GetError();
        return false;
    }
    return DrainStream(stream.get(), out, error);
}

} // namespace

int64_t OutputFrameCount(int64_t frames, int frequency) {
    if (frequency <= 0 || frames <= 0)
        return 0;
    if (frequency == kOutputFrequency)
        return frames;
    return static_cast<int64_t>(std::llround(static_cast<double>(frames) * kOutputFrequency / frequency));
}

std::optional<SoundFileInfo> ProbeSoundFile(const std::string& path, std::string* error) {
    SF_INFO info;
    SndFilePtr file = OpenSoundFile(path, info, error);
    if (!file)
        return std::nullopt;
    return SoundFileInfo{info.frames, info.samplerate, info.channels};
}

std::optional<std::vector<float>> ConvertToOutputFormat(const float* interleaved, int64_t frames,
                                                        int channels, int frequency, std::string* error) {
    if (channels <= 0 || frequency <= 0 || frequency > kMaxFrequency || frames < 0) {
        if (error)
            *error = "unsupported format (rate " + std::to_string(frequency) + ", channels " +
                     std::to_string(channels) + ")";
        return std::nullopt;
    }
    std::vector<float> stereo;
    stereo.reserve(static_cast<size_t>(frames) * kOutputChannels);
    ToStereo(interleaved, frames, channels, stereo);
    const int64_t wanted = OutputFrameCount(frames, frequency);
    if (frequency == kOutputFrequency)
        return stereo;

    std::vector<float> out;
    out.reserve(static_cast<size_t>(wanted) * kOutputChannels + 64);
    if (!Resample(stereo, frequency, out, error))
        return std::nullopt;
    // The resampler's own rounding may differ by a few frames from the header's length;
    // the header wins so that a clip's length never changes when it is decoded.
    out.resize(static_cast<size_t>(wanted) * kOutputChannels, 0.0f);
    return out;
}

std::optional<std::vector<float>> DecodeSoundFile(const std::string& path, std::string* error) {
    SF_INFO info;
    SndFilePtr file = OpenSoundFile(path, info, error);
    if (!file)
        return std::nullopt;

    // Read by chunks rather than trusting the header's frame count with one allocation.
    std::vector<float> raw;
    std::vector<float> chunk(static_cast<size_t>(kReadChunkFrames) * info.channels);
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kReadChunkFrames);
        if (got <= 0)
            break;
        raw.insert(raw.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        if (error)
            *error = sf_strerror(file.get());
        return std::nullopt;
    }
    const int64_t readFrames = static_cast<int64_t>(raw.size()) / info.channels;
    if (readFrames == 0 && info.frames > 0) {
        if (error)
            *error = "no audio data could be decoded";
        return std::nullopt;
    }
    auto out = ConvertToOutputFormat(raw.data(), readFrames, info.channels, info.samplerate, error);
    if (!out)
        return std::nullopt;
    // A truncated file decodes short: pad with silence so the length stays the header's.
    out->resize(static_cast<size_t>(OutputFrameCount(info.frames, info.samplerate)) * kOutputChannels, 0.0f);
    return out;
}

} // namespace engine
