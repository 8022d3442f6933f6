/*
 * Tests the player state component: loading on creation, setters that save at once, lists changed
 * in place and saved separately, unlocks, ad progress, shop lists and analytics reports. Creating
 * a GameData loads its record straight away, so files or a data path a test wants it to see must
 * be set up before that. Most tests then call a setter and compare both the getter and the decoded
 * key file. Several delete a key file first, because a file that reappears proves a write and one
 * that stays away proves there was none.
 */
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "services/analytics/analytics_service.h"

#include "game/remote/firebase_remote.h"
#include "game/state/game_data.h"
#include "game/state/game_data_control.h"
#include "sdk/core/firebase_instance.h"
#include "toolkit/core/player_settings.h"
#include "toolkit/save/save_folder_fixture.h"
#include "toolkit/save/save_game_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Varnel::SaveData::eData;
using Varnel::SaveData::SaveGameData;
using SkinAdsProgress = GameData::SkinAdsProgress;

// The key files are encoded with the device id, so this must equal the id the test world reports,
// or no file name or content would match.
constexpr const char* kWorldDevice = "test-device";

fs::path KeyFile(const std::string& name) {
    // The data path is asked for on each call, so the helper follows a test that has moved it to
    // another folder.
    return fs::path(engine::Application::persistentDataPath()) / savetest::FileNameOf(name, kWorldDevice);
}

// The key's file as the player would find it on disk, decoded; "" when absent.
std::string Stored(const std::string& name) {
    const fs::path path = KeyFile(name);
    return fs::exists(path) ? savetest::Xor(savetest::ReadRaw(path), kWorldDevice) : std::string();
}

std::string StoredValue(const std::string& name) {
    const std::string text = Stored(name);
    const std::string prefix = R"({"value":)";
    // The prefix test comes first because back() needs a non-empty text: an absent file gives "",
    // which fails that test. Text of another shape returns in angle brackets, "<>" for an absent
    // file, so a failed comparison shows what was there.
    if (text.rfind(prefix, 0) != 0 || text.back() != '}') {
        return "<" + text + ">";
    }
    // For {"value":11} the text has 12 characters and the prefix 9, so 12 - 9 - 1 = 2 characters
    // remain: "11". The 1 is the closing brace.
    return text.substr(prefix.size(), text.size() - prefix.size() - 1);
}

GameData* CreateGameData(const char* name = "GameData") {
    return engine::GameObject::Create(name)->AddComponent<GameData>();
}

std::size_t SaveFileCount() {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(engine::Application::persistentDataPath())) {
        count += entry.path().extension() == ".dat" ? 1 : 0;
    }
    return count;
}

// A world with the player state created in it, as at start-up.
struct Game {
    // Must stay above data: members are built in order, and creating the component needs a live
    // world.
    engine::testing::World world;
    GameData* data = CreateGameData();
};

TEST(GameData, FirstRunWritesEveryKeyWithItsDefaultAndRaisesTheLoadedFlag) {
    engine::testing::World world;
    EXPECT_FALSE(GameData::allDataLoaded);
    GameData* data = CreateGameData();

    // No frame has run, so the load took place while the component was being added.
    EXPECT_TRUE(GameData::allDataLoaded);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Info, "All Data Loaded!!!"), 1);
    // One file for each key the control lists, so a key added there is covered without changing a
    // number here.
    EXPECT_EQ(SaveFileCount(), Varnel::SaveData::GameDataControl::Keys().size());
    EXPECT_EQ(StoredValue("SkinSelectedID"), "11");
    EXPECT_EQ(StoredValue("ListLevelUnlockID"), "[0,1,2]");
    EXPECT_EQ(data->SkinSelectedID(), 11);
    EXPECT_EQ(data->ListLevelUnlockID(), (std::vector<int>{0, 1, 2}));
    world.ExpectNoErrors();
}

