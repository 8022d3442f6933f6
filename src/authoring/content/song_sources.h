#pragma once

#include <optional>
#include <string>
#include <vector>

namespace authoring {

// One ABC source under content/songs/ and what its header says about it.
struct SongSource {
    std::string abcPath;
    // The clip key it renders to: "Level5", "BGUI", "ButtonClick", ...
    std::string clipKey;
    // 0..32 for the songs, -1 for the menu music and the effects.
    int index = -1;
    std::string title;     // first T: line, shown in the menus
    std::string realTitle; // second T: line, or the first when there is one only
    std::string composer;  // C: line
    std::string meter;     // M: line ("3/4", "6/8", "C")
    std::string unitNote;  // L: line ("1/8")
    std::string tempo;     // Q: line ("1/4=120", "3/8=58")
    // "%%difficulty Easy|Medium|Hard": how demanding its level is made.
    std::string difficulty;
};

inline constexpr int kSongCount = 33;

// The fixed clip keys of the sources that are not songs, by file name.
struct ExtraSource {
    const char* fileName;
    const char* clipKey;
};
inline constexpr ExtraSource kExtraSources[] = {
    {"bgui.abc", "BGUI"},
    {"button-click.abc", "ButtonClick"},
    {"ui-lose.abc", "UI_Lose"},
    {"ui-win.abc", "UI_Win"},
};

// Reads the header fields of an ABC tune (the lines before its K: line).
SongSource ReadAbcHeader(const std::string& abcText);

// Every source of <contentDir>/songs: the 33 songs "NN-name.abc" (NN = 00..32,
// in index order) and then the extra sources. Missing or doubled files are
// listed in *problems.
std::vector<SongSource> FindSongSources(const std::string& contentDir, std::vector<std::string>* problems);

} // namespace authoring
