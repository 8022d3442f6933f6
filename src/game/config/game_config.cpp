/*
 * Fills the content tables when the registry becomes the singleton, then answers look-ups by id
 * from them. A getter first takes its table through Require, which logs when the table is missing,
 * and then lets the table search its own rows; the song getters share FindSong for both steps. A
 * missing table and a missing row therefore give the caller the same fallback value, and only the
 * log tells them apart. RegisterInstance has to run before the look-ups unless the tables were set
 * by hand.
 */
#include "game/config/game_config.h"

#include "engine/core/log.h"
#include "engine/render/image_resources.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace {

// The table, or null with an error naming it.
template <class Table> const Table* Require(const std::shared_ptr<Table>& table, const char* name) {
    if (!table) {
        engine::Debug::LogError(std::string("GameConfig: no ") + name + " table; none returned");
    }
    // The pointer is borrowed: the registry's member keeps the table alive, so it must not be held
    // after that member is replaced.
    return table.get();
}

template <class Table> void LoadIfMissing(std::shared_ptr<Table>& table, const char* name) {
    // A table assigned beforehand is kept and its file is not read. A failed load leaves the
    // member null, so another call would try the file again.
    if (!table) {
        table = LoadContentTable<Table>(std::string("Tables/") + name);
    }
}

} // namespace

void GameConfig::RegisterInstance() {
    SingletonComponent<GameConfig>::RegisterInstance();
    // An object that is not the registered instance stops here, so a duplicate neither registers
    // the image loaders nor reads the tables.
    if (!IsInstanceValid() || Instance() != this) {
        return;
    }
    // Icons are looked up through the image loaders.
    engine::RegisterImageLoaders();
    LoadMissingTables();
}

void GameConfig::LoadMissingTables() {
    // Each call touches only its own member, so one unreadable file does not stop the rest from
    // loading. The text is the file name under "Tables/", here "Tables/DataSong", and must match
    // the resource.
    LoadIfMissing(dataSong, "DataSong");
    LoadIfMissing(SkinResourceData, "SkinResourceData");
    LoadIfMissing(StepResourceData, "StepResourceData");
    LoadIfMissing(TubeResourceData, "TubeResourceData");
    LoadIfMissing(LanguageResourceData, "LanguageResourceData");
    LoadIfMissing(MusicCategoryResourceData, "MusicCategoryResourceData");
    LoadIfMissing(BackgroundResourceData, "BackgroundResourceData");
    LoadIfMissing(SplineSkinData, "SplineSkinData");
    LoadIfMissing(StepTypeResourceData, "StepTypeResourceData");
    LoadIfMissing(StepColorResourceData, "StepColorResourceData");
    LoadIfMissing(RewardProgressData, "RewardProgressData");
}

std::shared_ptr<engine::Material> GameConfig::GetSkinMaterial(int id) const {
    const auto* table = Require(SkinResourceData, "SkinResourceData");
    return table ? table->GetSkinMaterialResourceInfor(id) : nullptr;
}

std::shared_ptr<const engine::Sprite> GameConfig::GetSkinIcon(int id) const {
    const auto* table = Require(SkinResourceData, "SkinResourceData");
    return table ? table->GetSkinIconResourceInfor(id) : nullptr;
}

engine::Color GameConfig::GetSkinColorLight(int id) const {
    const auto* table = Require(SkinResourceData, "SkinResourceData");
    // Black is also what the table gives for an unknown id, so both failures look the same to the
    // caller.
    return table ? table->GetSkinColorLightResourceInfor(id) : engine::Color::black();
}

std::shared_ptr<engine::Material> GameConfig::GetStepMaterial(int id) const {
    const auto* table = Require(StepResourceData, "StepResourceData");
    return table ? table->GetStepMaterialResourceInfor(id) : nullptr;
}

std::shared_ptr<engine::Material> GameConfig::GetStepLightMaterial(int id) const {
    const auto* table = Require(StepResourceData, "StepResourceData");
    return table ? table->GetStepMaterialLightResourceInfor(id) : nullptr;
}

