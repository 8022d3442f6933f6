/*
 * Finds the ABC files of the songs folder and turns each one's header into a SongSource.
 * FindSongSources first groups the numbered files by prefix and then walks the indexes, so the
 * result does not depend on directory order; each text it reads goes through ReadAbcHeader. A bad
 * or missing file costs only its own entry and the search goes on, so the list can be shorter than
 * expected and *problems tells why.
 */
#include "authoring/content/song_sources.h"

#include "engine/core/file_io.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace authoring {

namespace {

// The lambda takes unsigned char because isspace is undefined for negative values. Text of spaces
// alone is emptied by the first erase.
std::string Trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

} // namespace

// The first C: line wins, while a later M:, L:, Q: or difficulty line replaces an earlier one.
// Fields that do not occur stay empty.
SongSource ReadAbcHeader(const std::string& abcText) {
    SongSource source;
    std::istringstream lines(abcText);
    std::string line;
    std::vector<std::string> titles;
    while (std::getline(lines, line)) {
        if (line.rfind("K:", 0) == 0) {
            break; // the key line ends the header
        }
        if (line.rfind("T:", 0) == 0) {
            titles.push_back(Trim(line.substr(2)));
        } else if (line.rfind("C:", 0) == 0 && source.composer.empty()) {
            source.composer = Trim(line.substr(2));
        } else if (line.rfind("M:", 0) == 0) {
            source.meter = Trim(line.substr(2));
        } else if (line.rfind("L:", 0) == 0) {
            source.unitNote = Trim(line.substr(2));
        } else if (line.rfind("Q:", 0) == 0) {
            source.tempo = Trim(line.substr(2));
        } else if (line.rfind("%%difficulty", 0) == 0) {
            // 12 is the length of "%%difficulty".
            source.difficulty = Trim(line.substr(12));
        }
    }
    if (!titles.empty()) {
        source.title = titles[0];
        source.realTitle = titles.size() > 1 ? titles[1] : titles[0];
    }
    return source;
}

std::vector<SongSource> FindSongSources(const std::string& contentDir, std::vector<std::string>* problems) {
    const std::filesystem::path folder = std::filesystem::path(contentDir) / "songs";
    std::map<int, std::vector<std::filesystem::path>> songsByIndex;
    std::error_code error;
    // With an error code the iterator does not throw on a missing folder but starts at its end, so
    // the loop is skipped and each song is reported as missing below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The length test must come first, as it makes the three index reads valid; the two digits
        // it then finds mean stoi cannot throw.
        if (entry.path().extension() != ".abc" || name.size() < 4 || !std::isdigit(name[0]) ||
            !std::isdigit(name[1]) || name[2] != '-') {
            continue;
        }
        songsByIndex[std::stoi(name.substr(0, 2))].push_back(entry.path());
    }
    if (error && problems != nullptr) {
        problems->push_back(fmt::format("cannot list '{}': {}", folder.string(), error.message()));
    }

    std::vector<SongSource> sources;
    const auto add = [&](const std::filesystem::path& path, std::string clipKey, int index) {
        std::string readError;
        const std::optional<std::string> text = engine::ReadFileBytes(path.string(), &readError);
        if (!text) {
            if (problems != nullptr) {
                problems->push_back(fmt::format("cannot read '{}': {}", path.string(), readError));
            }
            return;
        }
        SongSource source = ReadAbcHeader(*text);
        source.abcPath = path.string();
        source.clipKey = std::move(clipKey);
        source.index = index;
        sources.push_back(std::move(source));
    };
    for (int index = 0; index < kSongCount; ++index) {
        const auto found = songsByIndex.find(index);
        if (found == songsByIndex.end()) {
            if (problems != nullptr) {
                problems->push_back(
                    fmt::format("no source for song {} ({}/{:02}-*.abc)", index, folder.string(), index));
            }
            continue;
        }
        // Neither file is used: directory order is unspecified, so taking the first could give
        // different songs on different machines.
        if (found->second.size() > 1) {
            if (problems != nullptr) {
                problems->push_back(
                    fmt::format("song {} has {} sources; only one may exist", index, found->second.size()));
            }
            continue;
        }
        add(found->second.front(), fmt::format("Level{}", index), index);
    }
    for (const ExtraSource& extra : kExtraSources) {
        const std::filesystem::path path = folder / extra.fileName;
        if (!std::filesystem::exists(path)) {
            if (problems != nullptr) {
                problems->push_back(fmt::format("no source '{}'", path.string()));
            }
            continue;
        }
        add(path, extra.clipKey, -1);
    }
    return sources;
}

} // namespace authoring
