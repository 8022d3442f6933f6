/*
 * Turns song sources into clips, levels and a catalogue. BuildSongContent prepares the folders and
 * tools, then runs BuildSource for several sources at once, each filling its own result slot.
 * BuildSource converts the score to MIDI, has RenderClip produce or measure the clip, and for
 * songs and the home demo picks step times and generates a level. Failures travel back as text in
 * the result, so one bad source doesn't stop the others. Printing and assembling the catalogue
 * happen afterwards on the calling thread.
 */
#include "authoring/content/content_builder.h"

#include "engine/audio/audio_format.h"
#include "engine/core/file_io.h"

#include "authoring/content/audio_master.h"
#include "authoring/content/level_generator.h"
#include "authoring/content/midi_notes.h"
#include "authoring/content/parallel_work.h"
#include "authoring/content/song_meter.h"
#include "authoring/content/song_sources.h"
#include "authoring/content/step_selector.h"
#include "authoring/content/tool_runner.h"
#include "game/level/level_data.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <ostream>

namespace authoring {

namespace {

// The home demo shows this much of the menu music's melody, then starts over.
constexpr float kDemoLengthSec = 30.0f;

// RenderClip fills this only when it succeeds; audioNote ends up at the end of the progress line.
struct BuiltClip {
    double lengthSec = 0.0;
    std::string audioNote;
};

// Rounds to one decimal for the catalogue, so 83.46 is listed as 83.5. The checker's half-second
// tolerance is far wider than the 0.05 this can shift a length.
double Round1(double value) {
    return std::round(value * 10.0) / 10.0;
}

// The clip runs on at least this long after the melody's last note, so the
// song still plays while the ball flies from the last step to the finish.
constexpr double kClipTailSec = 2.0;

// Yields the clip's length either by rendering and mastering or, with skipAudio, by measuring the
// clip already in place. On failure the reason is left in fault.
bool RenderClip(const SongBuildOptions& options, const SongSource& source, const std::string& midiPath,
                const std::string& oggPath, double lastNoteSec, BuiltClip& clip, std::string& fault) {
    if (options.skipAudio) {
        const std::optional<double> length = ClipLengthSec(oggPath);
        if (!length) {
            fault = fmt::format("no clip at '{}' to build from", oggPath);
            return false;
        }
        clip.lengthSec = *length;
        clip.audioNote = "clip kept";
        return true;
    }
    const std::string wavPath = fmt::format("{}/{}.wav", options.workDir, source.clipKey);
    const std::string logPath = fmt::format("{}/{}.log", options.workDir, source.clipKey);
    // Rendered at the rate the game mixes at, so a clip is never resampled when it loads.
    if (RunTool({"fluidsynth", "-ni", "-q", "-g", "0.6", "-r", std::to_string(engine::kOutputFrequency), "-F",
                 wavPath, options.soundFont, midiPath},
                logPath) != 0) {
        fault = fmt::format("fluidsynth failed on '{}' (see '{}')", midiPath, logPath);
        return false;
    }
    MasterSettings settings;
    // A last note at 70 s asks for at least 72 s. MasterToOgg adds silence only when the trimmed
    // sound is shorter than that.
    settings.minLengthSec = lastNoteSec + kClipTailSec;
    // A negative index marks a source that is not a song. BGUI is the exception among them: it is
    // the menu music, so it keeps the RMS matching and the tail.
    if (source.index < 0 && source.clipKey != "BGUI") {
        settings.matchRms = false; // short effects: match their peaks instead
        // A peak target of -4 dB lies below the default ceiling of -1.5, so the ceiling never
        // reduces these clips.
        settings.targetDb = -4.0;
        settings.minLengthSec = 0.0;
    }
    std::string error;
    const std::optional<AudioStats> stats = MasterToOgg(wavPath, oggPath, settings, &error);
    // The intermediate WAVE is deleted whether or not mastering worked, which is why stats is
    // tested only afterwards.
    std::filesystem::remove(wavPath);
    if (!stats) {
        fault = error;
        return false;
    }
    // Mastering keeps the start untouched so that step times stay aligned with the music, so a
    // long silent opening has to be rejected here. The clip is already on disk by now, but the
    // failure keeps its level and catalogue row from being written.
    if (stats->leadingSilenceSec > 2.0) {
        fault = fmt::format("the clip starts with {:.1f} s of silence", stats->leadingSilenceSec);
        return false;
    }
    clip.lengthSec = stats->lengthSec;
    clip.audioNote =
        fmt::format("peak {:5.1f} dB  rms {:5.1f} dB{}", stats->peakDb, stats->rmsDb,
                    stats->ceilingCutDb > 0.0 ? fmt::format("  (ceiling -{:.1f} dB)", stats->ceilingCutDb)
                                              : std::string());
    return true;
}

// What building one source gave: its progress line, and its catalogue row when it is a song.
struct BuiltSource {
    bool ok = false;
    std::string line;
    // Stays null for effects, the demo and failed sources; BuildSongContent uses that to leave
    // them out of the catalogue.
    nlohmann::json catalogueRow;
};

// The melody's steps on the song's pulse, at the spacing its difficulty allows.
std::optional<std::vector<float>> ChooseSteps(const SongSource& source, const std::vector<MidiNote>& notes,
                                              int ticksPerQuarter, Difficulty difficulty,
                                              double& distinctBars, std::string& fault) {
    // Steps follow the melody channel alone, while the share of distinct bars further down is
    // taken over the notes of the whole score.
    const std::vector<MidiNote> melody = MelodyNotes(notes, kMelodyChannel);
    const std::optional<SongMeter> meter = ScoreMeter(source, melody, ticksPerQuarter, &fault);
    if (!meter) {
        return std::nullopt;
    }
    distinctBars = DistinctBarShare(notes, *meter);
    return SelectStepTimes(melody, *meter, StepRuleFor(difficulty), kLevelFixedStep);
}

// Works through one source and leaves at the first failure. It runs on several threads at once, so
// it must write only to paths named after its own source and to its own result.
BuiltSource BuildSource(const SongBuildOptions& options, const SongSource& source, const std::string& label) {
    BuiltSource built;
    const std::string resources = options.contentDir + "/Resources";
    const std::string midiPath = fmt::format("{}/{}.mid", options.workDir, source.clipKey);
    const std::string oggPath = fmt::format("{}/Audio/{}.ogg", resources, source.clipKey);
    // Records the reason and returns a copy of built. Its ok flag is still false and its row still
    // null, because both are set only after the last thing that can fail.
    const auto failed = [&](const std::string& fault) {
        built.line = fmt::format("{} FAILED: {}", label, fault);
        return built;
    };
    std::string fault;
    std::optional<std::vector<MidiNote>> notes;
    int ticksPerQuarter = 0;
    // Needed even with skipAudio, since the step times come from the MIDI notes and not from the
    // sound.
    if (RunTool({"abc2midi", source.abcPath, "-o", midiPath},
                fmt::format("{}/{}.log", options.workDir, source.clipKey)) != 0) {
        return failed(fmt::format("abc2midi failed on '{}'", source.abcPath));
    }
    notes = ReadMidiNotes(midiPath, &fault, &ticksPerQuarter);
    BuiltClip clip;
    // The test of notes comes first, so the last note is looked up only when reading worked.
    // Either failure leaves its reason in the same fault string. A score without notes passes 0.0,
    // which still asks for a clip of two seconds.
    if (!notes || !RenderClip(options, source, midiPath, oggPath,
                              notes->empty() ? 0.0 : notes->back().timeSec, clip, fault)) {
        return failed(fault);
    }

    const bool isSong = source.index >= 0;
    const bool isDemo = source.clipKey == "BGUI";
    // Sound effects are complete once they have a clip: they get no level and no catalogue row.
    if (!isSong && !isDemo) {
        built.ok = true;
        built.line =
            fmt::format("{} {:<34} {:6.2f} s  {}", label, source.title, clip.lengthSec, clip.audioNote);
        return built;
    }

    // The demo plays under the menus, so it keeps to the middle rule.
    const std::optional<Difficulty> difficulty =
        isDemo && source.difficulty.empty() ? Difficulty::Medium : ParseDifficulty(source.difficulty);
    // Only the demo may leave its difficulty empty. A song's text goes through ParseDifficulty as
    // it stands, and an unknown value ends the build of that source.
    if (!difficulty) {
        return failed(fmt::format("'%%difficulty {}' in '{}' is not Easy, Medium or Hard", source.difficulty,
                                  source.abcPath));
    }
    double distinctBars = 0.0;
    std::optional<std::vector<float>> times =
        ChooseSteps(source, *notes, ticksPerQuarter, *difficulty, distinctBars, fault);
    if (!times) {
        return failed(fmt::format("{} ('{}')", fault, source.abcPath));
    }
    LevelPlan plan;
    if (isSong) {
        plan.name = fmt::format("MusicSong_{}", source.index);
        // The seed depends only on the index, so a song's level comes out the same on each build.
        // Song 3 gets 3 * 7919 + 17 = 23774.
        plan.seed = static_cast<std::uint32_t>(source.index) * 7919u + 17u;
    } else {
        plan.name = "LevelHome";
        plan.seed = 4242u;
        plan.isInHome = true;
        // Drops steps later than the demo's length; a step exactly at 30 s stays.
        while (!times->empty() && times->back() > kDemoLengthSec) {
            times->pop_back();
        }
        // Taken after the cut, so it counts the steps the demo really has.
        plan.idNodeEnd = static_cast<int>(times->size());
    }
    // Stored without an extension; the content checker adds \".ogg\" when it looks for the file.
    plan.audioClip = "Audio/" + source.clipKey;
    plan.stepTimes = *times;
    std::optional<LevelData> level = GenerateCheckedLevel(plan, &fault);
    // Can trip when skipAudio keeps a clip rendered from an earlier, shorter score. Clearing level
    // sends this case down the same failure path as a failed generation, so no level file is
    // written.
    if (level && !times->empty() && clip.lengthSec < times->back() + 1.0) {
        fault = fmt::format("the clip ends at {:.1f} s, too soon after the last step at {:.1f} s",
                            clip.lengthSec, times->back());
        level.reset();
    }
    const std::string levelPath = fmt::format("{}/Levels/{}.json", resources, plan.name);
    if (!level || !WriteLevelFile(*level, levelPath, &fault)) {
        return failed(fault);
    }
    built.ok = true;
    built.line = fmt::format("{} {:<34} {:6.1f} s  {:4} steps  {:<6}  {:3.0f} % distinct bars  {}", label,
                             source.title, clip.lengthSec, times->size(), DifficultyName(*difficulty),
                             distinctBars * 100.0, clip.audioNote);
    if (isSong) {
        // The level name has to match the plan's name, since the level was just saved under it.
        built.catalogueRow = {{"id", source.index},
                              {"title", source.title},
                              {"realTitle", source.realTitle},
                              {"composer", source.composer},
                              {"realComposer", source.composer},
                              {"difficulty", DifficultyName(*difficulty)},
                              {"lengthSec", Round1(clip.lengthSec)},
                              {"clip", source.clipKey},
                              {"level", "Levels/" + plan.name},
                              {"source", std::filesystem::path(source.abcPath).filename().string()}};
    }
    return built;
}

} // namespace

// Missing folders or tools end the run before anything is built. Later failures only turn the
// result false, and the remaining sources are still processed.
bool BuildSongContent(const SongBuildOptions& options, std::ostream& progress) {
    const std::string resources = options.contentDir + "/Resources";
    std::string error;
    for (const std::string& folder : {options.workDir, resources + "/Audio", resources + "/Levels"}) {
        if (!engine::EnsureFolder(folder, &error)) {
            progress << "songs: cannot create " << folder << ": " << error << "\n";
            return false;
        }
    }
    for (const char* tool : {"abc2midi", "fluidsynth"}) {
        // With skipAudio nothing is rendered, so fluidsynth isn't required, but abc2midi always
        // is.
        if ((!options.skipAudio || std::string(tool) == "abc2midi") && !ToolAvailable(tool)) {
            progress << "songs: '" << tool << "' is not installed (scripts/install-deps.sh pipeline)\n";
            return false;
        }
    }

    std::vector<std::string> problems;
    const std::vector<SongSource> sources = FindSongSources(options.contentDir, &problems);
    // Problems found while listing the sources make the final result false without keeping the
    // listed ones from being built.
    bool ok = problems.empty();
    for (const std::string& problem : problems) {
        progress << "songs: " << problem << "\n";
    }

    // Rendering dominates, so a few sources are built at once; each writes only its own files and the
    // results are reported in source order, so the output never depends on which finished first.
    std::vector<BuiltSource> results(sources.size());
    // The results vector already has its full size, so each worker writes a separate element and
    // no lock is needed. The loop after it reads them all, so this call must not return before
    // each index is done.
    ForEachInParallel(sources.size(), options.jobs, [&](std::size_t i) {
        const std::string label = fmt::format("[{:2}/{}] {:<11}", i + 1, sources.size(), sources[i].clipKey);
        results[i] = BuildSource(options, sources[i], label);
    });

    // Created as an array explicitly, so a run without finished songs writes an empty list instead
    // of null, which the checker would reject.
    nlohmann::json catalogue = nlohmann::json::array();
    for (const BuiltSource& result : results) {
        progress << result.line << "\n";
        ok = ok && result.ok;
        if (!result.catalogueRow.is_null()) {
            catalogue.push_back(result.catalogueRow);
        }
    }

    const nlohmann::json document = {{"songs", catalogue}};
    // Written even after failures, holding just the songs that succeeded. A failed song is then
    // absent from the catalogue, and the checker reports its id as missing.
    if (!engine::WriteFileAtomic(options.contentDir + "/songs/catalogue.json", document.dump(2) + "\n",
                                 &error)) {
        progress << "songs: cannot write the catalogue: " << error << "\n";
        return false;
    }
    progress << fmt::format("songs: catalogue of {} songs written{}\n", catalogue.size(),
                            ok ? "" : " (with failures)");
    return ok;
}

} // namespace authoring
