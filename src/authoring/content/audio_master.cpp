/*
 * Masters a rendered sound file into a mono Ogg Vorbis clip and reports its levels. MasterToOgg
 * drives the work: it loads through ReadMono, measures, trims and pads, applies one gain, encodes,
 * then reads the finished file back so FixOggSerial can make its bytes repeatable. The order
 * matters, since loudness is measured on the trimmed sound before padding, and the pages can be
 * re-sealed only once the encoder has closed the file. Failures return none, with the reason
 * passed through Fault.
 */
#include "authoring/content/audio_master.h"

#include "engine/core/file_io.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace authoring {

namespace {

// Zero has no logarithm, so zero and below map to a floor of -200 dB rather than minus infinity.
// For example, 0.5 gives about -6.02 dB.
double ToDb(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0;
}
// Inverse of ToDb for amplitudes above zero: -60 dB gives 0.001 and -50 dB about 0.00316.
double FromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

// Callers may pass a null error when they don't want the reason.
bool Fault(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// The checksum Ogg pages use: most significant bit first, starting at zero, with no final
// inversion. The table is built on the first call; a function-local static is initialised once
// even when several threads master clips together.
std::uint32_t OggCrc(const std::string& bytes, std::size_t begin, std::size_t end) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
            }
            entries[i] = value;
        }
        return entries;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed.
        crc = (crc << 8) ^ table[((crc >> 24) ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF];
    }
    return crc;
}

// Writes the least significant byte first, as Ogg stores its numbers: 0x11223344 becomes 44 33 22
// 11. The caller must make sure four bytes exist from at onwards.
void PutLittle(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The encoder gives each stream a random serial number, so the same sound
// would give a different file on every build. Give every page one fixed
// serial and re-seal its checksum. False when the bytes are not Ogg pages.
bool FixOggSerial(std::string& bytes, std::uint32_t serial) {
    constexpr std::size_t kHeader = 27;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kHeader || bytes.compare(at, 4, "OggS") != 0) {
            return false;
        }
        // Byte 26 counts the entries of the segment table that follows the fixed header. The
        // length check below must pass before the table is read.
        const std::size_t segments = static_cast<std::uint8_t>(bytes[at + 26]);
        if (bytes.size() - at < kHeader + segments) {
            return false;
        }
        // The table entries add up to the page body's size. Three entries of 255, 255 and 10 give
        // 520 bytes, so that page spans 27 + 3 + 520 = 550 bytes.
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            body += static_cast<std::uint8_t>(bytes[at + kHeader + i]);
        }
        const std::size_t end = at + kHeader + segments + body;
        if (end > bytes.size()) {
            return false;
        }
        PutLittle(bytes, at + 14, serial);
        // The checksum covers the whole page with its own field zeroed, and it includes the new
        // serial. Both writes must therefore come before OggCrc runs.
        PutLittle(bytes, at + 22, 0);
        PutLittle(bytes, at + 22, OggCrc(bytes, at, end));
        at = end;
    }
    return true;
}

} // namespace

std::optional<std::vector<float>> ReadMono(const std::string& path, int& sampleRate, std::string* error) {
    // libsndfile expects a zeroed info when opening for reading, and fills it from the header.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        Fault(error, fmt::format("cannot open '{}': {}", path, sf_strerror(nullptr)));
        return std::nullopt;
    }
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) *
                                   static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    // Sized by the frames actually decoded, which can be fewer than the header announced.
    std::vector<float> mono(static_cast<std::size_t>(read));
    for (sf_count_t frame = 0; frame < read; ++frame) {
        double sum = 0.0;
        for (int channel = 0; channel < info.channels; ++channel) {
            sum += interleaved[static_cast<std::size_t>(frame * info.channels + channel)];
        }
        // Averaging rather than summing keeps the mix within the range of its channels: 0.5 and
        // -0.1 give 0.2.
        mono[static_cast<std::size_t>(frame)] = static_cast<float>(sum / info.channels);
    }
    sampleRate = info.samplerate;
    return mono;
}