TEST(GameData, SetValuesAndSavedListsSurviveARestartButUnsavedInPlaceChangesDoNot) {
    std::string pattern = (fs::temp_directory_path() / "ringstep-state-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the text's own writable
    // buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    {
        engine::testing::World world;
        // Has to come before the component is created, which reads the folder at once.
        engine::Application::SetPersistentDataPath(folder.string());
        GameData* data = CreateGameData();
        data->SetTicket(7);
        data->SetDiamond(3);
        data->SetMusicVolume(0.35f);
        data->SetCurentTimeEventNoel("12/24/2026");
        data->SetDayLogin(Varnel::DateTime(639012345678901234));
        data->SetCurrentLevel(5);
        data->UnlockLevel(9);
        data->UnlockSkin(4);
        // The getter returns a reference to the live list, so this changes memory only. The next
        // line is what brings it to disk; the score below gets no such call.
        data->listStarLevel()[3] = 2;
        data->SaveStarToListStar();
        data->listScoreLevel()[3] = 900; // never saved
        GameData::LevelPlayInfoData stats(6, 2, 1);
        data->SetLevelPlayInfoData(stats);
        world.ExpectNoErrors();
    }
    {
        // The first world ended with its block, so nothing in memory carries over and this second
        // one can know just what was saved.
        engine::testing::World world;
        engine::Application::SetPersistentDataPath(folder.string());
        GameData* data = CreateGameData();
        EXPECT_EQ(data->Ticket(), 7);
        // The displayed balances are not saved themselves; loading sets them from the real ones.
        EXPECT_EQ(data->CoinFake, 7);
        EXPECT_EQ(data->DiamondFake, 3);
        EXPECT_FLOAT_EQ(data->MusicVolume(), 0.35f);
        EXPECT_EQ(data->curentTimeEventNoel(), "12/24/2026");
        EXPECT_EQ(data->DayLogin().Ticks, 639012345678901234);
        EXPECT_EQ(data->CurrentLevel(), 5);
        // SetCurrentLevel(5) raised this to 5. UnlockLevel(9) added to the list of unlocked ids
        // and left this number alone.
        EXPECT_EQ(data->LevelUnlocked(), 5);
        EXPECT_TRUE(data->CheckLevelUnlock(9));
        EXPECT_TRUE(data->CheckSkinUnlock(4));
        EXPECT_EQ(data->listStarLevel()[3], 2);
        EXPECT_EQ(data->listScoreLevel()[3], 0);
        EXPECT_EQ(data->GetLevelPlayInfoData(6), GameData::LevelPlayInfoData(6, 2, 1));
        world.ExpectNoErrors();
    }
    fs::remove_all(folder);
}

TEST(GameData, CurrentLevelStaysWithinTheSongsAndRaisesLevelUnlockedOnlyUpward) {
    struct Case {
        int unlockedBefore;
        int set;
        int current;
        int unlocked;
    };
    // With 33 songs the valid range is 0 to 32, so 40 becomes 32 and -1 becomes 0. The unlocked
    // level follows upward, 3 to 7, but choosing 5 after reaching 10 leaves it at 10.
    for (const Case& c : {Case{0, 40, 32, 32}, Case{10, 5, 5, 10}, Case{3, 7, 7, 7}, Case{0, -1, 0, 0},
                          Case{32, 40, 32, 32}}) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlockedBefore << ", set " << c.set);
        Game game;
        game.data->SetLevelUnlocked(c.unlockedBefore);
        game.data->SetCurrentLevel(c.set);
        EXPECT_EQ(game.data->CurrentLevel(), c.current);
        EXPECT_EQ(game.data->LevelUnlocked(), c.unlocked);
        EXPECT_EQ(StoredValue("CurrentLevel"), std::to_string(c.current));
        EXPECT_EQ(StoredValue("LevelUnlocked"), std::to_string(c.unlocked));
    }
    Game game;
    // The direct setter has the same upper limit, so 50 is stored as 32.
    game.data->SetLevelUnlocked(50);
    EXPECT_EQ(StoredValue("LevelUnlocked"), "32");
}

