#include "engine/audio/audio_decode.h"

#include "engine/audio/audio_format.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <span>

namespace engine {
namespace {

constexpr int64_t kReadChunkFrames = 65536;
// Beyond these the header is nonsense rather than an unusual recording.
constexpr int kMaxFrequency = 768000;
constexpr int kMaxChannels = 64;
// Clips are decoded whole into memory, so a header claiming more than an hour is broken
// too. libsndfile reports a length it cannot find (an OGG cut off part way) as the largest
// count there is; padding to that would never end.
constexpr int64_t kMaxLengthSec = 3600;
// The output is reserved up front from the header's length, but never more than ten
// minutes of it: a header that lies about its length must not cost a giant allocation
// before a single frame is read. Longer clips simply grow past it.
constexpr int64_t kMaxReservedFrames = int64_t{10} * 60 * kOutputFrequency;

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

struct StreamFreer {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamFreer>;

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
    if (info.frames > kMaxLengthSec * info.samplerate) {
        if (error)
            *error = info.frames == SF_COUNT_MAX ? std::string("the file's length is unknown (cut off?)")
                                                 : "a length of " + std::to_string(info.frames) +
                                                       " frames is beyond what a clip can hold";
        sf_close(file);
        return nullptr;
    }
    return SndFilePtr(file);
}

// Mono is doubled; of more channels the first two are kept. `out` holds 2 * frames floats.
void ToStereo(const float* in, int64_t frames, int channels, float* out) {
    for (int64_t i = 0; i < frames; ++i) {
        const float* frame = in + i * channels;
        out[2 * i] = frame[0];
        out[2 * i + 1] = channels == 1 ? frame[0] : frame[1];
    }
}

// How many source frames to hand the resampler at a time. SDL's stream starts every put
// on a whole output frame, dropping the fraction left over from the one before; chunks
// that come out as a whole number of output frames (a multiple of 147 at 44.1 kHz) keep
// the timing exact however many chunks a clip takes.
int64_t ChunkFrames(int frequency) {
    const int64_t period = frequency / std::gcd(frequency, kOutputFrequency);
    return period <= kReadChunkFrames ? kReadChunkFrames / period * period : kReadChunkFrames;
}

bool Fail(std::string* error, const char* what) {
    if (error)
        *error = std::string(what) + SDL_GetError();
    return false;
}

// Builds one clip's samples in the output format from source frames handed over chunk by
// chunk: each chunk is made stereo and, at another rate, resampled as it arrives, so no
// full-length copy exists besides the result. The result has exactly the length it was
// made for: what comes beyond it is dropped, and a short source is padded with silence.
class OutputBuilder {
public:
    OutputBuilder(int channels, int frequency, int64_t wantedFrames)
        : channels(channels), frequency(frequency), wanted(wantedFrames) {
        out.reserve(static_cast<size_t>(std::min(wanted, kMaxReservedFrames)) * kOutputChannels);
    }

    bool Start(std::string* error) {
        if (frequency == kOutputFrequency)
            return true;
        stream.reset(SDL_NewAudioStream(AUDIO_F32SYS, kOutputChannels, frequency, AUDIO_F32SYS,
                                        kOutputChannels, kOutputFrequency));
        return stream || Fail(error, "cannot create a resampler: ");
    }

    bool full() const { return framesBuilt() >= wanted; }
    // The number of source frames best handed to Put at a time.
    int64_t chunkFrames() const { return ChunkFrames(frequency); }

    // For a source already in the output format: room for up to `frames` frames, decoded
    // in place; Keep then says how many of them were filled.
    std::span<float> Room(int64_t frames) {
        const int64_t room = std::min(frames, wanted - framesBuilt());
        roomStart = out.size();
        out.resize(roomStart + static_cast<size_t>(room) * kOutputChannels);
        return std::span<float>(out).subspan(roomStart);
    }
    void Keep(int64_t frames) { out.resize(roomStart + static_cast<size_t>(frames) * kOutputChannels); }

    bool Put(const float* interleaved, int64_t frames, std::string* error) {
        if (!stream) {
            const int64_t take = std::min(frames, wanted - framesBuilt());
            if (take <= 0)
                return true;
            const size_t start = out.size();
            out.resize(start + static_cast<size_t>(take) * kOutputChannels);
            ToStereo(interleaved, take, channels, out.data() + start);
            return true;
        }
        const float* stereo = interleaved;
        if (channels != kOutputChannels) {
            scratch.resize(static_cast<size_t>(frames) * kOutputChannels);
            ToStereo(interleaved, frames, channels, scratch.data());
            stereo = scratch.data();
        }
        const int64_t bytes = frames * kOutputChannels * static_cast<int64_t>(sizeof(float));
        if (SDL_AudioStreamPut(stream.get(), stereo, static_cast<int>(bytes)) != 0)
            return Fail(error, "resampling failed: ");
        return Drain(error);
    }