std::shared_ptr<const engine::Sprite> GameConfig::GetStepIcon(int id) const {
    const auto* table = Require(StepResourceData, "StepResourceData");
    return table ? table->GetStepIconResourceInfor(id) : nullptr;
}

std::shared_ptr<engine::Material> GameConfig::GetTubeMaterial(int id) const {
    const auto* table = Require(TubeResourceData, "TubeResourceData");
    return table ? table->GetTubeMaterialResourceInfor(id) : nullptr;
}

std::shared_ptr<const engine::Sprite> GameConfig::GetTubeIcon(int id) const {
    const auto* table = Require(TubeResourceData, "TubeResourceData");
    return table ? table->GetTubeIconResourceInfor(id) : nullptr;
}

// Unlike the category name below, a missing language gives nullopt, which a caller can tell from a
// language whose name is empty.
std::optional<std::string> GameConfig::GetLanguageName(int id) const {
    const auto* table = Require(LanguageResourceData, "LanguageResourceData");
    return table ? table->GetLanguageResourceInforName(id) : std::nullopt;
}

std::string GameConfig::GetMusicCategoryName(int id) const {
    const auto* table = Require(MusicCategoryResourceData, "MusicCategoryResourceData");
    return table ? table->GetMusicCategoryName(id) : std::string();
}

std::shared_ptr<const engine::Sprite> GameConfig::GetMusicCategoryIcon(int id) const {
    const auto* table = Require(MusicCategoryResourceData, "MusicCategoryResourceData");
    return table ? table->GetMusicCategoryIcon(id) : nullptr;
}

// The result points into the table's own list; it is not owned by the caller and is lost when that
// list or the table is replaced.
const BackgroundType* GameConfig::GetBackgroundTypeById(int id) const {
    const auto* table = Require(BackgroundResourceData, "BackgroundResourceData");
    return table ? table->GetInfoBgrByID(id) : nullptr;
}

const StepTypeInfo* GameConfig::GetStepTypeById(int id) const {
    const auto* table = Require(StepTypeResourceData, "StepTypeResourceData");
    return table ? table->GetStepTypeInfoByID(id) : nullptr;
}

const StepColorInfor* GameConfig::GetStepColorInforById(int id) const {
    const auto* table = Require(StepColorResourceData, "StepColorResourceData");
    return table ? table->GetStepColorInforByID(id) : nullptr;
}

const RewardType* GameConfig::GetRewardProgressById(int id) const {
    const auto* table = Require(RewardProgressData, "RewardProgressData");
    return table ? table->GetRewardInforByID(id) : nullptr;
}

// The id is compared with the rows' ids and is not used as an index. A catalogue of fewer than 33
// rows gives null for every id, even for a song it does hold.
const Corvantis::Data::InfoSong* GameConfig::FindSong(int id) const {
    const auto* table = Require(dataSong, "DataSong");
    return table ? table->GetInfoSongByID(id) : nullptr;
}

// Reads nameSong and never nameSongReal, so the switch to real titles has no effect here.
std::string GameConfig::GetNameSong(int id) const {
    const auto* song = FindSong(id);
    return song ? song->nameSong : std::string();
}

std::string GameConfig::GetNameVocalist(int id) const {
    const auto* song = FindSong(id);
    return song ? song->nameVocalist : std::string();
}

std::shared_ptr<const engine::Sprite> GameConfig::GetImageSong(int id) const {
    const auto* song = FindSong(id);
    // Get loads the icon on the first request and keeps it in the row. Null can mean no song, an
    // empty path or an asset that failed to load.
    return song ? song->songIcon.Get() : nullptr;
}

Varnel::Audio::eMusicName GameConfig::GetEnumMusicName(int id) const {
    const auto* song = FindSong(id);
    // None is also the default of enumSongName, so it does not prove that the song is missing.
    return song ? song->enumSongName : Varnel::Audio::eMusicName::None;
}

std::shared_ptr<const engine::Sprite> GameConfig::GetEnumIconCircleImage(int id) const {
    const auto* song = FindSong(id);
    return song ? song->songCircleIcon.Get() : nullptr;
}
