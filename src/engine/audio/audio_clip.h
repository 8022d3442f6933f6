#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ClipStream;

// Extensions a clip's resource path is tried with, in order.
inline const std::vector<std::string> kClipExtensions = {".ogg", ".wav", ".flac"};

// Decoded frames of one clip in the output format (48 kHz interleaved stereo float).
// Immutable once made, so the audio thread reads it without a lock.
struct AudioSamples {
    std::vector<float> data;
    int64_t frames() const { return static_cast<int64_t>(data.size() / 2); }
};

// A sound asset. Pass it around as std::shared_ptr<AudioClip>.
//
// A clip loaded from a file knows its name and length from the file's header. Clips over
// 10 s (music) are streamed: each source playing one holds a few seconds of it decoded
// around where it plays (see ClipStream), so a song never sits in memory whole. Whole
// samples are decoded only when asked for (a one-shot, GetData, saving the clip) and kept
// only while something uses them: they are shared through a cache of weak handles keyed
// by file, so a file is decoded once however many clips name it. Shorter clips (sound
// effects) keep their samples once decoded, since they are replayed often and cheap to hold.
//
// Frequency and channel count are those of the decoded samples (the output format), not
// of the file. Main thread only, apart from the samples themselves.
class AudioClip {
public:
    // A clip of samples made in memory (tests, generated sounds); frames are interleaved
    // with `channels` channels at `frequency` and converted to the output format. Returns
    // none, logged, when the format cannot be converted.
    static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> interleaved,
                                             int channels, int frequency);

    // A clip of a sound file (OGG, WAV, FLAC), named after the file ("Level3"). A missing
    // or unreadable file logs one line naming it and gives none. By resource path, clips
    // come through Resources::Load<AudioClip>("Audio/Level3"), which tries
    // <content>/Resources/Audio/Level3 with each of kClipExtensions (see AudioSystem::Install).
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);

    const std::string& name() const { return clipName; }
    float length() const;
    int samples() const { return static_cast<int>(frameCount); }
    int frequency() const;
    int channels() const;
    // The file the clip decodes from; empty for clips made in memory.
    const std::string& filePath() const { return path; }

    // The decoded samples, decoding them now when no one holds them. None, logged once per
    // clip, when the file no longer decodes: callers play silence.
    std::shared_ptr<const AudioSamples> AcquireSamples() const;

    // True while decoded samples of this clip exist anywhere (held by a one-shot, a
    // short clip's source or kept). A streamed clip's window does not count.
    bool isDecoded() const;

    // Whether a source plays this clip from its file a few seconds at a time (clips of a
    // file over 10 s: music) rather than from samples decoded whole.
    bool isStreamed() const;
    // A new stream over the clip's file for one source; `isFedAhead` has a worker keep it
    // decoded ahead (see ClipStream). None, logged once per clip, when the file no longer
    // opens, or when the clip is not streamed.
    std::shared_ptr<ClipStream> OpenStream(bool isFedAhead) const;
    // How many streams of the clip were opened so far: each one opens and reads its file.
    int streamsOpened() const { return openedStreams.load(); }

    // Copies interleaved frames from offsetSamples on into data (as many as fit). False,
    // with data untouched, when the clip cannot be decoded or the offset is out of range.
    bool GetData(std::span<float> data, int offsetSamples) const;

    AudioClip(std::string name, std::string path, int64_t frames, std::shared_ptr<const AudioSamples> kept);

private:
    std::string clipName;
    std::string path;
    int64_t frameCount = 0;
    mutable std::mutex mutex;
    mutable std::shared_ptr<const AudioSamples> kept; // short clips and clips made in memory
    mutable bool decodeFailed = false;
    mutable std::atomic<int> openedStreams = 0;
};

} // namespace engine
