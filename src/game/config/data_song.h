#pragma once

#include "engine/core/json_record.h"

#include "game/config/content_tables.h"
#include "toolkit/audio/e_music_name.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvantis::Data {

enum class eDifficulty { Hard = 0, Medium = 1, Easy = 2 };
std::optional<eDifficulty> ParseDifficulty(std::string_view name);

// One song of the catalogue.
struct InfoSong {
    int id = 0;
    std::string nameSong;
    std::string nameVocalist;
    // Shown instead while the remote switch for real titles is on.
    std::string nameSongReal;
    std::string nameVocalistReal;
    SpriteRef songIcon;
    SpriteRef songCircleIcon;
    SpriteRef songIconReal;
    SpriteRef songCircleIconReal;
    // The audio key of the song's clip.
    Varnel::Audio::eMusicName enumSongName = Varnel::Audio::eMusicName::None;
    eDifficulty enumDifficulty = eDifficulty::Hard;
};

// The song catalogue. Only a complete catalogue answers: one of fewer rows
// than there are songs finds nothing, and rows past the last song are never
// read.
class DataSong {
public:
    std::vector<InfoSong> listInfoSong;

    // The first of the first 33 rows with that id; none (logged) when there is
    // none or the catalogue is short.
    const InfoSong* GetInfoSongByID(int id) const;

    static std::shared_ptr<DataSong> FromJson(const engine::Json& table, std::string_view source);
    nlohmann::ordered_json ToJson() const;
};

} // namespace Corvantis::Data
