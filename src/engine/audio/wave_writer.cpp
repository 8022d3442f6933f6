/*
 * Writes interleaved float frames to a WAVE file through libsndfile. Open prepares the folder,
 * checks the format and creates the file; Write appends blocks until one fails, then refuses the
 * rest until the next Open; Close drops the File, whose destructor closes the handle. Save runs
 * the same steps for a whole clip.
 */
#include "engine/audio/wave_writer.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <filesystem>

namespace engine {

struct WaveWriter::File {
    SNDFILE* handle = nullptr;
    ~File() {
        if (handle != nullptr)
            sf_close(handle);
    }
};

// Defined here, like the destructor, because the unique_ptr needs File to be a complete type.
WaveWriter::WaveWriter() = default;

WaveWriter::~WaveWriter() {
    Close();
}

bool WaveWriter::Open(const std::string& path, int frequency, int channels, WaveSampleFormat format) {
    // Completes a file still open from earlier use, so a failed Open leaves the writer closed.
    Close();
    std::string error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path and needs no folder.
    if (!folder.empty() && !EnsureFolder(folder.string(), &error)) {
        Debug::LogError(
            fmt::format("Audio: cannot create the folder of '{}' ({}); nothing written", path, error));
        return false;
    }
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == WaveSampleFormat::Pcm16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    // Checked before sf_open, which truncates an existing file: a refused format leaves that file
    // as it was.
    if (!sf_format_check(&info)) {
        Debug::LogError(fmt::format("Audio: cannot write '{}' at {} Hz with {} channels; nothing written",
                                    path, frequency, channels));
        return false;
    }
    SNDFILE* handle = sf_open(path.c_str(), SFM_WRITE, &info);
    if (handle == nullptr) {
        // With no handle to ask, the null argument fetches the error of the failed open.
        Debug::LogError(
            fmt::format("Audio: cannot create '{}' ({}); nothing written", path, sf_strerror(nullptr)));
        return false;
    }
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    file = std::make_unique<File>();
    file->handle = handle;
    filePath = path;
    channelCount = channels;
    writeFailed = false;
    return true;
}

bool WaveWriter::Write(std::span<const float> interleaved) {
    if (!file || writeFailed)
        return false;
    // Counts whole frames only: 7 samples in stereo write 3 frames. The format check in Open has
    // already refused a channel count of zero.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channelCount));
    if (sf_writef_float(file->handle, interleaved.data(), frames) != frames) {
        writeFailed = true;
        Debug::LogError(fmt::format("Audio: writing '{}' failed ({}); the rest is dropped", filePath,
                                    sf_strerror(file->handle)));
        return false;
    }
    return true;
}

void WaveWriter::Close() {
    file.reset();
}

bool WaveWriter::isOpen() const {
    return file != nullptr;
}

bool WaveWriter::Save(const std::string& path, const AudioClip& clip, WaveSampleFormat format) {
    auto samples = clip.AcquireSamples();
    if (!samples) {
        Debug::LogError(fmt::format("Audio: clip '{}' has no samples; '{}' not written", clip.name(), path));
        return false;
    }
    WaveWriter writer;
    if (!writer.Open(path, clip.frequency(), clip.channels(), format))
        return false;
    const bool written = writer.Write(samples->data);
    // Closed before the removal below, because Windows does not delete a file that is still open
    // this way.
    writer.Close();
    if (!written) {
        // The error code overload keeps a failed removal from throwing; the caller still gets
        // false.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return written;
}

} // namespace engine
