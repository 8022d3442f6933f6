#pragma once

#include "engine/math/color.h"

#include "game/config/content_tables.h"
#include "game/config/data_song.h"
#include "toolkit/audio/e_music_name.h"
#include "toolkit/core/singleton_component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The content registry: the song catalogue and the content tables, answering
// look-ups by id, and the content constants the game counts with. When it is
// created, every table not set already is read from "Tables/<name>" in the
// resource folder; a table that cannot be read stays none, and its look-ups
// log and give none. Main thread only.
class GameConfig : public SingletonComponent<GameConfig> {
public:
    // Songs; their ids and indices run from 0 to TotalLevel - 1.
    static constexpr int TotalLevel = 33;
    // Ball-skin cards in the skin shop.
    static constexpr int TotalSkin = 34;
    static inline bool ShowFirstInterAdmob = false;
    // Wins that fill the older victory popup's skin bar.
    static constexpr int MaxCountSkinProgressVictory = 3;
    static inline std::vector<int> listTypeSkinDaily{3};

    std::shared_ptr<Corvantis::Data::DataSong> dataSong;
    std::shared_ptr<::SkinResourceData> SkinResourceData;
    std::shared_ptr<::StepResourceData> StepResourceData;
    std::shared_ptr<::TubeResourceData> TubeResourceData;
    std::shared_ptr<::LanguageResourceData> LanguageResourceData;
    std::shared_ptr<::MusicCategoryResourceData> MusicCategoryResourceData;
    std::shared_ptr<::BackgroundResourceData> BackgroundResourceData;
    std::shared_ptr<::SplineSkinData> SplineSkinData;
    std::shared_ptr<::StepTypeResourceData> StepTypeResourceData;
    std::shared_ptr<::StepColorResourceData> StepColorResourceData;
    std::shared_ptr<::RewardProgressData> RewardProgressData;
    // True while the recording scene runs; the scene loader sets it on every load.
    bool isRecord = false;

    void RegisterInstance() override;

    std::shared_ptr<engine::Material> GetSkinMaterial(int id) const;
    std::shared_ptr<const engine::Sprite> GetSkinIcon(int id) const;
    // Opaque black when there is no such skin.
    engine::Color GetSkinColorLight(int id) const;
    std::shared_ptr<engine::Material> GetStepMaterial(int id) const;
    std::shared_ptr<engine::Material> GetStepLightMaterial(int id) const;
    std::shared_ptr<const engine::Sprite> GetStepIcon(int id) const;
    std::shared_ptr<engine::Material> GetTubeMaterial(int id) const;
    std::shared_ptr<const engine::Sprite> GetTubeIcon(int id) const;
    std::optional<std::string> GetLanguageName(int id) const;
    // Empty text when there is no such category.
    std::string GetMusicCategoryName(int id) const;
    std::shared_ptr<const engine::Sprite> GetMusicCategoryIcon(int id) const;
    const BackgroundType* GetBackgroundTypeById(int id) const;
    const StepTypeInfo* GetStepTypeById(int id) const;
    const StepColorInfor* GetStepColorInforById(int id) const;
    const RewardType* GetRewardProgressById(int id) const;

    // Fields of a catalogue song. A song the catalogue does not hold logs and
    // gives empty text, none, or eMusicName::None.
    std::string GetNameSong(int id) const;
    std::string GetNameVocalist(int id) const;
    std::shared_ptr<const engine::Sprite> GetImageSong(int id) const;
    Varnel::Audio::eMusicName GetEnumMusicName(int id) const;
    std::shared_ptr<const engine::Sprite> GetEnumIconCircleImage(int id) const;

private:
    void LoadMissingTables();
    const Corvantis::Data::InfoSong* FindSong(int id) const;
};
