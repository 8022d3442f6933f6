/*
 * Turns the bytes of a MIDI file into note starts with times in seconds. ParseMidiNotes checks the
 * header, lets ReadTrack collect notes and tempo changes from every track by tick, sorts the notes
 * and only then converts ticks to seconds, because a tempo change in one track also applies to
 * notes in the others. Both read through Reader, whose failed flag sticks, so a run of reads can
 * be checked once at its end.
 */
#include "authoring/content/midi_notes.h"

#include "engine/core/file_io.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>

namespace authoring {

namespace {

// A cursor that does not throw on short input: a byte past the end reads as 0 and sets failed,
// after which Has stays false and loops that depend on it stop.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool failed = false;

    bool Has(std::size_t count) const { return !failed && at + count <= bytes.size(); }
    std::uint32_t Byte() {
        if (!Has(1)) {
            failed = true;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes[at++]);
    }
    // Most significant byte first: 01 E0 gives 480.
    std::uint32_t Big(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8) | Byte();
        }
        return value;
    }
    // Seven bits per byte, with the high bit set on all but the last: 83 60 gives 3 * 128 + 96 =
    // 480. A fourth byte that still has the high bit set is a failure.
    std::uint32_t VarLen() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t byte = Byte();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        failed = true;
        return 0;
    }
    void Skip(std::size_t count) {
        if (!Has(count)) {
            failed = true;
            return;
        }
        at += count;
    }
};

struct TickNote {
    std::uint64_t tick;
    MidiNote note;
};

bool Fault(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// Reads one track's events; tempo changes go to tempos (tick -> microseconds per quarter).
bool ReadTrack(Reader& reader, int track, std::vector<TickNote>& notes,
               std::map<std::uint64_t, std::uint32_t>& tempos, std::string* error) {
    if (reader.Big(4) != 0x4D54726B) {
        return Fault(error, fmt::format("track {} has no MTrk header", track));
    }
    const std::uint32_t length = reader.Big(4);
    if (!reader.Has(length)) {
        return Fault(error, fmt::format("track {} is cut short", track));
    }
    // The track gets its own reader, so a bad event cannot run into the next chunk, and the outer
    // reader moves on by the stated length whatever the events hold.
    Reader body{reader.bytes.substr(reader.at, length)};
    reader.Skip(length);
    std::uint64_t tick = 0;
    std::uint32_t status = 0;
    std::array<int, 16> programs{};
    while (body.Has(1)) {
        tick += body.VarLen();
        std::uint32_t byte = body.Byte();
        if (byte == 0xFF) {
            const std::uint32_t type = body.Byte();
            const std::uint32_t size = body.VarLen();
            if (type == 0x51 && size == 3) {
                // Ticks count from the start of the track, and tempos is shared by all tracks; a
                // later entry for the same tick replaces the earlier one.
                tempos[tick] = body.Big(3);
            } else {
                body.Skip(size);
            }
            continue;
        }
        if (byte == 0xF0 || byte == 0xF7) {
            body.Skip(body.VarLen());
            continue;
        }
        std::uint32_t first;
        // A byte below 0x80 is the first data byte of an event that reuses the last status: after
        // 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another note-on.
        if (byte & 0x80) {
            status = byte;
            first = body.Byte();
        } else {
            if (status == 0) {
                return Fault(error, fmt::format("track {} uses running status before any status", track));
            }
            first = byte;
        }
        const std::uint32_t kind = status & 0xF0;
        // Program change and channel pressure carry one data byte; reading a second would put the
        // events after it out of step.
        const bool oneByte = kind == 0xC0 || kind == 0xD0;
        const std::uint32_t second = oneByte ? 0 : body.Byte();
        if (kind == 0xC0) {
            programs[status & 0x0F] = static_cast<int>(first & 0x7F);
        }
        // A note-on with velocity 0 is a release and starts no note.
        if (kind == 0x90 && second > 0) {
            MidiNote note;
            note.track = track;
            note.channel = static_cast<int>(status & 0x0F);
            note.key = static_cast<int>(first);
            note.velocity = static_cast<int>(second);
            note.program = programs[status & 0x0F];
            notes.push_back({tick, note});
        }
    }
    if (body.failed) {
        return Fault(error, fmt::format("track {} has a truncated event", track));
    }
    return true;
}

} // namespace

std::optional<std::vector<MidiNote>> ParseMidiNotes(std::string_view bytes, std::string* error,
                                                    int* ticksPerQuarter) {
    Reader reader{bytes};
    if (reader.Big(4) != 0x4D546864 || reader.Big(4) != 6) {
        Fault(error, "not a MIDI file (no MThd header)");
        return std::nullopt;
    }
    const std::uint32_t format = reader.Big(2);
    const std::uint32_t trackCount = reader.Big(2);
    const std::uint32_t division = reader.Big(2);
    if (reader.failed || format > 1) {
        Fault(error, fmt::format("MIDI format {} is not read (only 0 and 1)", format));
        return std::nullopt;
    }
    if (division == 0 || (division & 0x8000) != 0) {
        Fault(error, "SMPTE or zero time division is not read");
        return std::nullopt;
    }
    std::vector<TickNote> tickNotes;
    std::map<std::uint64_t, std::uint32_t> tempos;
    for (std::uint32_t track = 0; track < trackCount; ++track) {
        if (!ReadTrack(reader, static_cast<int>(track), tickNotes, tempos, error)) {
            return std::nullopt;
        }
    }
    // Stable, so notes on the same tick keep the order of their tracks and events.
    std::stable_sort(tickNotes.begin(), tickNotes.end(),
                     [](const TickNote& a, const TickNote& b) { return a.tick < b.tick; });

    // Walk the tempo map alongside the notes; 120 beats a minute until the first change.
    std::vector<MidiNote> notes;
    notes.reserve(tickNotes.size());
    double secondsAtTempo = 0.0;
    std::uint64_t tickAtTempo = 0;
    double secondsPerTick = 0.5 / division;
    auto tempo = tempos.begin();
    for (const TickNote& tickNote : tickNotes) {
        // With 480 ticks per quarter and a change to 250000 at tick 960, a note at tick 1440 gets
        // 960 * 0.5 / 480 = 1.0 s plus 480 * 0.25 / 480 = 0.25 s, so 1.25 s.
        while (tempo != tempos.end() && tempo->first <= tickNote.tick) {
            secondsAtTempo += static_cast<double>(tempo->first - tickAtTempo) * secondsPerTick;
            tickAtTempo = tempo->first;
            secondsPerTick = tempo->second / 1e6 / division;
            ++tempo;
        }
        MidiNote note = tickNote.note;
        note.tick = tickNote.tick;
        note.timeSec = secondsAtTempo + static_cast<double>(tickNote.tick - tickAtTempo) * secondsPerTick;
        notes.push_back(note);
    }
    if (ticksPerQuarter != nullptr) {
        *ticksPerQuarter = static_cast<int>(division);
    }
    return notes;
}

std::optional<std::vector<MidiNote>> ReadMidiNotes(const std::string& path, std::string* error,
                                                   int* ticksPerQuarter) {
    const std::optional<std::string> bytes = engine::ReadFileBytes(path, error);
    if (!bytes) {
        return std::nullopt;
    }
    return ParseMidiNotes(*bytes, error, ticksPerQuarter);
}

// The copy keeps the order of notes, so the result is in time order when they are.
std::vector<MidiNote> MelodyNotes(const std::vector<MidiNote>& notes, int channel) {
    std::vector<MidiNote> melody;
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(melody),
                 [channel](const MidiNote& note) { return note.channel == channel; });
    return melody;
}

} // namespace authoring
