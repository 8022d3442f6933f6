#include "game/config/data_song.h"

#include "engine/core/log.h"

#include "game/config/game_config.h"
#include "game/config/table_json.h"

#include <string>

namespace Corvantis::Data {

std::optional<eDifficulty> ParseDifficulty(std::string_view name) {
    if (name == "Hard") {
        return eDifficulty::Hard;
    }
    if (name == "Medium") {
        return eDifficulty::Medium;
    }
    if (name == "Easy") {
        return eDifficulty::Easy;
    }
    return std::nullopt;
}

const InfoSong* DataSong::GetInfoSongByID(int id) const {
    const size_t songCount = static_cast<size_t>(GameConfig::TotalLevel);
    if (listInfoSong.size() < songCount) {
        engine::Debug::LogError("DataSong: the catalogue holds " + std::to_string(listInfoSong.size()) +
                                " songs, fewer than " + std::to_string(songCount) + "; song " +
                                std::to_string(id) + " not found");
        return nullptr;
    }
    for (size_t i = 0; i < songCount; ++i) {
        if (listInfoSong[i].id == id) {
            return &listInfoSong[i];
        }
    }
    engine::Debug::LogError("DataSong: no song with id " + std::to_string(id) + "; none returned");
    return nullptr;
}

std::shared_ptr<DataSong> DataSong::FromJson(const engine::Json& table, std::string_view source) {
    auto data = std::make_shared<DataSong>();
    data->listInfoSong = table_json::ReadRows<InfoSong>(
        table, "listInfoSong", source, [&](const engine::Json& item, auto& row) {
            engine::ReadMember(item, "id", row.id, source);
            engine::ReadMember(item, "nameSong", row.nameSong, source);
            engine::ReadMember(item, "nameVocalist", row.nameVocalist, source);
            engine::ReadMember(item, "nameSongReal", row.nameSongReal, source);
            engine::ReadMember(item, "nameVocalistReal", row.nameVocalistReal, source);
            table_json::ReadAsset(item, "songIcon", row.songIcon, source);
            table_json::ReadAsset(item, "songCircleIcon", row.songCircleIcon, source);
            table_json::ReadAsset(item, "songIconReal", row.songIconReal, source);
            table_json::ReadAsset(item, "songCircleIconReal", row.songCircleIconReal, source);
            table_json::ReadEnum(item, "enumSongName", row.enumSongName, source,
                                 Varnel::Audio::ParseMusicName);
            table_json::ReadEnum(item, "enumDifficulty", row.enumDifficulty, source, ParseDifficulty);
        });
    return data;
}

} // namespace Corvantis::Data
