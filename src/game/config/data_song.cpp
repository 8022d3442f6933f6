/*
 * Finds catalogue songs by id and turns the catalogue to and from JSON. Reading and writing both
 * walk the InfoSong field list in table_fields.h, which calls the two difficulty converters here,
 * so a difficulty is stored as its name and not its number.
 */
#include "game/config/data_song.h"

#include "engine/core/log.h"

#include "game/config/game_config.h"
#include "game/config/table_fields.h"

#include <fmt/format.h>

#include <string>

namespace Corvantis::Data {

namespace {
// The reader and the writer share this key; changing it also means changing the files.
constexpr const char* kSongRows = "listInfoSong";
// In the order of the members' values.
constexpr std::array<std::string_view, 3> kDifficultyNames = {"Hard", "Medium", "Easy"};
} // namespace

std::string DifficultyName(eDifficulty difficulty) {
    return table_json::EnumName(difficulty, kDifficultyNames);
}

std::optional<eDifficulty> ParseDifficulty(std::string_view name) {
    return table_json::ParseEnumName<eDifficulty>(name, kDifficultyNames);
}

const InfoSong* DataSong::GetInfoSongByID(int id) const {
    const size_t songCount = static_cast<size_t>(GameConfig::TotalLevel);
    if (listInfoSong.size() < songCount) {
        engine::Debug::LogError(
            fmt::format("DataSong: the catalogue holds {} songs, fewer than {}; song {} not found",
                        listInfoSong.size(), songCount, id));
        return nullptr;
    }
    // The check above keeps i within the list: with 33 songs it runs from 0 to 32, and a 34th row
    // is passed over even if its id matches.
    for (size_t i = 0; i < songCount; ++i) {
        if (listInfoSong[i].id == id) {
            return &listInfoSong[i];
        }
    }
    engine::Debug::LogError(fmt::format("DataSong: no song with id {}; none returned", id));
    return nullptr;
}

std::shared_ptr<DataSong> DataSong::FromJson(const engine::Json& table, std::string_view source) {
    return table_json::ReadRowTable(table, kSongRows, &DataSong::listInfoSong, source);
}

nlohmann::ordered_json DataSong::ToJson() const {
    return table_json::WriteRowTable(*this, kSongRows, &DataSong::listInfoSong);
}

} // namespace Corvantis::Data
