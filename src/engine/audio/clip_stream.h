#pragma once

#include "engine/audio/audio_format.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class SoundFileStream;

// Logs the one line said when a clip's file no longer decodes, and the clip plays
// silence instead.
void LogUndecodableClip(const std::string& path, const std::string& error);

// A long clip played from its file: a few seconds of it are held decoded, in the output
// format, around where its source plays, instead of the whole clip.
//
// The frames held are a window of the clip in play order: from the clip frame the decode
// began at, on to the clip's end and, for a looping source, on from its first frame. A
// read outside the window is served in one of two ways:
// - decoding it there and then (the virtual device, whose mix runs on the frame loop: the
//   frames it mixes never depend on how fast a worker was);
// - by the stream worker, which keeps the window a few seconds ahead of a source on a
//   sound card, whose mix must never wait on the file. A read the worker has not got to
//   yet fails, and the mixer plays silence for it while the position goes on.
// Either way the frames are exactly those of the clip decoded whole.
//
// Reads come from the mixer under the audio lock; Seek from the main thread; the worker
// runs on its own thread. Held by its source as std::shared_ptr (the worker keeps only a
// weak handle, so the stream dies with its source).
class ClipStream {
public:
    // Frames held decoded at most, and how far behind the last read they are kept, so a
    // source set back a little (the song steered onto its clock) reads without a new decode.
    static constexpr int64_t kWindowFrames = int64_t{4} * kOutputFrequency;
    static constexpr int64_t kKeptBehindFrames = int64_t{1} * kOutputFrequency;

    // Opens the clip's file for `lengthFrames` output frames (the clip's length from its
    // header). None, with the reason in *error, when the file does not open. When
    // `isFedAhead`, the worker starts decoding from the clip's start at once.
    static std::shared_ptr<ClipStream> Open(const std::string& path, int64_t lengthFrames, bool isFedAhead,
                                            std::string* error);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    int64_t frames() const { return length; }

    // Copies `count` frames in play order from clip frame `from` on (after the clip's last
    // frame comes its first, when looping) into out, interleaved stereo. With decodeHere
    // missing frames are decoded now; without, the worker is asked for them and the read
    // fails. False leaves out untouched; it also fails, logged once, when the file no
    // longer decodes.
    bool Read(int64_t from, int64_t count, bool looping, bool decodeHere, float* out);

    // Main thread: the source now plays from `frame`. A stream fed ahead starts decoding
    // from there unless the window already holds it.
    void Seek(int64_t frame);

    // Frames held decoded now, and the most ever held (tests of the memory bound).
    int64_t heldFrames() const;
    int64_t mostHeldFrames() const;

    // The worker's step: serves a seek and decodes one piece ahead of the last read.
    // Returns whether there is more to do at once. Worker thread only.
    bool FeedAhead();
    bool isFedAhead() const { return fedAhead.load(); }

    // While held the worker decodes nothing, as if it had fallen behind (tests of what a
    // late worker does to the mix). Any thread.
    static void HoldWorker(bool isHeld);

    ClipStream(std::string path, int64_t lengthFrames, std::unique_ptr<SoundFileStream> decoder,
               bool isFedAhead);

private:
    // The window's place of clip frame `frame`, counted in frames since the decode began
    // (a "sequence" position), or -1 when the window cannot reach it by decoding on.
    int64_t SequenceOfLocked(int64_t frame, bool looping) const;
    void CopyLocked(int64_t sequence, int64_t count, float* out) const;
    // With decodeMutex held (they take ringMutex themselves): starts the window afresh at
    // clip frame `frame`; decodes the next piece after the window, false at the end of a
    // clip that does not loop or when the file fails.
    bool RestartLocked(int64_t frame);
    bool DecodePieceLocked(bool looping);
    void FailLocked(const std::string& error);

    const std::string path;
    const int64_t length;

    std::mutex decodeMutex; // the decoder and its scratch
    std::unique_ptr<SoundFileStream> decoder;
    std::vector<float> piece;
    bool decodeFailed = false;

    mutable std::mutex ringMutex; // everything below
    std::vector<float> ring;      // kWindowFrames frames, sequence s at frame s % kWindowFrames
    int64_t origin = 0;           // the clip frame of sequence 0
    int64_t heldFrom = 0;         // the window is [heldFrom, heldTo) in sequences
    int64_t heldTo = 0;
    int64_t mostHeld = 0;
    int64_t lastRead = 0;   // the sequence of the last read, which the worker decodes ahead of
    int64_t wanted = -1;    // a clip frame to restart the window at, for the worker
    bool isLooping = false; // as the last read said
    std::atomic<bool> fedAhead{false};
};

} // namespace engine
