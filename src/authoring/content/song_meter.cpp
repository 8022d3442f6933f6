/*
 * Reads the beat and bar of an ABC header into MIDI ticks, finds the tick the bar lines fall on,
 * and measures steps and bars against that grid. MeterFromAbc works from text alone and leaves the
 * phase at 0; ScoreMeter then adds the phase that the melody's accents vote for. The two share
 * functions subtract that phase, so they expect a meter that already carries it. The grid itself
 * is whole ticks; OnPulseShare goes to floating point because it must turn seconds back into
 * ticks.
 */
#include "authoring/content/song_meter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace authoring {

namespace {

// Kept unreduced: 6/8 must stay 6 over 8, because MeterFromAbc tells compound time by the written
// parts and 3/4 has the same value.
struct Fraction {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

// Each part must be used up whole by stol, so "2+3/4" gives nullopt: stol stops after the 2, short
// of the slash.
std::optional<Fraction> ParseFraction(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) {
        return std::nullopt;
    }
    // stol throws both for text without a number and for one out of range; either way the caller
    // just gets nullopt.
    try {
        std::size_t used = 0;
        const long num = std::stol(text.substr(0, slash), &used);
        if (used != slash) {
            return std::nullopt;
        }
        const std::string denText = text.substr(slash + 1);
        const long den = std::stol(denText, &used);
        // No meter or beat is written with parts this large, and larger ones
        // would overflow the tick arithmetic below.
        constexpr long kLargestPart = 1024;
        if (used != denText.size() || num <= 0 || den <= 0 || num > kLargestPart || den > kLargestPart) {
            return std::nullopt;
        }
        return Fraction{num, den};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool Fault(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// The % operator keeps the sign of value, so a tick before the phase needs lifting: FloorMod(-120,
// 480) is 360. The period must be positive, which both callers check first.
std::int64_t FloorMod(std::int64_t value, std::int64_t period) {
    const std::int64_t rest = value % period;
    return rest < 0 ? rest + period : rest;
}

} // namespace

// A 480-tick beat in 4/4 gives 1920, 960, 480, 240, 120; a 720-tick beat in 6/8 gives 1440, 720,
// 240, 120. Because the list varies in length, a level number only has meaning for its own meter.
std::vector<std::int64_t> SongMeter::GridPeriods() const {
    std::vector<std::int64_t> periods{BarTicks()};
    // In a two-beat bar the half bar is the beat itself and would be listed twice.
    if (beatsPerBar >= 4 && beatsPerBar % 2 == 0) {
        periods.push_back(BarTicks() / 2);
    }
    // A one-beat bar is already its own beat.
    if (beatsPerBar > 1) {
        periods.push_back(beatTicks);
    }
    periods.push_back(beatTicks / beatDivision);
    periods.push_back(beatTicks / beatDivision / 2);
    return periods;
}

// Going from coarse to fine makes the first hit the strongest. In 4/4 with 480-tick beats and
// phase 0, tick 960 is level 1, tick 240 is level 3 and tick 160 is level 5, off the grid.
int SongMeter::LevelOf(std::int64_t tick) const {
    const std::vector<std::int64_t> periods = GridPeriods();
    for (std::size_t level = 0; level < periods.size(); ++level) {
        // A default meter has periods of 0, and the modulo must not see them.
        if (periods[level] > 0 && FloorMod(tick - phaseTicks, periods[level]) == 0) {
            return static_cast<int>(level);
        }
    }
    return static_cast<int>(periods.size());
}

std::optional<SongMeter> MeterFromAbc(const std::string& meter, const std::string& tempo, int ticksPerQuarter,
                                      std::string* error) {
    std::optional<Fraction> bar;
    if (meter == "C") {
        bar = Fraction{4, 4};
    } else if (meter == "C|") {
        // Cut time changes only the bar; with no named beat it still counts quarters, (2 * 4) / (2
        // * 1) = 4 of them.
        bar = Fraction{2, 2};
    } else {
        bar = ParseFraction(meter);
    }
    if (!bar) {
        Fault(error, fmt::format("meter 'M:{}' is not read", meter));
        return std::nullopt;
    }
    // "Q:3/8=58" names its beat; a bare "Q:120" counts quarters, or dotted
    // quarters in compound time.
    const bool compound = bar->den == 8 && bar->num % 3 == 0;
    // 3/8 counts as compound too, so with a bare tempo it becomes a single dotted-quarter beat per
    // bar.
    Fraction beat = compound ? Fraction{3, 8} : Fraction{1, 4};
    // Only the part before '=' matters here, since the speed has no bearing on ticks. An empty
    // tempo keeps the default beat.
    if (const std::size_t equals = tempo.find('='); equals != std::string::npos) {
        const std::optional<Fraction> named = ParseFraction(tempo.substr(0, equals));
        if (!named) {
            Fault(error, fmt::format("tempo 'Q:{}' is not read", tempo));
            return std::nullopt;
        }
        beat = *named;
    }
    // Beats per bar = (bar.num / bar.den) / (beat.num / beat.den), which must be whole.
    const std::int64_t top = bar->num * beat.den;
    const std::int64_t bottom = bar->den * beat.num;
    // Ticks per beat = beat as a fraction of a whole note, times four quarters.
    const std::int64_t beatTicksTop = beat.num * 4 * ticksPerQuarter;
    // For "6/8" and "3/8=58" at 480 ticks per quarter, top is 48 and bottom 24, so two beats;
    // beatTicksTop is 5760, so 720 ticks each. ParseFraction lets no zero part through, so neither
    // modulo divides by zero.
    if (ticksPerQuarter <= 0 || top % bottom != 0 || beatTicksTop % beat.den != 0) {
        Fault(error, fmt::format("the beat of 'Q:{}' does not divide a bar of 'M:{}'", tempo, meter));
        return std::nullopt;
    }
    SongMeter result;
    result.beatsPerBar = static_cast<int>(top / bottom);
    result.beatTicks = beatTicksTop / beat.den;
    result.beatDivision = beat.num % 3 == 0 ? 3 : 2;
    // The finest grid is half a subdivision and must be a whole number of ticks: 720 % 6 is 0 and
    // passes, while a quarter of 6 ticks fails with 6 % 4 = 2.
    if (result.beatTicks % (result.beatDivision * 2) != 0) {
        Fault(error, fmt::format("the beat of 'Q:{}' is too fine for the file's ticks", tempo));
        return std::nullopt;
    }
    return result;
}

// With bars of 1920 ticks and equally loud notes at 0, 480, 2400 and 4320, phase 480 gets three
// votes against one for 0 and wins. Without notes or a bar length the answer is 0.
std::int64_t BarPhaseTicks(const std::vector<MidiNote>& melody, std::int64_t barTicks) {
    if (melody.empty() || barTicks <= 0) {
        return 0;
    }
    const int accent =
        std::max_element(melody.begin(), melody.end(), [](const MidiNote& a, const MidiNote& b) {
            return a.velocity < b.velocity;
        })->velocity;
    std::map<std::int64_t, int> votes;
    for (const MidiNote& note : melody) {
        if (note.velocity == accent) {
            ++votes[FloorMod(static_cast<std::int64_t>(note.tick), barTicks)];
        }
    }
    // Ties go to the earliest phase, so the answer never depends on map order.
    return std::max_element(votes.begin(), votes.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// Only the header can fail; a melody without notes just leaves the phase at 0.
std::optional<SongMeter> ScoreMeter(const SongSource& source, const std::vector<MidiNote>& melody,
                                    int ticksPerQuarter, std::string* error) {
    std::optional<SongMeter> meter = MeterFromAbc(source.meter, source.tempo, ticksPerQuarter, error);
    if (meter) {
        meter->phaseTicks = BarPhaseTicks(melody, meter->BarTicks());
    }
    return meter;
}

double OnPulseShare(const std::vector<float>& stepTimes, const std::vector<MidiNote>& notes,
                    const SongMeter& meter, double toleranceSec) {
    // The tempo map, as (tick, time) at every distinct note start.
    std::vector<std::pair<double, double>> map;
    // Notes must come in tick order. Taking only a strictly later tick drops the rest of a chord
    // and keeps the tick difference dividing below above zero.
    for (const MidiNote& note : notes) {
        if (map.empty() || static_cast<double>(note.tick) > map.back().first) {
            map.emplace_back(static_cast<double>(note.tick), note.timeSec);
        }
    }
    const double pulse = static_cast<double>(meter.SubdivisionTicks());
    if (stepTimes.empty() || map.size() < 2 || pulse <= 0.0) {
        return 0.0;
    }
    std::size_t onPulse = 0;
    for (float step : stepTimes) {
        // The segment of the map around the step; the first or last one outside the notes.
        auto after = std::upper_bound(map.begin(), map.end(), static_cast<double>(step),
                                      [](double time, const auto& point) { return time < point.second; });
        // upper_bound can return begin or end; the clamp leaves a real point on both sides, which
        // is why the map needs two points.
        after = std::clamp(after, map.begin() + 1, map.end() - 1);
        const auto before = std::prev(after);
        const double secondsPerTick = (after->second - before->second) / (after->first - before->first);
        const double tick = before->first + (step - before->second) / secondsPerTick;
        const double fromPhase = tick - static_cast<double>(meter.phaseTicks);
        const double offPulseTicks = std::fabs(fromPhase - std::round(fromPhase / pulse) * pulse);
        onPulse += offPulseTicks * secondsPerTick <= toleranceSec ? 1 : 0;
    }
    return static_cast<double>(onPulse) / static_cast<double>(stepTimes.size());
}

// Four bars that sound A B A B give 2 / 4 = 0.5.
double DistinctBarShare(const std::vector<MidiNote>& notes, const SongMeter& meter) {
    const std::int64_t barTicks = meter.BarTicks();
    if (notes.empty() || barTicks <= 0) {
        return 0.0;
    }
    using Sound = std::tuple<int, int, int, std::int64_t>; // channel, program, key, offset
    // A multiset makes the order of notes within a bar irrelevant but still tells a doubled note
    // from a single one.
    std::map<std::int64_t, std::multiset<Sound>> bars;
    for (const MidiNote& note : notes) {
        const std::int64_t fromPhase = static_cast<std::int64_t>(note.tick) - meter.phaseTicks;
        // Whatever comes before the phase goes into bar -1. With phase 480 and bars of 1920, a
        // pickup at tick 0 has fromPhase -480 and offset 1440, its distance from a bar line one
        // bar earlier.
        const std::int64_t bar = fromPhase < 0 ? -1 : fromPhase / barTicks;
        const std::int64_t offset = fromPhase - bar * barTicks;
        // The drum channel's program does not change its sound.
        bars[bar].insert({note.channel, note.channel == 9 ? 0 : note.program, note.key, offset});
    }
    // Bars in which nothing starts (a held note, a rest) are bars too.
    const std::int64_t lastBar = bars.rbegin()->first;
    const std::int64_t firstBar = bars.begin()->first;
    const std::int64_t barCount = lastBar - firstBar + 1;
    std::set<std::multiset<Sound>> heard;
    std::int64_t distinct = 0;
    for (std::int64_t bar = firstBar; bar <= lastBar; ++bar) {
        const auto found = bars.find(bar);
        // Silent bars compare equal, so only the first of them counts as distinct.
        const std::multiset<Sound> sounds = found == bars.end() ? std::multiset<Sound>{} : found->second;
        if (heard.insert(sounds).second) {
            ++distinct;
        }
    }
    return static_cast<double>(distinct) / static_cast<double>(barCount);
}

} // namespace authoring
