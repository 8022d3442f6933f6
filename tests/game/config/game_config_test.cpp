/*
 * Checks the content tables behind GameConfig, both as shipped and as built from JSON inside a
 * test. Each test first opens a World, which collects the log, and then asks either a GameConfig
 * or a single table for rows by id. A look-up that fails is expected to log an error and hand back
 * an empty value, so the tests that provoke this name the expected text with AllowError before the
 * closing ExpectNoErrors. What was loaded is compared with literal values, with the raw JSON or
 * with the expected log lines.
 */
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "engine/testing/world.h"

#include "game/config/game_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Corvantis::Data::DataSong;
using Varnel::Audio::eMusicName;

// The tests use the component at once, without stepping the world, so its tables must be reachable
// as soon as AddComponent returns. Whatever decides where content is read from has to be set
// before this call.
GameConfig* CreateGameConfig() {
    return engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
}

// A catalogue row for song id, named after it.
nlohmann::json SongRow(int id) {
    // The JSON library turns a list of pairs that start with a string into an object, so id 3
    // becomes {"id": 3, "nameSong": "Song 3", "enumSongName": "Level3"}. The other members of a
    // song are left out.
    return {{"id", id},
            {"nameSong", "Song " + std::to_string(id)},
            {"enumSongName", "Level" + std::to_string(id)}};
}

// Keeps the order and the duplicates of ids, because the catalogue tests depend on where a row
// stands and not just on its presence.
std::shared_ptr<DataSong> Catalogue(const std::vector<int>& ids) {
    nlohmann::json rows = nlohmann::json::array();
    for (int id : ids) {
        rows.push_back(SongRow(id));
    }
    return DataSong::FromJson({{"listInfoSong", rows}}, "test catalogue");
}

TEST(GameConfig, EveryTableLoadsFromTheShippedContent) {
    engine::testing::World world;
    GameConfig* config = CreateGameConfig();

    // Song ids are expected to run without gaps from 0 to TotalLevel - 1.
    for (int id = 0; id < GameConfig::TotalLevel; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(config->GetNameSong(id).empty());
        EXPECT_FALSE(config->GetNameVocalist(id).empty());
        // The enum values must follow the ids one by one from Level0, so song 3 has to give the
        // value three above it. Inserting an enumerator in the middle of the levels would break
        // this.
        EXPECT_EQ(config->GetEnumMusicName(id),
                  static_cast<eMusicName>(static_cast<int>(eMusicName::Level0) + id));
        EXPECT_NE(config->GetImageSong(id), nullptr);
        EXPECT_NE(config->GetEnumIconCircleImage(id), nullptr);
    }
    // Every row as the designers wrote it.
    const std::optional<nlohmann::json> file = engine::Resources::LoadJson("Tables/DataSong");
    // Stops the test here on a failed load, as the loop below reads through the optional.
    ASSERT_TRUE(file.has_value());
    // Reads the same table a second time as raw JSON, so a member that the row parser drops or
    // mixes up shows as a difference. The row's own id is the key, so the order in the file does
    // not matter.
    for (const nlohmann::json& row : (*file)["listInfoSong"]) {
        const Corvantis::Data::InfoSong* song = config->dataSong->GetInfoSongByID(row["id"].get<int>());
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->nameSongReal, row["nameSongReal"].get<std::string>());
        EXPECT_EQ(song->songCircleIconReal.path(), row["songCircleIconReal"].get<std::string>());
        // The text goes through ParseDifficulty here as well, so this checks that the parsed value
        // reached the row, not which names the parser knows.
        EXPECT_EQ(Corvantis::Data::ParseDifficulty(row["enumDifficulty"].get<std::string>()),
                  song->enumDifficulty);
    }

    // The ids the saves start with exist in their tables.
    std::shared_ptr<const engine::Sprite> ball = config->GetSkinIcon(11);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->name, "ball11");
    EXPECT_NE(config->GetStepIcon(0), nullptr);
    EXPECT_NE(config->GetTubeIcon(1), nullptr);
    ASSERT_NE(config->GetBackgroundTypeById(0), nullptr);
    EXPECT_EQ(config->GetBackgroundTypeById(0)->bgMaterial.path(), "Materials/Backgrounds/Bgr0");

    EXPECT_EQ(config->GetSkinColorLight(1), engine::Color::FromBytes(0xFF, 0x5A, 0x1F));
    EXPECT_EQ(config->GetLanguageName(0), "English");
    EXPECT_EQ(config->GetMusicCategoryName(0), "Classical");
    EXPECT_NE(config->GetMusicCategoryIcon(0), nullptr);
    ASSERT_NE(config->GetStepTypeById(0), nullptr);
    EXPECT_EQ(config->GetStepTypeById(0)->nameStepType, "Classic");
    ASSERT_NE(config->GetStepColorInforById(1), nullptr);
    EXPECT_EQ(config->GetStepColorInforById(1)->color, engine::Color::FromBytes(0xFF, 0x2B, 0xD6));
    ASSERT_NE(config->GetRewardProgressById(1), nullptr);
    EXPECT_EQ(config->GetRewardProgressById(1)->typeMode, eTypeReward::Step);
    EXPECT_EQ(config->GetRewardProgressById(1)->idInReward, 5);
    ASSERT_FALSE(config->SplineSkinData->skinData.empty());
    EXPECT_NE(config->SplineSkinData->skinData[0].skinMesh.Get(), nullptr);
    // The number is a position in the name list, unlike the ids passed to the getters above.
    EXPECT_EQ(config->StepResourceData->_stepName[7], "Glass");
    world.ExpectNoErrors();
}