std::optional<AudioStats> MasterToOgg(const std::string& wavPath, const std::string& oggPath,
                                      const MasterSettings& settings, std::string* error) {
    int sampleRate = 0;
    std::optional<std::vector<float>> samples = ReadMono(wavPath, sampleRate, error);
    if (!samples) {
        return std::nullopt;
    }
    double peak = 0.0;
    for (float sample : *samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    // A zero peak has no usable gain. Stopping here also guarantees that the trim below halts at
    // the peak sample at the latest, so end stays above zero for the RMS division.
    if (peak <= 0.0 || samples->empty()) {
        Fault(error, fmt::format("'{}' is silent", wavPath));
        return std::nullopt;
    }

    // Cut the synthesiser's silent tail (60 dB under the peak) before
    // measuring, so loudness is that of what the player hears; the start is
    // kept as rendered so song time 0 stays the first beat of the score.
    const float quiet = static_cast<float>(peak * FromDb(-60.0));
    std::size_t end = samples->size();
    while (end > 0 && std::fabs((*samples)[end - 1]) < quiet) {
        --end;
    }
    double sumSquares = 0.0;
    for (std::size_t i = 0; i < end; ++i) {
        sumSquares += static_cast<double>((*samples)[i]) * (*samples)[i];
    }
    const double rms = std::sqrt(sumSquares / static_cast<double>(end));
    // Padding comes after the RMS is taken, so added silence doesn't make the clip measure
    // quieter. New samples are zero, and the max means that resizing never cuts into the kept
    // sound.
    samples->resize(std::max(end, static_cast<std::size_t>(std::ceil(settings.minLengthSec * sampleRate))));

    AudioStats stats;
    // With RMS 0.05 (-26.02 dB) and a target of -20, the wanted gain is +6.02 dB. A peak of 0.5
    // (-6.02 dB) under a -1.5 ceiling allows only +4.52, so the cut is 1.5 dB and the RMS ends at
    // -21.5.
    double gainDb = settings.targetDb - ToDb(settings.matchRms ? rms : peak);
    const double ceilingGainDb = settings.peakCeilingDb - ToDb(peak);
    if (gainDb > ceilingGainDb) {
        stats.ceilingCutDb = gainDb - ceilingGainDb;
        gainDb = ceilingGainDb;
    }
    const float gain = static_cast<float>(FromDb(gainDb));
    for (float& sample : *samples) {
        sample *= gain;
    }
    // Searched after the gain is applied, so the threshold refers to the level in the shipped
    // clip.
    const float audible = static_cast<float>(FromDb(-50.0));
    std::size_t first = 0;
    while (first < samples->size() && std::fabs((*samples)[first]) < audible) {
        ++first;
    }

    stats.lengthSec = static_cast<double>(samples->size()) / sampleRate;
    // A gain multiplies amplitudes, so in decibels it is simply added to the earlier measurements.
    stats.peakDb = ToDb(peak) + gainDb;
    stats.rmsDb = ToDb(rms) + gainDb;
    stats.leadingSilenceSec = static_cast<double>(first) / sampleRate;

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(oggPath.c_str(), SFM_WRITE, &info);
    if (out == nullptr) {
        Fault(error, fmt::format("cannot write '{}': {}", oggPath, sf_strerror(nullptr)));
        return std::nullopt;
    }
    double quality = settings.quality;
    // The quality has to be set before the first samples are written.
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    // The Vorbis encoder sizes its work on the stack by the block it is given: feed it small blocks.
    constexpr std::size_t kBlockFrames = 4096;
    std::size_t written = 0;
    while (written < samples->size()) {
        const std::size_t block = std::min(kBlockFrames, samples->size() - written);
        if (sf_writef_float(out, samples->data() + written, static_cast<sf_count_t>(block)) !=
            static_cast<sf_count_t>(block)) {
            break;
        }
        written += block;
    }
    // Closing flushes the encoder's last pages, so it must precede reading the file back.
    sf_close(out);
    if (written != samples->size()) {
        Fault(error, fmt::format("short write to '{}'", oggPath));
        return std::nullopt;
    }
    // A rendered song is several megabytes, past the default cap for data files.
    constexpr std::size_t kMaxSongBytes = std::size_t{256} << 20;
    std::optional<std::string> bytes = engine::ReadFileBytes(oggPath, error, kMaxSongBytes);
    if (!bytes) {
        return std::nullopt;
    }
    if (!FixOggSerial(*bytes, 0x52696E67u) || !engine::WriteFileAtomic(oggPath, *bytes, error)) {
        Fault(error, fmt::format("cannot seal the pages of '{}'", oggPath));
        return std::nullopt;
    }
    return stats;
}

// Frames divided by sample rate; the rate is checked first because it is the divisor.
std::optional<double> ClipLengthSec(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return std::nullopt;
    }
    sf_close(file);
    if (info.samplerate <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(info.frames) / info.samplerate;
}

} // namespace authoring