TEST(GameData, ShortListsOnDiskArePaddedSoEverySongAndQuestCanBeRead) {
    engine::testing::World world;
    // Saved before the component exists, so its load meets a partly filled, an empty and a short
    // list.
    SaveGameData::SaveData(eData::listStarLevel, std::vector<int>{3, 2});
    SaveGameData::SaveData(eData::listScoreLevel, std::vector<int>{});
    SaveGameData::SaveData(eData::ListClaimedQuestNoel, std::vector<bool>{true});
    GameData* data = CreateGameData();

    ASSERT_EQ(data->listStarLevel().size(), 33u);
    EXPECT_EQ(data->listStarLevel()[1], 2);
    EXPECT_EQ(data->listStarLevel()[32], 0);
    EXPECT_EQ(data->listScoreLevel().size(), 33u);
    EXPECT_EQ(data->ListClaimedQuestNoel(), (std::vector<bool>{true, false, false}));

    // The per-song index read that callers use never leaves the list.
    EXPECT_EQ(GameData::ElementAt(data->listStarLevel(), data->CurrentLevel(), "listStarLevel"), 3);
    // 33 is the first index past the end: the read gives 0 and logs an error that names the list.
    EXPECT_EQ(GameData::ElementAt(data->listStarLevel(), 33, "listStarLevel"), 0);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "index 33 is outside listStarLevel"), 1);
    world.AllowError("index 33 is outside listStarLevel");
    world.ExpectNoErrors();
}

TEST(GameData, ASecondInstanceLeavesTheLiveRecordAloneAndGoes) {
    Game game;
    game.data->listScoreLevel()[0] = 640; // changed in place, not saved yet
    engine::GameObject* second = engine::GameObject::Create("GameData (2)");
    engine::Ref<engine::GameObject> secondRef(second);
    second->AddComponent<GameData>();
    game.world.Step();

    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameData::Instance(), game.data);
    // The file still holds 0 for this song. Had the second instance loaded the record again, the
    // unsaved 640 would be lost.
    EXPECT_EQ(game.data->listScoreLevel()[0], 640);
    EXPECT_EQ(game.world.log().Count(engine::LogLevel::Info, "All Data Loaded!!!"), 1);
    game.world.ExpectNoErrors();
}

TEST(GameData, ANeverPlayedSongGetsAZeroRecordSavedOnceAndItStaysLive) {
    Game game;
    // Held as a reference on purpose: the checks below need the stored record itself, not a copy
    // of it.
    GameData::LevelPlayInfoData& record = game.data->GetLevelPlayInfoData(4);
    EXPECT_EQ(record, GameData::LevelPlayInfoData(4));
    EXPECT_EQ(StoredValue("DictLevelPlayInfoData"),
              R"({"list":[{"key":4,"value":{"levelId":4,"playCount":0,"victoryCount":0,"loseCount":0,)"
              R"("deadCount":0,"reviveCount":0,"skipCount":0,"replayCount":0,"score":0}}]})");

    // Asking again writes nothing: a removed file stays removed.
    fs::remove(KeyFile("DictLevelPlayInfoData"));
    // Equal addresses mean the second call found the existing record and did not build a new one.
    EXPECT_EQ(&game.data->GetLevelPlayInfoData(4), &record);
    EXPECT_FALSE(fs::exists(KeyFile("DictLevelPlayInfoData")));

    // Other songs coming in do not move the record handed out.
    for (int id = 5; id < 33; ++id) {
        game.data->GetLevelPlayInfoData(id);
    }
    // The change is made through the old reference, then handed back to be saved; both memory and
    // file must show 3.
    record.playCount = 3;
    game.data->SetLevelPlayInfoData(record);
    EXPECT_EQ(game.data->GetLevelPlayInfoData(4).playCount, 3);
    EXPECT_NE(Stored("DictLevelPlayInfoData").find(R"("key":4,"value":{"levelId":4,"playCount":3)"),
              std::string::npos);
    game.world.ExpectNoErrors();
}

