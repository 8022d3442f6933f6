/*
 * Validates finished song content and prints a table followed by the faults. CheckSongContent
 * first loads the catalogue, then takes each song id in turn, loads its level and clip through
 * CheckLevelAndClip, and compares them with the catalogue row. The home demo and the extra clips
 * follow. The helpers append to one shared list of faults instead of stopping, so a single run
 * shows as many problems as possible, and the result is true only if that list stays empty.
 */
#include "authoring/content/content_checker.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"

#include "authoring/content/audio_master.h"
#include "authoring/content/song_sources.h"
#include "authoring/content/step_selector.h"
#include "game/level/level_file.h"
#include "game/level/level_nodes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>

namespace authoring {

namespace {

// One slot per song id. Until a row claims it, present is false and the other fields keep their
// defaults.
struct CatalogueRow {
    bool present = false;
    std::string title;
    std::string difficulty;
    double lengthSec = 0.0;
};

// Reads the catalogue strictly: unlike the menus' reader, a checker must not paper over gaps.
std::vector<CatalogueRow> ReadCatalogue(const std::string& path, std::vector<std::string>& faults) {
    // Sized up front, so the caller can index by id even when the file can't be read.
    std::vector<CatalogueRow> rows(kSongCount);
    std::string error;
    const std::optional<std::string> bytes = engine::ReadFileBytes(path, &error);
    if (!bytes) {
        faults.push_back(fmt::format("catalogue: cannot read '{}': {}", path, error));
        return rows;
    }
    // Text that doesn't parse becomes a null value, which fails the object test below and is
    // reported there.
    const nlohmann::json json = engine::ParseJsonText(*bytes).value_or(nlohmann::json());
    if (!json.is_object() || !json.contains("songs") || !json["songs"].is_array()) {
        faults.push_back(fmt::format("catalogue: '{}' is not an object with a \"songs\" list", path));
        // Returning here skips the search for missing ids, so a broken file gives one fault and
        // not one per song.
        return rows;
    }
    for (const nlohmann::json& row : json["songs"]) {
        // Gives an empty string when the key is absent or holds something other than text, so the
        // checks below treat both cases alike.
        const auto text = [&](const char* key) {
            return row.is_object() && row.contains(key) && row[key].is_string() ? row[key].get<std::string>()
                                                                                : std::string();
        };
        // The type is checked before the id is converted, so an id such as 3.5 or \"3\" is
        // reported rather than converted.
        if (!row.is_object() || !row.contains("id") || !engine::IsWholeNumberOf<int>(row["id"])) {
            faults.push_back("catalogue: a row has no whole-number id");
            continue;
        }
        const int id = row["id"].get<int>();
        // The range tests come first and keep the lookup within the vector. For a repeated id the
        // first row is kept and later ones are only reported.
        if (id < 0 || id >= kSongCount || rows[static_cast<std::size_t>(id)].present) {
            faults.push_back(
                fmt::format("catalogue: id {} is out of 0..{} or listed twice", id, kSongCount - 1));
            continue;
        }
        CatalogueRow& entry = rows[static_cast<std::size_t>(id)];
        entry.present = true;
        entry.title = text("title");
        entry.difficulty = text("difficulty");
        // A missing length counts as 0, which later shows up as a mismatch with the real clip.
        entry.lengthSec =
            row.contains("lengthSec") && row["lengthSec"].is_number() ? row["lengthSec"].get<double>() : 0.0;
        // The composer is only checked for presence; nothing later needs it, so it isn't stored.
        if (entry.title.empty() || text("composer").empty()) {
            faults.push_back(fmt::format("catalogue: song {} has no title or composer", id));
        }
        if (entry.difficulty != "Easy" && entry.difficulty != "Medium" && entry.difficulty != "Hard") {
            faults.push_back(fmt::format("catalogue: song {} has difficulty '{}'", id, entry.difficulty));
        }
    }
    for (int id = 0; id < kSongCount; ++id) {
        if (!rows[static_cast<std::size_t>(id)].present) {
            faults.push_back(fmt::format("catalogue: song {} is missing", id));
        }
    }
    return rows;
}

// Loads a level and its clip; the clip must run at least a second past the
// last step so the song is still playing while the ball flies to the finish.
std::optional<LevelData> CheckLevelAndClip(const std::string& resources, const std::string& levelName,
                                           std::optional<double>& clipLength,
                                           std::vector<std::string>& faults) {
    const std::string levelPath = fmt::format("{}/Levels/{}.json", resources, levelName);
    std::string fault;
    std::optional<LevelData> level = ReadLevelFile(levelPath, &fault);
    if (!level) {
        faults.push_back(fmt::format("{}: {} (file='{}')", levelName, fault, levelPath));
        // None means that the level itself failed to load. A clip problem still returns the level,
        // with clipLength empty or the short length in it, so the caller can go on with its other
        // checks.
        return std::nullopt;
    }
    const std::string clipPath = fmt::format("{}/{}.ogg", resources, level->audioClip);
    clipLength = ClipLengthSec(clipPath);
    if (!clipLength) {
        faults.push_back(fmt::format("{}: its clip '{}' is missing or unreadable", levelName, clipPath));
    } else if (*clipLength < level->listTimeStep.back() + 1.0) {
        faults.push_back(fmt::format("{}: the clip ends at {:.1f} s, the last step is at {:.1f} s", levelName,
                                     *clipLength, level->listTimeStep.back()));
    }
    return level;
}

// The catalogue's difficulty is a promise about the level: no two steps closer
// than it allows (the fixed-step grid may take one step off).
void CheckSpacing(const std::string& levelName, const std::vector<float>& times, Difficulty difficulty,
                  std::vector<std::string>& faults) {
    // The extra 1e-4 absorbs float rounding. If the rule asked for 0.50 s and the fixed step were
    // 0.02 s, gaps down to 0.4799 s would pass.
    const double allowedSec = StepRuleFor(difficulty).minGapSec - kLevelFixedStep - 1e-4;
    // Starts at the second step, so a list of one step or none has no gap to check.
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] < allowedSec) {
            faults.push_back(fmt::format(
                "{}: steps {} and {} are {:.2f} s apart, closer than {} allows ({:.2f} s)", levelName, i - 1,
                i, times[i] - times[i - 1], DifficultyName(difficulty), StepRuleFor(difficulty).minGapSec));
            // The first gap that is too small is enough; one fault per level keeps the report
            // readable.
            return;
        }
    }
}

} // namespace

