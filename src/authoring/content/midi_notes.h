#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

// A note start read from a Standard MIDI File, with its time resolved through
// the file's tempo map.
struct MidiNote {
    double timeSec = 0.0;
    // Position in the file's own time units, which follow the score's meter
    // whatever the tempo does.
    std::uint64_t tick = 0;
    int track = 0;
    int channel = 0; // 0-based; 9 is the General MIDI drum channel
    int key = 0;
    int velocity = 0;
    // The instrument its track last selected on its channel (0 until one is).
    int program = 0;
};

// Every note-on (velocity above 0) of a format 0 or 1 file, in time order.
// None, with the reason in *error, for a file that is not a readable SMF or
// uses SMPTE time division. *ticksPerQuarter receives the file's division.
std::optional<std::vector<MidiNote>> ParseMidiNotes(std::string_view bytes, std::string* error = nullptr,
                                                    int* ticksPerQuarter = nullptr);
std::optional<std::vector<MidiNote>> ReadMidiNotes(const std::string& path, std::string* error = nullptr,
                                                   int* ticksPerQuarter = nullptr);

// abc2midi puts the first voice, the melody, on the first channel; the chords,
// bass and drums it adds go elsewhere.
inline constexpr int kMelodyChannel = 0;

// The notes of one channel, in time order.
std::vector<MidiNote> MelodyNotes(const std::vector<MidiNote>& notes, int channel);

} // namespace authoring