TEST(GameData, AdProgressIsAppendedWholeThenOnlyItsProgressUpdatedInItsOwnList) {
    using Get = std::optional<SkinAdsProgress> (GameData::*)(int) const;
    using Set = void (GameData::*)(const SkinAdsProgress&);
    using List = std::vector<SkinAdsProgress>& (GameData::*)();
    // Member pointers let the same steps run for each of the three lists, so a method that worked
    // on a neighbour's list would be caught.
    struct Family {
        const char* key;
        Get get;
        Set set;
        List list;
    };
    const Family families[] = {
        {"ListSkinAdsID", &GameData::GetSkinProgressAds, &GameData::SetSkinProgressAds,
         &GameData::ListSkinAdsID},
        {"ListStepAdsID", &GameData::GetStepProgressAds, &GameData::SetStepProgressAds,
         &GameData::ListStepAdsID},
        {"ListTubeAdsID", &GameData::GetTubeProgressAds, &GameData::SetTubeProgressAds,
         &GameData::ListTubeAdsID},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.key);
        Game game;
        GameData& data = *game.data;
        EXPECT_FALSE((data.*f.get)(7).has_value());

        (data.*f.set)(SkinAdsProgress(7, 1));
        (data.*f.set)(SkinAdsProgress(2, 4));
        EXPECT_EQ((data.*f.list)(), (std::vector<SkinAdsProgress>{{7, 1}, {2, 4}}));
        (data.*f.set)(SkinAdsProgress(7, 3));
        // Setting id 7 again replaces its progress of 1 with 3 in place: the list keeps its length
        // and its order.
        EXPECT_EQ((data.*f.list)(), (std::vector<SkinAdsProgress>{{7, 3}, {2, 4}}));
        EXPECT_EQ((data.*f.get)(7), SkinAdsProgress(7, 3));
        EXPECT_EQ(StoredValue(f.key), R"([{"id":7,"currentProgress":3},{"id":2,"currentProgress":4}])");

        // The other families' lists are untouched.
        for (const Family& other : families) {
            // Compares addresses to skip the family under test.
            if (&other != &f) {
                EXPECT_TRUE((data.*other.list)().empty()) << other.key;
                EXPECT_EQ(StoredValue(other.key), "[]") << other.key;
            }
        }
    }
}

TEST(GameData, UnlocksAddEachIdOnceToTheirOwnListAndSaveIt) {
    using Unlock = void (GameData::*)(int);
    using Check = bool (GameData::*)(int) const;
    struct Family {
        const char* key;
        Unlock unlock;
        Check check;
    };
    for (const Family& f :
         {Family{"ListLevelUnlockID", &GameData::UnlockLevel, &GameData::CheckLevelUnlock},
          Family{"ListSkinUnlockedID", &GameData::UnlockSkin, &GameData::CheckSkinUnlock},
          Family{"ListStepUnlockedID", &GameData::UnlockStep, &GameData::CheckStepUnlock},
          Family{"ListTubeUnlockedID", &GameData::UnlockTube, &GameData::CheckTubeUnlock}}) {
        SCOPED_TRACE(f.key);
        Game game;
        GameData& data = *game.data;
        // The default list as saved, for example [0,1,2] for the levels.
        const std::string before = StoredValue(f.key);
        EXPECT_FALSE((data.*f.check)(7));
        (data.*f.unlock)(7);
        (data.*f.unlock)(7);
        EXPECT_TRUE((data.*f.check)(7));
        // Drops the closing bracket and adds the new id: [0,1,2] becomes [0,1,2,7]. The second
        // unlock must leave no second 7. The trick needs a default list that is not empty, or a
        // stray comma would follow the opening bracket.
        EXPECT_EQ(StoredValue(f.key), before.substr(0, before.size() - 1) + ",7]");
    }
    Game game;
    // Locking removes the id and closes the gap, and may empty the list, as with skin 11, the one
    // skin owned at first.
    game.data->LockLevel(1);
    game.data->LockSkin(11);
    EXPECT_EQ(StoredValue("ListLevelUnlockID"), "[0,2]");
    EXPECT_EQ(StoredValue("ListSkinUnlockedID"), "[]");
}

