#include "authoring/content/step_selector.h"

#include "authoring/content/step_times.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace authoring {

namespace {

struct Onset {
    std::int64_t tick = 0;
    double timeSec = 0.0;
    int level = 0;
    // The coarsest level this onset may sit on to count as on the grid here.
    int allowedLevel = 0;
    double gridSec = 0.0;
};

// Notes this close after an onset belong to it: a chord, rolled as abc2midi
// plays it, or a grace note.
constexpr double kChordSpreadSec = 0.03;

std::vector<Onset> OnsetsOf(const std::vector<MidiNote>& melody, const SongMeter& meter) {
    std::vector<Onset> onsets;
    for (const MidiNote& note : melody) {
        const auto tick = static_cast<std::int64_t>(note.tick);
        const Onset onset{tick, note.timeSec, meter.LevelOf(tick)};
        if (!onsets.empty() &&
            (onsets.back().tick == onset.tick || note.timeSec - onsets.back().timeSec < kChordSpreadSec)) {
            // A grace note gives way to the note on the beat it leads to.
            if (onset.level < onsets.back().level) {
                onsets.back() = onset;
            }
            continue;
        }
        onsets.push_back(onset);
    }
    return onsets;
}

// Seconds per tick around onset i, from its neighbours, so a tempo change
// moves the grid with it.
double LocalSecondsPerTick(const std::vector<Onset>& onsets, std::size_t i) {
    const auto rate = [&](std::size_t a, std::size_t b) {
        return (onsets[b].timeSec - onsets[a].timeSec) / static_cast<double>(onsets[b].tick - onsets[a].tick);
    };
    if (i + 1 < onsets.size()) {
        return rate(i, i + 1);
    }
    return i > 0 ? rate(i - 1, i) : 0.0;
}

} // namespace

std::optional<Difficulty> ParseDifficulty(const std::string& name) {
    for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        if (name == DifficultyName(difficulty)) {
            return difficulty;
        }
    }
    return std::nullopt;
}

const char* DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return "Easy";
    case Difficulty::Medium:
        return "Medium";
    case Difficulty::Hard:
        break;
    }
    return "Hard";
}

StepRule StepRuleFor(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return {0.45, 0};
    case Difficulty::Medium:
        return {0.3, 1};
    case Difficulty::Hard:
        break;
    }
    return {kMinStepGapSec, 2};
}

std::vector<float> SelectStepTimes(const std::vector<MidiNote>& melody, const SongMeter& meter,
                                   const StepRule& rule, double fixedStepSec) {
    std::vector<Onset> onsets = OnsetsOf(melody, meter);
    const std::vector<std::int64_t> periods = meter.GridPeriods();
    const int beatLevel = static_cast<int>(
        std::distance(periods.begin(), std::find(periods.begin(), periods.end(), meter.beatTicks)));
    const int finest = std::min(beatLevel + rule.finestBelowBeat, static_cast<int>(periods.size()) - 1);

    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        Onset& onset = onsets[i];
        const double secondsPerTick = LocalSecondsPerTick(onsets, i);
        onset.allowedLevel = 0;
        for (int level = finest; level >= 0; --level) {
            if (static_cast<double>(periods[static_cast<std::size_t>(level)]) * secondsPerTick >=
                rule.minGapSec - 1e-6) {
                onset.allowedLevel = level;
                break;
            }
        }
        onset.gridSec =
            static_cast<double>(periods[static_cast<std::size_t>(onset.allowedLevel)]) * secondsPerTick;
        if (onset.level <= onset.allowedLevel) {
            kept.push_back(i);
        }
    }

    // Fill wide gaps with their strongest note, then look at the two halves again.
    for (std::size_t k = 0; k + 1 < kept.size();) {
        const Onset& from = onsets[kept[k]];
        const Onset& to = onsets[kept[k + 1]];
        std::size_t best = kept[k];
        if (to.timeSec - from.timeSec > 2.0 * from.gridSec + 1e-6) {
            for (std::size_t i = kept[k] + 1; i < kept[k + 1]; ++i) {
                const Onset& candidate = onsets[i];
                if (candidate.timeSec - from.timeSec >= rule.minGapSec - 1e-6 &&
                    to.timeSec - candidate.timeSec >= rule.minGapSec - 1e-6 &&
                    (best == kept[k] || candidate.level < onsets[best].level)) {
                    best = i;
                }
            }
        }
        if (best != kept[k]) {
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(k) + 1, best);
        } else {
            ++k;
        }
    }

    std::vector<double> times;
    times.reserve(kept.size());
    for (std::size_t i : kept) {
        times.push_back(onsets[i].timeSec);
    }
    // Snapping can shorten a gap by up to one step; allow exactly that much.
    return StepTimesFromOnsets(times, fixedStepSec, rule.minGapSec - fixedStepSec);
}

} // namespace authoring
