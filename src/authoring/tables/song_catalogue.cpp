/*
 * Turns the JSON song catalogue into one CatalogueSong per level id, in id order, and fills what
 * the file lacks from generated placeholder rows. Reading first settles the file as a whole
 * (absent, unreadable, wrong shape) and then goes row by row, looking up each field under several
 * alternative key names. A file that exists but cannot be used ends the read with no result, while
 * a bad row or field costs just that row or field and may leave a line in the report.
 */
#include "authoring/tables/song_catalogue.h"

#include "engine/core/file_io.h"
#include "engine/core/json_record.h"

#include "authoring/tables/content_ids.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace authoring {
namespace {

using Json = nlohmann::json;

// The order of names is their priority. A key that is missing, not a string or empty falls through
// to the next one, so an empty "title" still lets "nameSong" supply the text. An empty result
// means no name matched.
std::string FirstString(const Json& row, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto it = row.find(name);
        if (it != row.end() && it->is_string() && !it->get<std::string>().empty()) {
            return it->get<std::string>();
        }
    }
    return {};
}

// The same priority search for numbers. The type check comes before get, so a value that does not
// pass as an int moves on to the next name instead of being converted.
std::optional<int> FirstInt(const Json& row, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto it = row.find(name);
        if (it != row.end() && engine::IsWholeNumberOf<int>(*it)) {
            return it->get<int>();
        }
    }
    return std::nullopt;
}

// "easy", "EASY" and "Easy" all name the same difficulty; anything else is
// reported and shown as Medium.
std::optional<std::string> NormaliseDifficulty(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view known : content_ids::kDifficulties) {
        std::string lower(known);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == text) {
            // The table's own spelling is returned, not the input's, so later code meets one form
            // of each difficulty.
            return std::string(known);
        }
    }
    return std::nullopt;
}

// Ids count from 0 but titles from 1, so id 0 becomes "Song 1". The difficulty cycles backwards
// through three entries: ids 0, 1 and 2 take indexes 2, 1 and 0, and id 3 starts again at 2.
CatalogueSong Placeholder(int id) {
    CatalogueSong song;
    song.id = id;
    song.title = "Song " + std::to_string(id + 1);
    song.composer = "Traditional";
    song.realTitle = song.title;
    song.realComposer = song.composer;
    song.difficulty = content_ids::kDifficulties[static_cast<size_t>(2 - id % 3)];
    return song;
}

} // namespace

std::vector<CatalogueSong> PlaceholderCatalogue() {
    std::vector<CatalogueSong> songs;
    for (int id = 0; id < content_ids::kTotalLevel; ++id) {
        songs.push_back(Placeholder(id));
    }
    return songs;
}

std::optional<std::vector<CatalogueSong>> ReadSongCatalogue(const std::string& contentDir,
                                                            std::ostream& report) {
    const std::string path = contentDir + "/songs/catalogue.json";
    if (!std::filesystem::exists(path)) {
        report << "songs: no catalogue at " << path << "; placeholder titles used\n";
        return PlaceholderCatalogue();
    }
    std::string error;
    auto bytes = engine::ReadFileBytes(path, &error);
    if (!bytes) {
        report << "songs: cannot read " << path << ": " << error << "\n";
        return std::nullopt;
    }
    std::optional<Json> parsed = engine::ParseJsonText(*bytes, &error);
    if (!parsed) {
        report << "songs: " << path << " is " << error << "\n";
        return std::nullopt;
    }
    Json json = std::move(*parsed);
    // rows points into json, either at its root or at its "songs" member, so json must stay alive
    // and unchanged while the rows are read.
    const Json* rows = &json;
    if (json.is_object()) {
        auto it = json.find("songs");
        if (it == json.end() || !it->is_array()) {
            report << "songs: " << path << " has no \"songs\" array\n";
            return std::nullopt;
        }
        rows = &*it;
    }
    if (!rows->is_array()) {
        report << "songs: " << path << " is neither an array nor an object with \"songs\"\n";
        return std::nullopt;
    }

    // One slot per id: a filled slot exposes a repeated id, an empty one a gap, and the file may
    // list its songs in any order.
    std::vector<std::optional<CatalogueSong>> byId(content_ids::kTotalLevel);
    for (size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        if (!row.is_object()) {
            report << "songs: catalogue row " << i << " is not an object; skipped\n";
            continue;
        }
        auto id = FirstInt(row, {"id", "index", "level"});
        if (!id || *id < 0 || *id >= content_ids::kTotalLevel) {
            report << "songs: catalogue row " << i << " has no id in 0.." << content_ids::kTotalLevel - 1
                   << "; skipped\n";
            continue;
        }
        if (byId[static_cast<size_t>(*id)]) {
            report << "songs: catalogue repeats id " << *id << "; the first row is kept\n";
            continue;
        }
        // Starting from the placeholder keeps a row that has just an id complete; the fields below
        // replace what the row does supply.
        CatalogueSong song = Placeholder(*id);
        if (auto title = FirstString(row, {"title", "displayTitle", "nameSong"}); !title.empty()) {
            song.title = title;
        }
        if (auto composer = FirstString(row, {"composer", "displayComposer", "nameVocalist"});
            !composer.empty()) {
            song.composer = composer;
        }
        // This must follow the title and composer steps, because the real names fall back to the
        // settled ones. A row with title "A" and no real title gets "A" in both fields.
        song.realTitle = FirstString(row, {"realTitle", "titleReal", "nameSongReal"});
        if (song.realTitle.empty()) {
            song.realTitle = song.title;
        }
        song.realComposer = FirstString(row, {"realComposer", "composerReal", "nameVocalistReal"});
        if (song.realComposer.empty()) {
            song.realComposer = song.composer;
        }
        if (auto text = FirstString(row, {"difficulty", "enumDifficulty"}); !text.empty()) {
            if (auto difficulty = NormaliseDifficulty(text)) {
                song.difficulty = *difficulty;
            } else {
                report << "songs: song " << *id << " has unknown difficulty '" << text << "'; Medium used\n";
                song.difficulty = "Medium";
            }
        }
        // lengthSec wins over length, and both are taken unconverted. With neither a number, the
        // length stays 0.
        if (auto it = row.find("lengthSec"); it != row.end() && it->is_number()) {
            song.lengthSec = it->get<double>();
        } else if (auto len = row.find("length"); len != row.end() && len->is_number()) {
            song.lengthSec = len->get<double>();
        }
        byId[static_cast<size_t>(*id)] = song;
    }

    std::vector<CatalogueSong> songs;
    // Walking the ids instead of the rows makes a song's index in the result equal to its id.
    for (int id = 0; id < content_ids::kTotalLevel; ++id) {
        if (byId[static_cast<size_t>(id)]) {
            songs.push_back(*byId[static_cast<size_t>(id)]);
        } else {
            report << "songs: catalogue has no song " << id << "; placeholder used\n";
            songs.push_back(Placeholder(id));
        }
    }
    return songs;
}

std::optional<std::vector<CatalogueSong>>
ReadSongCatalogue(const std::string& contentDir, const std::function<void(const std::string&)>& reportLine) {
    std::ostringstream report;
    // The read finishes before the first line is handed on, so reportLine also hears why a read
    // gave no result.
    auto songs = ReadSongCatalogue(contentDir, report);
    std::istringstream lines(report.str());
    for (std::string line; std::getline(lines, line);) {
        reportLine(line);
    }
    return songs;
}

} // namespace authoring