TEST(GameData, LockedAndUnlockedSongListsSplitEverySongExactlyOnce) {
    Game game;
    game.data->UnlockLevel(32);
    game.data->UnlockLevel(17);
    game.data->LockLevel(1);
    const std::vector<int> locked = game.data->ListIDLeveLock();
    const std::vector<int> unlocked = game.data->ListIDLeveUnLock();

    // From [0,1,2], adding 32 and then 17 and removing 1 leaves these four. They come out by song
    // number, not in the order they were unlocked.
    EXPECT_EQ(unlocked, (std::vector<int>{0, 2, 17, 32}));
    EXPECT_TRUE(std::is_sorted(locked.begin(), locked.end()));
    std::vector<int> all = locked;
    all.insert(all.end(), unlocked.begin(), unlocked.end());
    std::sort(all.begin(), all.end());
    std::vector<int> songs(33);
    std::iota(songs.begin(), songs.end(), 0);
    // Joined and sorted, both lists must give 0 to 32: a song in neither or in both would break
    // the match.
    EXPECT_EQ(all, songs);
}

TEST(GameData, RatingIsDueOnlyAfterTheFirstWinUntilRated) {
    struct Case {
        int victories;
        bool rated;
        bool expected;
    };
    Game game;
    // The prompt is due at exactly one win, so a second win ends it even if the player never
    // rated.
    for (const Case& c :
         {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.victories << " wins, rated " << c.rated);
        game.data->SetVictoryCount(c.victories);
        game.data->SetRated(c.rated);
        EXPECT_EQ(game.data->CanShowRate(), c.expected);
    }
    game.data->SetRated(false);
    game.data->SetVictoryCount(1);
    // Called without an argument, it sets true.
    game.data->SetRated();
    EXPECT_FALSE(game.data->CanShowRate());
    EXPECT_EQ(StoredValue("Rated"), "true");
}

TEST(GameData, LockedShopListsFollowTheRemoteOffersInTheirOrder) {
    Game game;
    auto* remote =
        engine::GameObject::Create("FirebaseRemote")->AddComponent<Varnel::FirebaseService::FirebaseRemote>();
    // The lists are set directly and no frame runs afterwards, so no fetch can overwrite them.
    remote->skinConfig.ListTotalSkin = {30, 11, 4, 12};
    remote->stepConfig1.ListTotalStep = {0, 3, 2};
    remote->tubeConfig.ListTotalTube = {6, 1};
    game.data->UnlockSkin(4);

    // 11 is owned from the start and 4 was just unlocked, which leaves 30 and 12 in the order of
    // the offer.
    EXPECT_EQ(game.data->ListIdSkinLock(), (std::vector<int>{30, 12}));
    EXPECT_EQ(game.data->ListIdStepLock(), (std::vector<int>{3, 2}));
    EXPECT_EQ(game.data->ListIdTubeLock(), (std::vector<int>{6}));

    remote->skinConfig.ListTotalSkin = {5};
    // The list is worked out anew on each call, so a changed offer shows without a restart.
    EXPECT_EQ(game.data->ListIdSkinLock(), (std::vector<int>{5}));
    game.world.ExpectNoErrors();
}

TEST(GameData, LockedShopListsAreEmptyWithoutARemoteConfiguration) {
    Game game;
    EXPECT_TRUE(game.data->ListIdSkinLock().empty());
    EXPECT_EQ(game.world.log().Count(engine::LogLevel::Error, "FirebaseRemoteis Null"), 1);
    game.world.AllowError("FirebaseRemoteis Null");
    game.world.ExpectNoErrors();
}

// The user properties the analytics service received since `from`.
std::vector<std::string> PropertiesFrom(std::size_t from) {
    std::vector<std::string> lines;
    const auto records = services::AnalyticsService::ReadRecords();
    // Starting at an earlier record count leaves out what was reported before it; a count equal to
    // the current size gives an empty list.
    for (std::size_t i = from; i < records.size(); ++i) {
        if (records[i]["type"] == "user_property") {
            lines.push_back(records[i]["name"].get<std::string>() + "=" +
                            records[i]["value"].get<std::string>());
        }
    }
    return lines;
}

