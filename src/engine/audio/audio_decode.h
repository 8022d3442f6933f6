#pragma once

#include <cstdint>
#include <optional>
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

} // namespace engine
