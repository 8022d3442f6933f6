#pragma once

#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;

enum class WaveSampleFormat { Pcm16, Float32 };

// Writes a WAVE file through libsndfile, block by block. Samples beyond -1..1 are clipped
// in 16-bit files rather than wrapped. Not thread-safe: one writer, one thread.
class WaveWriter {
public:
    WaveWriter();
    ~WaveWriter();
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;

    // Creates the file (and its folder), replacing one that exists. False, logged, when it
    // cannot.
    bool Open(const std::string& path, int frequency, int channels, WaveSampleFormat format);
    // Appends interleaved frames. False, logged once, when the disk refuses them.
    bool Write(std::span<const float> interleaved);
    // Finishes the header; the file is complete once this returns.
    void Close();
    bool isOpen() const;
    const std::string& path() const { return filePath; }

    // Writes a whole clip, creating the folder. False, logged, when the clip cannot be
    // decoded or the file cannot be written; a half-written file is removed.
    static bool Save(const std::string& path, const AudioClip& clip,
                     WaveSampleFormat format = WaveSampleFormat::Pcm16);

private:
    struct File;
    std::unique_ptr<File> file;
    std::string filePath;
    int channelCount = 0;
    bool writeFailed = false;
};

} // namespace engine