// Faults are gathered while the table is printed and listed after it, so the rows stay together.
bool CheckSongContent(const std::string& contentDir, std::ostream& report) {
    const std::string resources = contentDir + "/Resources";
    std::vector<std::string> faults;
    const std::vector<CatalogueRow> catalogue = ReadCatalogue(contentDir + "/songs/catalogue.json", faults);

    report << fmt::format("{:>3}  {:<34} {:<10} {:>7} {:>6} {:>9} {:>9} {:>9}\n", "#", "title", "difficulty",
                          "length", "steps", "nodes0.8", "nodes0.3", "maxScore");
    // Driven by the ids and not by the catalogue rows, so a level is checked even when its song is
    // missing from the catalogue.
    for (int id = 0; id < kSongCount; ++id) {
        const CatalogueRow& row = catalogue[static_cast<std::size_t>(id)];
        const std::string levelName = fmt::format("MusicSong_{}", id);
        std::optional<double> clipLength;
        const std::optional<LevelData> level = CheckLevelAndClip(resources, levelName, clipLength, faults);
        // Without a level there is nothing to count or compare, so the song gets no table row; the
        // reason is already among the faults.
        if (!level) {
            continue;
        }
        // Song 7 must play Audio/Level7. This catches a level that loads well but belongs to
        // another song's clip.
        if (level->audioClip != fmt::format("Audio/Level{}", id)) {
            faults.push_back(
                fmt::format("{}: plays '{}' instead of 'Audio/Level{}'", levelName, level->audioClip, id));
        }
        // Both ends of the range are allowed. A missing clip has already been reported, so it is
        // passed over here.
        if (clipLength && (*clipLength < kMinSongSec || *clipLength > kMaxSongSec)) {
            faults.push_back(fmt::format("Level{}: {:.1f} s long, outside {:.0f} to {:.0f} s", id,
                                         *clipLength, kMinSongSec, kMaxSongSec));
        }
        // The catalogue holds lengths rounded to a tenth, so a clip of 83.46 s listed as 83.5
        // passes. A larger gap suggests that the clip and the catalogue come from different
        // builds.
        if (clipLength && row.present && std::fabs(*clipLength - row.lengthSec) > 0.5) {
            faults.push_back(fmt::format("catalogue: song {} is listed at {:.1f} s, its clip is {:.1f} s", id,
                                         row.lengthSec, *clipLength));
        }
        // A difficulty that can't be parsed sets no spacing to hold the level to, so the check is
        // skipped.
        if (const std::optional<Difficulty> difficulty = ParseDifficulty(row.difficulty)) {
            CheckSpacing(levelName, level->listTimeStep, *difficulty, faults);
        }
        // Counts the tap nodes the same steps give at each of the two spacings. The minimum and
        // the maximum score both use the normal count: 40 nodes would give 40 * kPerfectScore.
        const std::size_t normal = SpacedNodeSteps(level->listTimeStep, kNodeSpacingNormal).size();
        const std::size_t hard = SpacedNodeSteps(level->listTimeStep, kNodeSpacingHard).size();
        if (normal < static_cast<std::size_t>(kMinNormalNodes)) {
            faults.push_back(fmt::format("{}: {} tap nodes at {} s spacing, fewer than {}", levelName, normal,
                                         kNodeSpacingNormal, kMinNormalNodes));
        }
        report << fmt::format("{:>3}  {:<34} {:<10} {:>6.1f}s {:>6} {:>9} {:>9} {:>9}\n", id,
                              row.title.substr(0, 34), row.difficulty, clipLength.value_or(0.0),
                              level->listTimeStep.size(), normal, hard, normal * kPerfectScore);
    }

    // If the demo's level doesn't load, its fault is already recorded and the condition is simply
    // false.
    std::optional<double> demoClip;
    if (const std::optional<LevelData> demo = CheckLevelAndClip(resources, "LevelHome", demoClip, faults);
        demo && !demo->isInHome) {
        faults.push_back("LevelHome: not marked as the home demo");
    }
    // Extra clips have no level, so they only need to open and have some length; a clip with a
    // valid header but no frames is reported too.
    for (const ExtraSource& extra : kExtraSources) {
        const std::string clipPath = fmt::format("{}/Audio/{}.ogg", resources, extra.clipKey);
        const std::optional<double> length = ClipLengthSec(clipPath);
        if (!length || *length <= 0.0) {
            faults.push_back(fmt::format("{}: clip '{}' is missing or empty", extra.clipKey, clipPath));
        }
    }

    for (const std::string& fault : faults) {
        report << "FAULT " << fault << "\n";
    }
    report << fmt::format("songs: {}\n",
                          faults.empty() ? "all content valid" : fmt::format("{} fault(s)", faults.size()));
    return faults.empty();
}

} // namespace authoring
