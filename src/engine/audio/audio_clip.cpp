/*
 * Creates audio clips from memory or from a file's header and hands out their sound either as
 * whole decoded samples or as a stream. AcquireSamples looks first at the samples the clip keeps,
 * then in a cache shared by file path, and decodes only when both are empty; GetData copies from
 * its result. A clip's mutex guards its kept samples and its failure flag, and the cache has its
 * own mutex, taken after the clip's. A failed decode or stream open is remembered, so later
 * requests give nothing without trying again.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/clip_stream.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace engine {
namespace {

// Clips up to this long keep their samples once decoded.
constexpr int64_t kKeepDecodedFrames = int64_t{10} * kOutputFrequency;

std::shared_ptr<const AudioSamples> DecodeToLength(const std::string& path, int64_t frameCount,
                                                   std::string* error) {
    auto decoded = DecodeSoundFile(path, error);
    if (!decoded)
        return nullptr;
    auto samples = std::make_shared<AudioSamples>();
    samples->data = std::move(*decoded);
    // The header said how long the clip is; keep to it even if the file changed since.
    samples->data.resize(static_cast<size_t>(frameCount) * kOutputChannels, 0.0f);
    return samples;
}

// Decoded samples by file path, weakly: the entry dies with the last holder.
class SamplesCache {
public:
    // Locking the weak handle takes ownership in one step, so the samples cannot be freed between
    // the check and the return. A dead entry is removed on the way.
    std::shared_ptr<const AudioSamples> Find(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = entries.find(path);
        if (it == entries.end())
            return nullptr;
        auto samples = it->second.lock();
        if (!samples)
            entries.erase(it);
        return samples;
    }

    void Put(const std::string& path, const std::shared_ptr<const AudioSamples>& samples) {
        std::lock_guard lock(mutex);
        // Sweeps out dead entries for all paths, since those of files nobody asks for again would
        // otherwise stay in the map.
        std::erase_if(entries, [](const auto& entry) { return entry.second.expired(); });
        entries[path] = samples;
    }

private:
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<const AudioSamples>> entries;
};

// Built on first use and shared by the clips, so two clips of the same file can find each other's
// samples.
SamplesCache& Cache() {
    static SamplesCache cache;
    return cache;
}

} // namespace

AudioClip::AudioClip(std::string name, std::string path, int64_t frames,
                     std::shared_ptr<const AudioSamples> kept)
    : clipName(std::move(name)), path(std::move(path)), frameCount(frames), kept(std::move(kept)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> interleaved,
                                             int channels, int frequency) {
    std::string error;
    // An incomplete last frame is dropped: 7 floats in 2 channels make 3 frames. A channel count
    // of zero or less skips the division and is refused by the conversion.
    const int64_t frames = channels > 0 ? static_cast<int64_t>(interleaved.size()) / channels : 0;
    auto converted = ConvertToOutputFormat(interleaved.data(), frames, channels, frequency, &error);
    if (!converted) {
        Debug::LogError(fmt::format("Audio: cannot make clip '{}' ({}); clip skipped", name, error));
        return nullptr;
    }
    auto samples = std::make_shared<AudioSamples>();
    samples->data = std::move(*converted);
    // Read before the call below, because the order in which arguments are evaluated is
    // unspecified and samples may already have been moved from.
    const int64_t outFrames = samples->frames();
    return std::make_shared<AudioClip>(std::move(name), std::string(), outFrames, std::move(samples));
}

// Reads only the header. The length is converted to output frames, so 441 frames at 44.1 kHz give
// a clip of 480, and decoding later is held to that count.
std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::string error;
    auto info = ProbeSoundFile(path, &error);
    if (!info) {
        Debug::LogError(fmt::format("Audio: cannot open clip file '{}' ({}); clip skipped", path, error));
        return nullptr;
    }
    std::string name = std::filesystem::path(path).stem().string();
    return std::make_shared<AudioClip>(std::move(name), path, OutputFrameCount(info->frames, info->frequency),
                                       nullptr);
}

float AudioClip::length() const {
    // The division is done in double because both counts are integers: 72000 frames at 48 kHz are
    // 1.5 s, not 1.
    return static_cast<float>(static_cast<double>(frameCount) / kOutputFrequency);
}

int AudioClip::frequency() const {
    return kOutputFrequency;
}

int AudioClip::channels() const {
    return kOutputChannels;
}

bool AudioClip::isDecoded() const {
    std::lock_guard lock(mutex);
    if (kept)
        return true;
    return !path.empty() && Cache().Find(path) != nullptr;
}

// Takes no lock, as OpenStream calls it while holding the mutex, which is not recursive. A clip of
// exactly 10 s is still kept whole; one frame more makes it streamed.
bool AudioClip::isStreamed() const {
    return !path.empty() && frameCount > kKeepDecodedFrames;
}

std::shared_ptr<ClipStream> AudioClip::OpenStream(bool isFedAhead) const {
    std::lock_guard lock(mutex);
    if (!isStreamed() || decodeFailed)
        return nullptr;
    std::string error;
    auto stream = ClipStream::Open(path, frameCount, isFedAhead, &error);
    if (stream) {
        ++openedStreams;
        return stream;
    }
    // The flag is shared with AcquireSamples, so a failure in either one stops both and is logged
    // once.
    decodeFailed = true;
    LogUndecodableClip(path, error);
    return nullptr;
}

// The mutex is held through the decode, so a second caller on this clip waits and then finds the
// result instead of decoding again.
std::shared_ptr<const AudioSamples> AudioClip::AcquireSamples() const {
    std::lock_guard lock(mutex);
    if (kept)
        return kept;
    if (path.empty() || decodeFailed)
        return nullptr;
    if (auto cached = Cache().Find(path)) {
        // A longer clip is returned without being kept, so its samples go away once the last
        // caller lets go.
        if (frameCount <= kKeepDecodedFrames)
            kept = cached;
        return cached;
    }
    std::string error;
    std::shared_ptr<const AudioSamples> samples = DecodeToLength(path, frameCount, &error);
    if (!samples) {
        decodeFailed = true;
        LogUndecodableClip(path, error);
        return nullptr;
    }
    Cache().Put(path, samples);
    if (frameCount <= kKeepDecodedFrames)
        kept = samples;
    return samples;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    // An offset equal to the length is accepted: it copies nothing and returns true.
    if (offsetSamples < 0 || offsetSamples > frameCount)
        return false;
    auto samples = AcquireSamples();
    if (!samples)
        return false;
    const size_t start = static_cast<size_t>(offsetSamples) * kOutputChannels;
    // Counted in floats, not frames. For a clip of 5 stereo frames and offset 3, start is 6 of 10
    // floats, so at most 4 are copied and the rest of a larger buffer stays as it was.
    const size_t count = std::min(data.size(), samples->data.size() - start);
    std::copy_n(samples->data.begin() + static_cast<std::ptrdiff_t>(start), count, data.begin());
    return true;
}

} // namespace engine
