#include "engine/audio/clip_stream.h"

#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_format.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace engine {
namespace {

// Frames decoded at a time: small against the window, so a read that decodes where it
// stands waits for little more than it needs.
constexpr int64_t kPieceFrames = 4096;
// A read this far past the window is served by decoding on to it rather than afresh.
constexpr int64_t kReachFrames = ClipStream::kWindowFrames / 2;
// How often the worker looks at the streams it feeds, besides being woken.
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);

// The one worker thread that keeps streams on sound cards decoded ahead. It sleeps until
// a stream fed ahead exists, then looks at them every few milliseconds.
class StreamWorker {
public:
    static StreamWorker& Get() {
        static StreamWorker worker;
        return worker;
    }

    ~StreamWorker() {
        {
            std::lock_guard lock(mutex);
            isStopping = true;
        }
        wake.notify_one();
        if (thread.joinable())
            thread.join();
    }

    void Add(const std::shared_ptr<ClipStream>& stream) {
        std::lock_guard lock(mutex);
        std::erase_if(streams, [](const auto& entry) { return entry.expired(); });
        streams.push_back(stream);
        if (!thread.joinable())
            thread = std::thread([this] { Run(); });
    }

    // Any thread, the audio thread too: it only flags and signals.
    void Wake() {
        isWoken = true;
        wake.notify_one();
    }

