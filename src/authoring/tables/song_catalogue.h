#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace authoring {

// One song as the menus show it. The catalogue is written by the song
// pipeline; the table builder turns it into the song table.
struct CatalogueSong {
    int id = 0;
    std::string title; // shown normally
    std::string composer;
    std::string realTitle; // shown when the real-title switch is on
    std::string realComposer;
    std::string difficulty = "Medium"; // "Hard", "Medium" or "Easy"
    double lengthSec = 0;
};

// Reads content/songs/catalogue.json. Accepts a top-level array or an object
// with a "songs" array. Rows with a bad id are skipped with a line in report;
// missing ids 0..32 are filled with placeholders ("Song N"), so the song
// table always has every song. Returns none when the file exists but does not
// parse (a broken catalogue must not silently become placeholders).
std::optional<std::vector<CatalogueSong>> ReadSongCatalogue(const std::string& contentDir,
                                                            std::ostream& report);
// The same, handing each line of the report to reportLine.
std::optional<std::vector<CatalogueSong>>
ReadSongCatalogue(const std::string& contentDir, const std::function<void(const std::string&)>& reportLine);

// The 33 placeholder rows used until the catalogue exists.
std::vector<CatalogueSong> PlaceholderCatalogue();

} // namespace authoring