TEST(GameConfig, ALookUpOfAMissingRowLogsTheTableAndGivesNone) {
    engine::testing::World world;
    GameConfig* config = CreateGameConfig();
    // Must stay an id that no table uses. The same number is searched for as text in the log
    // below, so the two have to change together.
    constexpr int kMissing = 999;
    struct Case {
        const char* lookUp;
        const char* table;
        // The getters return different types, so each case wraps its own test for "none" in a
        // function that gives a bool.
        std::function<bool()> givesNone;
    };
    // What counts as none depends on the getter: null for materials, icons and rows, an empty
    // string for song and category names, opaque black for the light colour and eMusicName::None
    // for the music name. A new look-up by id needs a line here with the table its error should
    // name.
    const Case cases[] = {
        {"GetSkinMaterial", "SkinResourceData", [&] { return !config->GetSkinMaterial(kMissing); }},
        {"GetSkinIcon", "SkinResourceData", [&] { return !config->GetSkinIcon(kMissing); }},
        {"GetSkinColorLight", "SkinResourceData",
         [&] { return config->GetSkinColorLight(kMissing) == engine::Color(0, 0, 0, 1); }},
        {"GetStepMaterial", "StepResourceData", [&] { return !config->GetStepMaterial(kMissing); }},
        {"GetStepLightMaterial", "StepResourceData", [&] { return !config->GetStepLightMaterial(kMissing); }},
        {"GetStepIcon", "StepResourceData", [&] { return !config->GetStepIcon(kMissing); }},
        {"GetTubeMaterial", "TubeResourceData", [&] { return !config->GetTubeMaterial(kMissing); }},
        {"GetTubeIcon", "TubeResourceData", [&] { return !config->GetTubeIcon(kMissing); }},
        {"GetLanguageName", "LanguageResourceData", [&] { return !config->GetLanguageName(kMissing); }},
        {"GetMusicCategoryName", "MusicCategoryResourceData",
         [&] { return config->GetMusicCategoryName(kMissing).empty(); }},
        {"GetMusicCategoryIcon", "MusicCategoryResourceData",
         [&] { return !config->GetMusicCategoryIcon(kMissing); }},
        {"GetBackgroundTypeById", "BackgroundResourceData",
         [&] { return !config->GetBackgroundTypeById(kMissing); }},
        {"GetStepTypeById", "StepTypeResourceData", [&] { return !config->GetStepTypeById(kMissing); }},
        {"GetStepColorInforById", "StepColorResourceData",
         [&] { return !config->GetStepColorInforById(kMissing); }},
        {"GetRewardProgressById", "RewardProgressData",
         [&] { return !config->GetRewardProgressById(kMissing); }},
        {"GetNameSong", "DataSong", [&] { return config->GetNameSong(kMissing).empty(); }},
        {"GetNameVocalist", "DataSong", [&] { return config->GetNameVocalist(kMissing).empty(); }},
        {"GetImageSong", "DataSong", [&] { return !config->GetImageSong(kMissing); }},
        {"GetEnumMusicName", "DataSong",
         [&] { return config->GetEnumMusicName(kMissing) == eMusicName::None; }},
        {"GetEnumIconCircleImage", "DataSong", [&] { return !config->GetEnumIconCircleImage(kMissing); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookUp);
        // The log still holds the errors of the earlier cases, so only growth is measured. A
        // look-up that logs nothing, or logs twice, fails the case.
        const size_t before = world.log().Messages(engine::LogLevel::Error).size();
        EXPECT_TRUE(c.givesNone());
        const std::vector<std::string> errors = world.log().Messages(engine::LogLevel::Error);
        // Has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_NE(errors.back().find(c.table), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("999"), std::string::npos) << errors.back();
    }
    world.AllowError("999");
    world.ExpectNoErrors();
}

// A catalogue with fewer than TotalLevel rows answers nothing, and one with more is searched only
// in its first TotalLevel rows.
TEST(DataSong, OnlyAFullCatalogueAnswersAndOnlyFromItsFirstRows) {
    engine::testing::World world;
    std::vector<int> ids(GameConfig::TotalLevel);
    std::iota(ids.begin(), ids.end(), 0);
    // Shuffling separates a row's id from its position, so a look-up that used the id as an index
    // would fail. The fixed seed keeps the order the same from run to run.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));

    const auto full = Catalogue(ids);
    for (int id = 0; id < GameConfig::TotalLevel; ++id) {
        const Corvantis::Data::InfoSong* song = full->GetInfoSongByID(id);
        ASSERT_NE(song, nullptr) << id;
        EXPECT_EQ(song->id, id);
        EXPECT_EQ(song->nameSong, "Song " + std::to_string(id));
    }

    // One row short is enough: even the ids that are present must give null.
    std::vector<int> shortIds(ids.begin(), ids.end() - 1);
    const auto shortCatalogue = Catalogue(shortIds);
    for (int id : shortIds) {
        EXPECT_EQ(shortCatalogue->GetInfoSongByID(id), nullptr) << id;
    }

    std::vector<int> longIds = ids;
    // Row 40 lands just behind the first TotalLevel rows and so must not be found. This holds only
    // while TotalLevel is at most 40, as otherwise the id would already be among the shuffled
    // ones.
    longIds.push_back(40);
    longIds.push_back(ids[0]);
    const auto longCatalogue = Catalogue(longIds);
    EXPECT_EQ(longCatalogue->GetInfoSongByID(40), nullptr);
    // The id now stands in the first row and in the last. Comparing addresses shows that the first
    // one answers, and that the result points into the list itself instead of to a copy.
    EXPECT_EQ(longCatalogue->GetInfoSongByID(ids[0]), &longCatalogue->listInfoSong[0]);
    world.AllowError("DataSong:");
    world.ExpectNoErrors();
}

TEST(ContentTables, TheFirstRowOfAnIdWinsAndBadMembersKeepTheirDefaults) {
    engine::testing::World world;
    // Four entries: two rows sharing id 3, one row with two unusable members, and a bare number.
    const auto skins = SkinResourceData::FromJson({{"SkinResourceInfors",
                                                    {{{"Id", 3}, {"ColorLight", "#00FF00FF"}},
                                                     {{"Id", 3}, {"ColorLight", "#0000FFFF"}},
                                                     {{"Id", "four"}, {"ColorLight", "green"}},
                                                     17}}},
                                                  "skins under test");
    ASSERT_EQ(skins->SkinResourceInfors.size(), 3u); // the row that is not an object is skipped
    // The first row with id 3 is green and the second blue, so blue here would mean that a later
    // row had replaced it.
    EXPECT_EQ(skins->GetSkinColorLightResourceInfor(3), engine::Color::green());
    // "four" is not a number and "green" is not a hex colour, so both members keep their defaults
    // while the row itself stays in the list.
    EXPECT_EQ(skins->SkinResourceInfors[2].Id, 0);
    EXPECT_EQ(skins->SkinResourceInfors[2].ColorLight, engine::Color::clear());

    const auto rewards = RewardProgressData::FromJson(
        {{"listReward", {{{"id", 0}, {"typeMode", "Tube"}}, {{"id", 1}, {"typeMode", "Step"}}}}}, "rewards");
    // "Tube" is not accepted as a reward type, so the member stays at its default, Skin. The next
    // row shows that a valid name is taken.
    EXPECT_EQ(rewards->GetRewardInforByID(0)->typeMode, eTypeReward::Skin);
    EXPECT_EQ(rewards->GetRewardInforByID(1)->typeMode, eTypeReward::Step);

    const std::vector<std::string> warnings = world.log().Messages(engine::LogLevel::Warning);
    // One warning for each bad entry: the text id, the colour name and the bare number in the
    // skins, and "Tube" in the rewards. The repeated id 3 adds none.
    EXPECT_EQ(warnings.size(), 4u);
    for (const std::string& line : warnings) {
        EXPECT_TRUE(line.find("skins under test") != std::string::npos ||
                    line.find("rewards") != std::string::npos)
            << line;
    }
    world.ExpectNoErrors();
}

TEST(GameConfig, WithoutItsTableFilesEveryLookUpLogsAndGivesNone) {
    engine::testing::World world;
    const std::filesystem::path empty = std::filesystem::path(world.dataPath()) / "no-content";
    // The Resources folder exists but is empty, so it is the table files that are absent and not
    // the content folder.
    std::filesystem::create_directories(empty / "Resources");
    // Must come before the GameConfig is made, or it would find the shipped tables.
    engine::Application::SetContentPath(empty.string());
    GameConfig* config = CreateGameConfig();

    EXPECT_EQ(config->dataSong, nullptr);
    EXPECT_EQ(config->GetNameSong(0), "");
    // The same opaque black as for a missing row, so callers get one fallback colour in both
    // situations.
    EXPECT_EQ(config->GetSkinColorLight(11), engine::Color::black());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "GameConfig: no DataSong table"), 1);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "GameConfig: no SkinResourceData table"), 1);
    world.AllowError("Resources:");
    world.AllowError("GameConfig: no ");
    world.ExpectNoErrors();
}

TEST(GameConfig, SkinMaterialsAreLoadedOnceByTheRowsPaths) {
    engine::testing::World world;
    GameConfig* config = CreateGameConfig();
    std::shared_ptr<engine::Material> dark = config->GetStepMaterial(1);
    ASSERT_NE(dark, nullptr);
    // The name comes from the path in the row and need not contain the id: step 1 gives "Vip2",
    // while skin 11 gives "Ball11".
    EXPECT_EQ(dark->name, "Vip2");
    EXPECT_EQ(config->GetStepLightMaterial(1)->name, "Vip2_Light");
    // Comparing shared pointers compares identity, so an equal but newly loaded material would
    // fail.
    EXPECT_EQ(config->GetStepMaterial(1), dark); // cached, not read again
    EXPECT_EQ(config->GetSkinMaterial(11)->name, "Ball11");
    EXPECT_TRUE(config->GetSkinMaterial(11)->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(config->GetTubeMaterial(6)->name, "Line6");
    world.ExpectNoErrors();
}

} // namespace
