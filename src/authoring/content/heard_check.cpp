/*
 * Measures, for each song with a level number, how closely the level's steps follow the attacks
 * heard in its clip, and prints a table followed by the faults. CheckHeardSteps finds the songs,
 * runs HearSong on worker threads and reports only after the last has finished. HearSong loads a
 * level and its clip, compares the two and, when abc2midi is available, has PulseShareFromScore
 * turn the score into MIDI to compare the steps with its meter. Results travel in HeardSong, one
 * per song, so the workers share no stream or list of problems.
 */
#include "authoring/content/heard_check.h"

#include "authoring/content/audio_master.h"
#include "authoring/content/heard_onsets.h"
#include "authoring/content/midi_notes.h"
#include "authoring/content/parallel_work.h"
#include "authoring/content/song_meter.h"
#include "authoring/content/song_sources.h"
#include "authoring/content/tool_runner.h"
#include "game/level/level_file.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace authoring {

namespace {

// A step snapped to the fixed-step grid may sit up to half a step off its beat.
constexpr double kOnPulseToleranceSec = 0.0125;

// The outcome for one song. A non-empty fault means that the level or clip could not be read, and
// hearing then keeps its default zeros.
struct HeardSong {
    std::string fault;
    StepHearing hearing;
    // Stays empty when the score was not read; the table then shows a dash and the song can still
    // pass.
    std::optional<double> onPulseShare;
};

// The share of steps on the pulse, from the score as abc2midi renders it; none
// when the tool is missing or the score cannot be read.
std::optional<double> PulseShareFromScore(const SongSource& source, const std::vector<float>& steps,
                                          const std::filesystem::path& scratch) {
    const std::string midiPath = (scratch / (source.clipKey + ".mid")).string();
    if (RunTool({"abc2midi", source.abcPath, "-o", midiPath}) != 0) {
        return std::nullopt;
    }
    int ticksPerQuarter = 0;
    // The error argument is null because a score that cannot be read costs the song its pulse
    // share, not its pass.
    const std::optional<std::vector<MidiNote>> notes = ReadMidiNotes(midiPath, nullptr, &ticksPerQuarter);
    if (!notes) {
        return std::nullopt;
    }
    const std::vector<MidiNote> melody = MelodyNotes(*notes, kMelodyChannel);
    const std::optional<SongMeter> meter = ScoreMeter(source, melody, ticksPerQuarter);
    if (!meter) {
        return std::nullopt;
    }
    return OnPulseShare(steps, melody, *meter, kOnPulseToleranceSec);
}

HeardSong HearSong(const std::string& resources, const SongSource& source, bool readScore,
                   const std::filesystem::path& scratch) {
    HeardSong song;
    const std::string levelPath = fmt::format("{}/Levels/MusicSong_{}.json", resources, source.index);
    std::string fault;
    const std::optional<LevelData> level = ReadLevelFile(levelPath, &fault);
    if (!level) {
        song.fault = fmt::format("{} (file='{}')", fault, levelPath);
        return song;
    }
    const std::string clipPath = fmt::format("{}/{}.ogg", resources, level->audioClip);
    int sampleRate = 0;
    const std::optional<std::vector<float>> samples = ReadMono(clipPath, sampleRate, &fault);
    if (!samples) {
        song.fault = fault;
        return song;
    }
    song.hearing = HearSteps(level->listTimeStep, DetectOnsets(*samples, sampleRate));
    if (readScore) {
        song.onPulseShare = PulseShareFromScore(source, level->listTimeStep, scratch);
    }
    return song;
}

} // namespace

bool CheckHeardSteps(const std::string& contentDir, std::ostream& report, int jobs) {
    std::vector<std::string> problems;
    std::vector<SongSource> sources = FindSongSources(contentDir, &problems);
    // The index picks the level file and labels the report rows, so sources with a negative one
    // drop out here.
    std::erase_if(sources, [](const SongSource& source) { return source.index < 0; });
    const bool readScore = ToolAvailable("abc2midi");
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / fmt::format("ringstep-heard-{}", ::getpid());
    // Passing an error code keeps filesystem errors from throwing when the folder cannot be made
    // or removed.
    std::error_code ignored;
    if (readScore) {
        std::filesystem::create_directories(scratch, ignored);
    }

    // Sized before the threads start: each worker assigns only its own element, so the vector
    // needs no lock and keeps the order of sources.
    std::vector<HeardSong> songs(sources.size());
    const std::string resources = contentDir + "/Resources";
    ForEachInParallel(sources.size(), jobs,
                      [&](std::size_t i) { songs[i] = HearSong(resources, sources[i], readScore, scratch); });
    // All workers have been joined by now, so no MIDI file in the folder is still in use.
    if (readScore) {
        std::filesystem::remove_all(scratch, ignored);
    }

    report << fmt::format("{:>3}  {:<34} {:>6} {:>7} {:>10} {:>9}\n", "#", "title", "steps", "heard",
                          "median ms", "on pulse");
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const HeardSong& song = songs[i];
        const SongSource& source = sources[i];
        if (!song.fault.empty()) {
            problems.push_back(fmt::format("Level{}: {}", source.index, song.fault));
            continue;
        }
        report << fmt::format("{:>3}  {:<34} {:>6} {:>6.1f}% {:>10.1f} {:>9}\n", source.index,
                              source.title.substr(0, 34), song.hearing.stepCount,
                              song.hearing.heardShare * 100.0, song.hearing.medianDistanceSec * 1000.0,
                              song.onPulseShare ? fmt::format("{:.1f}%", *song.onPulseShare * 100.0) : "-");
        // The limit itself passes: with 200 steps and a minimum of 0.9, 180 heard steps are enough
        // and 179 give a fault.
        if (song.hearing.heardShare < kMinHeardShare) {
            problems.push_back(
                fmt::format("Level{}: only {:.1f}% of its steps fall within {:.0f} ms of a heard "
                            "onset (at least {:.0f}% must)",
                            source.index, song.hearing.heardShare * 100.0, kHeardToleranceSec * 1000.0,
                            kMinHeardShare * 100.0));
        }
    }
    if (!readScore) {
        report << "heard: abc2midi is not installed, so the on-pulse share is not read\n";
    }
    for (const std::string& problem : problems) {
        report << "FAULT " << problem << "\n";
    }
    report << fmt::format("heard: {}\n", problems.empty() ? "every song's steps are heard"
                                                          : fmt::format("{} fault(s)", problems.size()));
    return problems.empty();
}

} // namespace authoring
