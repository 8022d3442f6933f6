#pragma once

#include "game/level/level_data.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading, checking and writing level files (JSON, see LevelToJson for the
// layout). Every fault is named in words a content author can act on.

// Reads a level from JSON. On a malformed or inconsistent level returns none
// and, when fault is given, the first fault found.
std::optional<LevelData> ParseLevel(const nlohmann::json& json, std::string* fault = nullptr);

// Every rule a playable level keeps: ascending finite step times, one step
// record per time, a path sampled at the game's fixed step that reaches each
// tap point at its step's time and runs past the last step, tube and trigger
// references in range, and (outside the home demo) the finish triggers on the
// ball's flight after the last step. Empty when the level is sound.
std::vector<std::string> FindLevelFaults(const LevelData& level);

nlohmann::json LevelToJson(const LevelData& level);

// Reads and checks the file at filePath without logging: none with the fault
// in *fault for a file the play would refuse.
std::optional<LevelData> ReadLevelFile(const std::string& filePath, std::string* fault = nullptr);

// Reads and checks the file at filePath. A bad file logs one error naming the
// file and the fault and gives none.
std::optional<LevelData> LoadLevelFile(const std::string& filePath);

// Resource form: "Levels/MusicSong_5" is read from
// <content>/Resources/Levels/MusicSong_5.json. After a prefetch of the same
// path the prefetched reading is taken (waited for when not done yet) and the
// file is not read again.
std::optional<LevelData> LoadLevelResource(std::string_view resourcePath);
// Starts reading the level file of resourcePath on a worker thread, for the
// next LoadLevelResource of it. Main thread only, like LoadLevelResource.
void PrefetchLevelResource(std::string_view resourcePath);
std::string LevelResourceFile(const std::string& contentDir, std::string_view resourcePath);
