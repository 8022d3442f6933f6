#pragma once

#include "authoring/content/midi_notes.h"
#include "authoring/content/song_sources.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace authoring {

// The pulse of a rendered song in MIDI ticks: the beat is the note value of
// its tempo mark (a dotted quarter in 6/8), and bar lines fall on phaseTicks
// plus whole bars.
struct SongMeter {
    std::int64_t beatTicks = 0;
    int beatsPerBar = 0;
    // 2 for simple time, 3 where a beat is a dotted note.
    int beatDivision = 2;
    std::int64_t phaseTicks = 0;

    std::int64_t BarTicks() const { return beatTicks * beatsPerBar; }
    // The grid periods from the bar line down to a quarter of a beat's
    // subdivision, coarsest first: bar, half bar (even bars of four beats or
    // more), beat, subdivision, its half.
    std::vector<std::int64_t> GridPeriods() const;
    // Index into GridPeriods() of the coarsest grid that holds tick; the
    // grid's size when it falls on none (a triplet, a grace note).
    int LevelOf(std::int64_t tick) const;
    // The finest pulse a player counts: half a beat, or a third in compound time.
    std::int64_t SubdivisionTicks() const { return beatTicks / beatDivision; }
};

// The meter an ABC header states (M:, Q:), with bar lines on tick 0. None,
// with the reason in *error, for a meter or tempo mark it cannot read or whose
// beat does not divide the bar.
std::optional<SongMeter> MeterFromAbc(const std::string& meter, const std::string& tempo, int ticksPerQuarter,
                                      std::string* error = nullptr);

// Where the bar lines of a rendered melody fall (0 .. barTicks-1): abc2midi
// gives the first note of every bar the bar accent, the loudest velocity of
// the voice, so the most common phase of the loudest notes is the bar line.
// A pickup bar shows as a single outlier and is outvoted.
std::int64_t BarPhaseTicks(const std::vector<MidiNote>& melody, std::int64_t barTicks);

// The meter of a rendered song: its header's, with the bar lines where its
// melody (the notes of one channel, as rendered) puts them.
std::optional<SongMeter> ScoreMeter(const SongSource& source, const std::vector<MidiNote>& melody,
                                    int ticksPerQuarter, std::string* error = nullptr);

// The share of step times (0..1) within toleranceSec of a beat or half beat
// (a third of a beat in compound time), with the tempo read off the notes'
// own times so tempo changes are followed.
double OnPulseShare(const std::vector<float>& stepTimes, const std::vector<MidiNote>& notes,
                    const SongMeter& meter, double toleranceSec);

// The share of bars (0..1) that sound different from every earlier bar: a
// bar is what starts in it on every channel (instrument, key, offset into the
// bar). Repeats with a new instrument, octave, key or accompaniment count as
// new. Notes before the first bar line form a bar of their own.
double DistinctBarShare(const std::vector<MidiNote>& notes, const SongMeter& meter);

} // namespace authoring
