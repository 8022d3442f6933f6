#pragma once

#include "authoring/content/midi_notes.h"
#include "authoring/content/song_meter.h"

#include <optional>
#include <string>
#include <vector>

namespace authoring {

// How demanding a song's level is; each song's source states it and the
// catalogue shows it.
enum class Difficulty { Easy, Medium, Hard };

std::optional<Difficulty> ParseDifficulty(const std::string& name);
const char* DifficultyName(Difficulty difficulty);

// What a difficulty allows: the closest two steps may follow each other, and
// the finest grid below the beat that steps may sit on (0 the beats only, 1
// their halves, or thirds in compound time, 2 the halves of those).
struct StepRule {
    double minGapSec = 0.25;
    int finestBelowBeat = 2;
};

StepRule StepRuleFor(Difficulty difficulty);

// Picks the melody notes that become steps so a player taps on the pulse:
// everywhere, steps sit on the finest grid of the meter (bar, half bar, beat,
// subdivision) whose period still leaves the rule's gap at the local tempo, so
// a fast run yields an even pattern of its on-beat notes rather than every
// n-th note. Where that leaves a gap of more than two grid periods with notes
// in it (a syncopated line, a held note over the beat), the strongest of
// those notes fills it. Times are snapped to the fixed step; a gap may come
// out one step short of the rule's from that rounding, never more.
std::vector<float> SelectStepTimes(const std::vector<MidiNote>& melody, const SongMeter& meter,
                                   const StepRule& rule, double fixedStepSec);

} // namespace authoring