TEST(GameData, TicketReportsEverySetWhileTheBallSkinReportsOnlyAChange) {
    Game game;
    VarnelSDK::Runtime::Core::FirebaseInstance::TryCall([] {});
    game.world.Step(2);
    // Counted after the SDK call and the two frames, so records written during start-up stay out
    // of the comparison.
    const std::size_t before = services::AnalyticsService::ReadRecords().size();

    game.data->SetTicket(0);          // unchanged, reported all the same
    game.data->SetSkinSelectedID(11); // the skin in use: nothing at all
    // With the file gone, finding it again below proves that setting the same step writes it.
    fs::remove(KeyFile("StepSelectedID"));
    game.data->SetStepSelectedID(0); // unchanged, written and reported again
    game.data->SetSkinSelectedID(5);

    // An exact, ordered list: it shows the reports that must be there and also that setting skin
    // 11 again sent none.
    EXPECT_EQ(PropertiesFrom(before),
              (std::vector<std::string>{"res_ticket=0", "skin_step=0", "skin_ball=5"}));
    EXPECT_EQ(StoredValue("StepSelectedID"), "0");
    EXPECT_EQ(StoredValue("SkinSelectedID"), "5");

    fs::remove(KeyFile("SkinSelectedID"));
    fs::remove(KeyFile("TrySkinSelectedID"));
    // Both values equal the current ones, so neither file may come back: these setters skip the
    // write when nothing changes.
    game.data->SetSkinSelectedID(5);
    game.data->SetTrySkinSelectedID(-1);
    EXPECT_FALSE(fs::exists(KeyFile("SkinSelectedID")));
    EXPECT_FALSE(fs::exists(KeyFile("TrySkinSelectedID")));
    game.world.ExpectNoErrors();
}

TEST(GameData, CurrenLanguageIsTheSameSettingAsCurrentLanguage) {
    Game game;
    game.data->SetCurrenLanguage(4);
    // Set under one name and read under the other: both must share one value and one key file.
    EXPECT_EQ(game.data->CurrentLanguage(), 4);
    EXPECT_EQ(StoredValue("CurrentLanguage"), "4");
}

TEST(GameData, DisplayedBalancesFollowTheRealOnesOnlyWhenAskedTo) {
    Game game;
    game.data->SetTicket(40);
    game.data->SetDiamond(9);
    // The real balance is already 40, yet the displayed one waits for SetDataFake, so the two can
    // differ in between.
    EXPECT_EQ(game.data->CoinFake, 0);
    game.data->SetDataFake();
    EXPECT_EQ(game.data->CoinFake, 40);
    EXPECT_EQ(game.data->DiamondFake, 9);
}

} // namespace

namespace {

TEST(GameData, ToolkitSoundSettingsReadAndStoreThePlayerState) {
    Game game;
    // Fetched after the player state exists, since that is what these settings read and write.
    Varnel::PlayerSettings* settings = Varnel::PlayerSettings::Current();
    ASSERT_NE(settings, nullptr);
    // Checked in both directions: volume and mute are set through the toolkit and read from the
    // player state, while vibration is set on the player state and read through the toolkit. 0.25
    // is exact in binary, so its stored text is too.
    settings->SetMusicVolume(0.25f);
    settings->SetMuteAll(true);
    game.data->SetVibrate(false);

    EXPECT_FLOAT_EQ(game.data->MusicVolume(), 0.25f);
    EXPECT_EQ(StoredValue("MusicVolume"), "0.25");
    EXPECT_EQ(StoredValue("MuteAll"), "true");
    EXPECT_FALSE(settings->Vibrate());
    EXPECT_FLOAT_EQ(settings->MasterVolume(), 1.0f);
    game.world.ExpectNoErrors();
}

} // namespace
