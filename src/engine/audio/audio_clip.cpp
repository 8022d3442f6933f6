#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_format.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

// Clips up to this long keep their samples once decoded.
constexpr int64_t kKeepDecodedFrames = int64_t{10} * kOutputFrequency;

// The outcome of decoding a file on a worker thread.
struct DecodeResult {
    std::shared_ptr<const AudioSamples> samples;
    std::string error; // when samples is none
};
using PendingDecode = std::shared_future<DecodeResult>;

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

// Decoded samples by file path, weakly: the entry dies with the last holder. Decodes
// under way are listed by path too, so a file is decoded once however many clips ask.
class SamplesCache {
public:
    std::shared_ptr<const AudioSamples> Find(const std::string& path) {
        std::lock_guard lock(mutex);
        SettleLocked();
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
        std::erase_if(entries, [](const auto& entry) { return entry.second.expired(); });
        entries[path] = samples;
    }

    // The decode of path under way, or none.
    std::optional<PendingDecode> FindPending(const std::string& path) {
        std::lock_guard lock(mutex);
        SettleLocked();
        auto it = pending.find(path);
        if (it == pending.end())
            return std::nullopt;
        return it->second;
    }

    PendingDecode StartDecode(const std::string& path, int64_t frameCount) {
        std::lock_guard lock(mutex);
        PendingDecode decode = std::async(std::launch::async, [path, frameCount] {
                                   DecodeResult result;
                                   result.samples = DecodeToLength(path, frameCount, &result.error);
                                   return result;
                               }).share();
        pending[path] = decode;
        return decode;
    }

private:
    // Finished decodes become weak entries, so the samples live only as long as a
    // source holds them; failed ones are dropped and reported by whoever waits on them.
    void SettleLocked() {
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++it;
                continue;
            }
            if (it->second.get().samples)
                entries[it->first] = it->second.get().samples;
            it = pending.erase(it);
        }
    }

    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<const AudioSamples>> entries;
    std::unordered_map<std::string, PendingDecode> pending;
};

std::atomic<bool>& IsDecodeAheadOn() {
    static std::atomic<bool> isOn{false};
    return isOn;
}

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
    const int64_t frames = channels > 0 ? static_cast<int64_t>(interleaved.size()) / channels : 0;
    auto converted = ConvertToOutputFormat(interleaved.data(), frames, channels, frequency, &error);
    if (!converted) {
        Debug::LogError(fmt::format("Audio: cannot make clip '{}' ({}); clip skipped", name, error));
        return nullptr;
    }
    auto samples = std::make_shared<AudioSamples>();
    samples->data = std::move(*converted);
    const int64_t outFrames = samples->frames();
    return std::make_shared<AudioClip>(std::move(name), std::string(), outFrames, std::move(samples));
}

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
    return !path.empty() && (Cache().Find(path) != nullptr || Cache().FindPending(path).has_value());
}

void AudioClip::SetDecodeAhead(bool isOn) {
    IsDecodeAheadOn() = isOn;
}

std::shared_future<void> AudioClip::DecodeAhead() const {
    if (!IsDecodeAheadOn())
        return {};
    std::lock_guard lock(mutex);
    const bool isInHand = kept || path.empty() || decodeFailed || Cache().Find(path) != nullptr;
    if (isInHand || frameCount <= kKeepDecodedFrames)
        return {};
    PendingDecode decode = Cache().FindPending(path).value_or(PendingDecode());
    if (!decode.valid())
        decode = Cache().StartDecode(path, frameCount);
    // The caller's handle keeps the decode's result, and so the samples, alive.
    return std::async(std::launch::deferred, [decode] { decode.wait(); }).share();
}

std::shared_ptr<const AudioSamples> AudioClip::AcquireSamples() const {
    std::lock_guard lock(mutex);
    if (kept)
        return kept;
    if (path.empty() || decodeFailed)
        return nullptr;
    if (auto cached = Cache().Find(path)) {
        if (frameCount <= kKeepDecodedFrames)
            kept = cached;
        return cached;
    }
    std::string error;
    std::shared_ptr<const AudioSamples> samples;
    if (auto decode = Cache().FindPending(path)) {
        const DecodeResult& result = decode->get();
        samples = result.samples;
        error = result.error;
    } else {
        samples = DecodeToLength(path, frameCount, &error);
    }
    if (!samples) {
        decodeFailed = true;
        Debug::LogError(
            fmt::format("Audio: cannot decode clip file '{}' ({}); playing silence", path, error));
        return nullptr;
    }
    Cache().Put(path, samples);
    if (frameCount <= kKeepDecodedFrames)
        kept = samples;
    return samples;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > frameCount)
        return false;
    auto samples = AcquireSamples();
    if (!samples)
        return false;
    const size_t start = static_cast<size_t>(offsetSamples) * kOutputChannels;
    const size_t count = std::min(data.size(), samples->data.size() - start);
    std::copy_n(samples->data.begin() + static_cast<std::ptrdiff_t>(start), count, data.begin());
    return true;
}

} // namespace engine
