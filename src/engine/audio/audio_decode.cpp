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
    // A builder that will hand its frames on as they come (Drop) reserves nothing up front.
    OutputBuilder(int channels, int frequency, int64_t wantedFrames, bool reserveWhole = true)
        : channels(channels), frequency(frequency), wanted(wantedFrames) {
        if (reserveWhole)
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

    // The frames built and not yet dropped, and forgetting them (their count still counts
    // toward the wanted length).
    std::span<const float> pending() const { return out; }
    void Drop() {
        dropped += static_cast<int64_t>(out.size()) / kOutputChannels;
        out.clear();
    }

    std::optional<std::vector<float>> Finish(std::string* error) {
        if (!End(error))
            return std::nullopt;
        return std::move(out);
    }

    // Flushes the resampler and pads to the wanted length once the source has run out.
    bool End(std::string* error) {
        if (stream && !full()) {
            // SDL's stream keeps back the last 512 frames it was given (or their length in
            // output frames, if that is more), even when flushed. Silence fed after the end
            // pushes the whole tail out; what comes past the wanted length is dropped.
            const int64_t tailFrames = 1024 * (1 + frequency / kOutputFrequency);
            scratch.assign(static_cast<size_t>(tailFrames) * kOutputChannels, 0.0f);
            const int64_t bytes = tailFrames * kOutputChannels * static_cast<int64_t>(sizeof(float));
            if (SDL_AudioStreamPut(stream.get(), scratch.data(), static_cast<int>(bytes)) != 0 ||
                SDL_AudioStreamFlush(stream.get()) != 0)
                return Fail(error, "resampling failed: ");
            if (!Drain(error))
                return false;
        }
        // The resampler's rounding may leave it a frame or two short of the header's length,
        // and a truncated file decodes short: the header wins, so a clip's length never
        // changes when it is decoded.
        out.resize(static_cast<size_t>(std::max<int64_t>(wanted - dropped, 0)) * kOutputChannels, 0.0f);
        return true;
    }

private:
    int64_t framesBuilt() const { return dropped + static_cast<int64_t>(out.size()) / kOutputChannels; }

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
    int64_t dropped = 0;
    size_t roomStart = 0;
    std::vector<float> scratch;
    StreamPtr stream;
};

// Reads a file chunk by chunk into an OutputBuilder, so a whole decode and a stream make
// the very same frames.
struct FileDecoder {
    FileDecoder(SNDFILE* file, const SF_INFO& info, bool reserveWhole)
        : file(file), info(info), builder(info.channels, info.samplerate,
                                          OutputFrameCount(info.frames, info.samplerate), reserveWhole) {}

    bool Start(std::string* error) {
        if (!builder.Start(error))
            return false;
        if (!isOutputFormat())
            chunk.resize(static_cast<size_t>(builder.chunkFrames()) * info.channels);
        return true;
    }

    bool isOutputFormat() const {
        return info.channels == kOutputChannels && info.samplerate == kOutputFrequency;
    }

    // Decodes the next chunk; at the file's end, checks it and finishes the builder.
    DecodeStep Next(std::string* error) {
        if (!builder.full()) {
            sf_count_t got = 0;
            if (isOutputFormat()) {
                // Already the output format: decode straight into the result.
                const std::span<float> room = builder.Room(kReadChunkFrames);
                got =
                    sf_readf_float(file, room.data(), static_cast<sf_count_t>(room.size() / kOutputChannels));
                builder.Keep(std::max<sf_count_t>(got, 0));
            } else {
                got = sf_readf_float(file, chunk.data(), builder.chunkFrames());
                if (got > 0 && !builder.Put(chunk.data(), got, error))
                    return DecodeStep::Failed;
            }
            if (got > 0) {
                readFrames += got;
                return DecodeStep::More;
            }
        }
        if (sf_error(file) != SF_ERR_NO_ERROR) {
            if (error)
                *error = sf_strerror(file);
            return DecodeStep::Failed;
        }
        if (readFrames == 0 && info.frames > 0) {
            if (error)
                *error = "no audio data could be decoded";
            return DecodeStep::Failed;
        }
        return builder.End(error) ? DecodeStep::Done : DecodeStep::Failed;
    }

    SNDFILE* file;
    const SF_INFO info;
    OutputBuilder builder;
    std::vector<float> chunk;
    int64_t readFrames = 0;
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
    FileDecoder decoder(file.get(), info, true);
    if (!decoder.Start(error))
        return std::nullopt;
    DecodeStep step = DecodeStep::More;
    while (step == DecodeStep::More)
        step = decoder.Next(error);
    if (step == DecodeStep::Failed)
        return std::nullopt;
    return decoder.builder.Finish(error);
}

struct SoundFileStream::State {
    SndFilePtr file;
    SF_INFO info{};
    std::unique_ptr<FileDecoder> decoder;
};

SoundFileStream::SoundFileStream() : state(std::make_unique<State>()) {}
SoundFileStream::~SoundFileStream() = default;

std::unique_ptr<SoundFileStream> SoundFileStream::Open(const std::string& path, std::string* error) {
    auto stream = std::unique_ptr<SoundFileStream>(new SoundFileStream());
    State& state = *stream->state;
    state.file = OpenSoundFile(path, state.info, error);
    if (!state.file)
        return nullptr;
    stream->length = OutputFrameCount(state.info.frames, state.info.samplerate);
    if (!stream->Restart(error))
        return nullptr;
    return stream;
}

bool SoundFileStream::Restart(std::string* error) {
    if (sf_seek(state->file.get(), 0, SEEK_SET) != 0) {
        if (error)
            *error = sf_strerror(state->file.get());
        return false;
    }
    state->decoder = std::make_unique<FileDecoder>(state->file.get(), state->info, false);
    at = 0;
    taken = 0;
    ended = false;
    return state->decoder->Start(error);
}

int64_t SoundFileStream::Pull(float* out, int64_t frames, std::string* error) {
    FileDecoder& decoder = *state->decoder;
    int64_t done = 0;
    while (done < frames) {
        const std::span<const float> pending = decoder.builder.pending();
        const int64_t ready = static_cast<int64_t>(pending.size()) / kOutputChannels - taken;
        if (ready > 0) {
            const int64_t count = std::min(ready, frames - done);
            if (out != nullptr)
                std::copy_n(pending.data() + taken * kOutputChannels, count * kOutputChannels,
                            out + done * kOutputChannels);
            taken += count;
            done += count;
            continue;
        }
        if (ended)
            break;
        decoder.builder.Drop();
        taken = 0;
        const DecodeStep step = decoder.Next(error);
        if (step == DecodeStep::Failed)
            return -1;
        ended = step == DecodeStep::Done;
    }
    at += done;
    return done;
}

int64_t SoundFileStream::Read(std::span<float> out, std::string* error) {
    return Pull(out.data(), static_cast<int64_t>(out.size()) / kOutputChannels, error);
}

bool SoundFileStream::Seek(int64_t frame, std::string* error) {
    frame = std::clamp<int64_t>(frame, 0, length);
    // Decoding again from the start and skipping gives exactly the frames a whole decode
    // has there, resampled or not; a seek in the file would restart the resampler's filter.
    if (frame < at && !Restart(error))
        return false;
    return Pull(nullptr, frame - at, error) >= 0;
}

} // namespace engine