    std::optional<std::vector<float>> Finish(std::string* error) {
        if (stream && !full()) {
            // SDL's stream keeps back the last 512 frames it was given (or their length in
            // output frames, if that is more), even when flushed. Silence fed after the end
            // pushes the whole tail out; what comes past the wanted length is dropped.
            const int64_t tailFrames = 1024 * (1 + frequency / kOutputFrequency);
            scratch.assign(static_cast<size_t>(tailFrames) * kOutputChannels, 0.0f);
            const int64_t bytes = tailFrames * kOutputChannels * static_cast<int64_t>(sizeof(float));
            if (SDL_AudioStreamPut(stream.get(), scratch.data(), static_cast<int>(bytes)) != 0 ||
                SDL_AudioStreamFlush(stream.get()) != 0) {
                Fail(error, "resampling failed: ");
                return std::nullopt;
            }
            if (!Drain(error))
                return std::nullopt;
        }
        // The resampler's rounding may leave it a frame or two short of the header's length,
        // and a truncated file decodes short: the header wins, so a clip's length never
        // changes when it is decoded.
        out.resize(static_cast<size_t>(wanted) * kOutputChannels, 0.0f);
        return std::move(out);
    }

private:
    int64_t framesBuilt() const { return static_cast<int64_t>(out.size()) / kOutputChannels; }

    // Moves what the resampler has ready into the result, up to the wanted length.
    bool Drain(std::string* error) {
        constexpr int kFrameBytes = kOutputChannels * sizeof(float);
        const int available = SDL_AudioStreamAvailable(stream.get()) / kFrameBytes;
        const int64_t take = std::min<int64_t>(available, wanted - framesBuilt());
        if (take <= 0)
            return true;
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(take) * kOutputChannels);
        const int got =
            SDL_AudioStreamGet(stream.get(), out.data() + start, static_cast<int>(take) * kFrameBytes);
        if (got < 0) {
            out.resize(start);
            return Fail(error, "resampling failed: ");
        }
        out.resize(start + static_cast<size_t>(got / kFrameBytes) * kOutputChannels);
        return true;
    }

    const int channels;
    const int frequency;
    const int64_t wanted;
    std::vector<float> out;
    size_t roomStart = 0;
    std::vector<float> scratch;
    StreamPtr stream;
};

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
    OutputBuilder builder(channels, frequency, OutputFrameCount(frames, frequency));
    if (!builder.Start(error))
        return std::nullopt;
    // In chunks, so that the resampler's own queue stays small.
    const int64_t chunk = builder.chunkFrames();
    for (int64_t done = 0; done < frames && !builder.full(); done += chunk) {
        const int64_t count = std::min(chunk, frames - done);
        if (!builder.Put(interleaved + done * channels, count, error))
            return std::nullopt;
    }
    return builder.Finish(error);
}

std::optional<std::vector<float>> DecodeSoundFile(const std::string& path, std::string* error) {
    SF_INFO info;
    SndFilePtr file = OpenSoundFile(path, info, error);
    if (!file)
        return std::nullopt;

    OutputBuilder builder(info.channels, info.samplerate, OutputFrameCount(info.frames, info.samplerate));
    if (!builder.Start(error))
        return std::nullopt;
    int64_t readFrames = 0;
    if (info.channels == kOutputChannels && info.samplerate == kOutputFrequency) {
        // Already the output format: decode straight into the result.
        while (!builder.full()) {
            const std::span<float> room = builder.Room(kReadChunkFrames);
            const sf_count_t got = sf_readf_float(file.get(), room.data(),
                                                  static_cast<sf_count_t>(room.size() / kOutputChannels));
            builder.Keep(std::max<sf_count_t>(got, 0));
            if (got <= 0)
                break;
            readFrames += got;
        }
    } else {
        const int64_t chunkFrames = builder.chunkFrames();
        std::vector<float> chunk(static_cast<size_t>(chunkFrames) * info.channels);
        while (!builder.full()) {
            const sf_count_t got = sf_readf_float(file.get(), chunk.data(), chunkFrames);
            if (got <= 0)
                break;
            readFrames += got;
            if (!builder.Put(chunk.data(), got, error))
                return std::nullopt;
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        if (error)
            *error = sf_strerror(file.get());
        return std::nullopt;
    }
    if (readFrames == 0 && info.frames > 0) {
        if (error)
            *error = "no audio data could be decoded";
        return std::nullopt;
    }
    return builder.Finish(error);
}

} // namespace engine