    std::atomic<bool> isHeld{false};

private:
    void Run() {
        std::vector<std::shared_ptr<ClipStream>> live;
        bool isAnyFed = false;
        while (true) {
            {
                std::unique_lock lock(mutex);
                const auto isDue = [this] { return isStopping || isWoken.load(); };
                if (isAnyFed)
                    wake.wait_for(lock, kFeedPeriod, isDue);
                else
                    wake.wait(lock, isDue);
                if (isStopping)
                    return;
                isWoken = false;
                for (const auto& entry : streams)
                    if (auto stream = entry.lock())
                        live.push_back(std::move(stream));
            }
            isAnyFed = false;
            for (bool isBusy = true; isBusy;) {
                isBusy = false;
                for (const auto& stream : live) {
                    if (!stream->isFedAhead() || isHeld)
                        continue;
                    isAnyFed = true;
                    isBusy = stream->FeedAhead() || isBusy;
                }
            }
            // A stream whose source let it go ends here, off the mixing thread.
            live.clear();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> isWoken{false};
    bool isStopping = false;
    std::vector<std::weak_ptr<ClipStream>> streams;
    std::thread thread;
};

} // namespace

void LogUndecodableClip(const std::string& path, const std::string& error) {
    Debug::LogError(fmt::format("Audio: cannot decode clip file '{}' ({}); playing silence", path, error));
}

ClipStream::ClipStream(std::string path, int64_t lengthFrames, std::unique_ptr<SoundFileStream> decoder,
                       bool isFedAhead)
    : path(std::move(path)), length(lengthFrames), decoder(std::move(decoder)),
      piece(static_cast<size_t>(kPieceFrames) * kOutputChannels),
      ring(static_cast<size_t>(kWindowFrames) * kOutputChannels), fedAhead(isFedAhead) {}

ClipStream::~ClipStream() = default;

std::shared_ptr<ClipStream> ClipStream::Open(const std::string& path, int64_t lengthFrames, bool isFedAhead,
                                             std::string* error) {
    auto decoder = SoundFileStream::Open(path, error);
    if (!decoder)
        return nullptr;
    auto stream = std::make_shared<ClipStream>(path, lengthFrames, std::move(decoder), isFedAhead);
    StreamWorker::Get().Add(stream);
    if (isFedAhead)
        StreamWorker::Get().Wake();
    return stream;
}

void ClipStream::HoldWorker(bool isHeld) {
    StreamWorker::Get().isHeld = isHeld;
    if (!isHeld)
        StreamWorker::Get().Wake();
}

int64_t ClipStream::SequenceOfLocked(int64_t frame, bool looping) const {
    if (length <= 0)
        return -1;
    int64_t sequence = frame - origin;
    if (sequence < 0)
        sequence += length; // only reached through the clip's end, in a window decoded looping
    // The window is shorter than the clip, so at most one lap of it is held.
    if (sequence < heldFrom)
        sequence += (heldFrom - sequence + length - 1) / length * length;
    const bool isHeld = sequence >= heldFrom && sequence < heldTo;
    // Further on is reached by decoding on, though not through the end of a clip that
    // does not loop (the decode stops there).
    const bool isReached =
        sequence >= heldTo && sequence - heldTo <= kReachFrames && (looping || origin + sequence < length);
    return isHeld || isReached ? sequence : -1;
}

void ClipStream::CopyLocked(int64_t sequence, int64_t count, float* out) const {
    while (count > 0) {
        const int64_t slot = sequence % kWindowFrames;
        const int64_t run = std::min(count, kWindowFrames - slot);
        std::copy_n(ring.data() + slot * kOutputChannels, run * kOutputChannels, out);
        out += run * kOutputChannels;
        sequence += run;
        count -= run;
    }
}

bool ClipStream::Read(int64_t from, int64_t count, bool looping, bool decodeHere, float* out) {
    {
        std::lock_guard lock(ringMutex);
        isLooping = looping;
        const int64_t sequence = SequenceOfLocked(from, looping);
        if (sequence >= heldFrom && sequence + count <= heldTo) {
            CopyLocked(sequence, count, out);
            lastRead = sequence;
            return true;
        }
        if (!decodeHere) {
            if (sequence < 0)
                wanted = from;
            else
                lastRead = sequence;
            fedAhead = true;
            StreamWorker::Get().Wake();
            return false;
        }
    }
    std::lock_guard decodeLock(decodeMutex);
    if (decodeFailed)
        return false;
    int64_t sequence = 0;
    {
        std::lock_guard lock(ringMutex);
        sequence = SequenceOfLocked(from, looping);
    }
    if (sequence < 0) {
        if (!RestartLocked(from))
            return false;
        sequence = 0;
    }
    while (true) {
        {
            std::lock_guard lock(ringMutex);
            if (heldTo >= sequence + count) {
                CopyLocked(sequence, count, out);
                lastRead = sequence;
                return true;
            }
        }
        if (!DecodePieceLocked(looping))
            return false;
    }
}

void ClipStream::Seek(int64_t frame) {
    if (!fedAhead)
        return;
    {
        std::lock_guard lock(ringMutex);
        const int64_t sequence = SequenceOfLocked(frame, isLooping);
        if (sequence < 0)
            wanted = frame;
        else
            lastRead = sequence;
    }
    StreamWorker::Get().Wake();
}

bool ClipStream::FeedAhead() {
    std::lock_guard decodeLock(decodeMutex);
    if (decodeFailed)
        return false;
    int64_t restartAt = -1;
    bool looping = false;
    {
        std::lock_guard lock(ringMutex);
        std::swap(restartAt, wanted);
        looping = isLooping;
    }
    if (restartAt >= 0 && !RestartLocked(restartAt))
        return false;
    {
        std::lock_guard lock(ringMutex);
        // Never over what was read last, nor what is kept behind it.
        if (heldTo + kPieceFrames > lastRead + kWindowFrames - kKeptBehindFrames)
            return false;
    }
    return DecodePieceLocked(looping);
}

bool ClipStream::RestartLocked(int64_t frame) {
    std::string error;
    if (!decoder->Seek(frame, &error)) {
        FailLocked(error);
        return false;
    }
    std::lock_guard lock(ringMutex);
    origin = decoder->position();
    heldFrom = heldTo = 0;
    lastRead = 0;
    return true;
}

bool ClipStream::DecodePieceLocked(bool looping) {
    std::string error;
    if (decoder->position() >= length) {
        if (!looping)
            return false;
        if (!decoder->Seek(0, &error)) {
            FailLocked(error);
            return false;
        }
    }
    const int64_t got = decoder->Read(piece, &error);
    if (got < 0) {
        FailLocked(error);
        return false;
    }
    if (got == 0)
        return false;
    std::lock_guard lock(ringMutex);
    for (int64_t done = 0; done < got;) {
        const int64_t slot = heldTo % kWindowFrames;
        const int64_t run = std::min(got - done, kWindowFrames - slot);
        std::copy_n(piece.data() + done * kOutputChannels, run * kOutputChannels,
                    ring.data() + slot * kOutputChannels);
        heldTo += run;
        done += run;
    }
    heldFrom = std::max(heldFrom, heldTo - kWindowFrames);
    mostHeld = std::max(mostHeld, heldTo - heldFrom);
    return true;
}

void ClipStream::FailLocked(const std::string& error) {
    decodeFailed = true;
    LogUndecodableClip(path, error);
}

int64_t ClipStream::heldFrames() const {
    std::lock_guard lock(ringMutex);
    return heldTo - heldFrom;
}

int64_t ClipStream::mostHeldFrames() const {
    std::lock_guard lock(ringMutex);
    return mostHeld;
}

} // namespace engine
