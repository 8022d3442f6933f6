#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct SoundFileInfo {
    int64_t frames = 0; // in the file's own rate
    int frequency = 0;
    int channels = 0;
};

// Reads only the header of an OGG, WAV or FLAC file (whatever libsndfile opens). A header
// without a plausible length (unknown, or over an hour) is refused like a broken one.
// On failure returns none with the reason in *error; never logs.
std::optional<SoundFileInfo> ProbeSoundFile(const std::string& path, std::string* error);

// Decodes a whole sound file into the output format (see audio_format.h). The result has
// exactly OutputFrameCount(info.frames, info.frequency) frames, so a clip's length is known
// from its header before it is decoded. Never logs.
std::optional<std::vector<float>> DecodeSoundFile(const std::string& path, std::string* error);

// Converts interleaved float frames of any channel count and rate to the output format:
// mono is doubled, only the first two of more channels are kept (front left and right in
// WAVE order), and other rates are resampled by SDL's band-limited resampler.
std::optional<std::vector<float>> ConvertToOutputFormat(const float* interleaved, int64_t frames,
                                                        int channels, int frequency, std::string* error);

// The number of output frames that `frames` at `frequency` become.
int64_t OutputFrameCount(int64_t frames, int frequency);

enum class DecodeStep { More, Done, Failed };

// A sound file decoded into the output format a piece at a time, holding no more than one
// read chunk of it. It gives exactly the frames DecodeSoundFile gives, wherever it was
// sought to. Never logs; not thread-safe.
class SoundFileStream {
public:
    // None, with the reason in *error, when the file does not open (see ProbeSoundFile).
    static std::unique_ptr<SoundFileStream> Open(const std::string& path, std::string* error);
    ~SoundFileStream();

    // The output length, as DecodeSoundFile would make it, and the next frame to read.
    int64_t frames() const { return length; }
    int64_t position() const { return at; }

    // Decodes the next frames into out (interleaved stereo) and returns how many; fewer
    // than fit only at the end. -1, with the reason in *error, when the file fails to decode.
    int64_t Read(std::span<float> out, std::string* error);
    // Moves to `frame` (clamped to the clip). Going back decodes again from the start, so
    // it costs as much as reading up to there. False when the file fails to decode.
    bool Seek(int64_t frame, std::string* error);

private:
    struct State;
    SoundFileStream();
    bool Restart(std::string* error);
    int64_t Pull(float* out, int64_t frames, std::string* error);

    std::unique_ptr<State> state;
    int64_t length = 0;
    int64_t at = 0;
    int64_t taken = 0; // frames of the builder's pending ones already read
    bool ended = false;
};

} // namespace engine
