/*
 * Checks how the player's record is written to one file per key and read back, from an empty
 * folder, from stored values and from damaged ones. The tests go through SaveGameData, which calls
 * the registered RecordHost, and that hands its DataField to GameDataControl. SetUp must register
 * the host before a test loads or clears anything. Expected file contents are compared as decoded
 * text, so the tests also pin down the format on disk.
 */
#include "game/state/game_data_control.h"
#include "toolkit/save/save_folder_fixture.h"
#include "toolkit/save/save_game_data.h"
#include "toolkit/save/save_record_host.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Varnel::SaveData;
using savetest::FileNameOf;

// Holds the live record the way the player state will.
class RecordHost : public SaveRecordHost {
public:
    // Assigning a fresh DataField brings back the defaults, which are the values its construction
    // gives.
    void ResetRecord() override { data = DataField(); }
    void LoadRecord() override { GameDataControl::LoadAllData(data); }
    void SaveRecord() override { GameDataControl::SaveAllData(data); }
    // Counted, not just flagged, so that a test can prove the notice comes once per load and not
    // again on a clear.
    void OnAllDataLoaded() override { ++loadedNotices; }
    std::span<const SaveKeyInfo> Keys() const override { return GameDataControl::Keys(); }

    DataField data;
    int loadedNotices = 0;
};

class GameDataControlTest : public savetest::SaveFolderTest {
protected:
    // The base prepares the save folder first. The registry is given a pointer to a member of this
    // fixture, so TearDown has to clear it before the fixture is destroyed.
    void SetUp() override {
        SaveFolderTest::SetUp();
        SaveRecordHost::Register(&host);
    }
    void TearDown() override {
        SaveRecordHost::Register(nullptr);
        SaveFolderTest::TearDown();
    }

    std::map<std::string, std::string> AllDecoded() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : FileNames()) {
            // XOR with the same key undoes itself, so the function that encodes a file also
            // decodes it.
            files[name] = savetest::Xor(savetest::ReadRaw(folder / name), savetest::kDeviceId);
        }
        return files;
    }

    RecordHost host;
};

TEST_F(GameDataControlTest, FirstLoadWritesEveryKeyWithItsDefault) {
    SaveGameData::LoadAllData();
    EXPECT_EQ(host.loadedNotices, 1);
    EXPECT_TRUE(log.Entries().empty());

    // Keys 1 to 92 less the free numbers 4, 10, 11, 30, 65, 74-84 and the unstored 12.
    EXPECT_EQ(FileNames().size(), 75u);
    EXPECT_EQ(FileNames().count(FileNameOf("None")), 0u);
    EXPECT_EQ(FileNames().count(FileNameOf("countInterAdmob")), 0u);

    // One zero for each of the 33 songs.
    const std::string zeros33 = "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
    const std::pair<const char*, std::string> defaults[] = {
        {"FirstOpen", "false"},
        {"GDPR", "true"},
        {"Vibrate", "true"},
        {"MasterVolume", "1.0"},
        {"Ticket", "0"},
        {"CurrentSongID", "-1"},
        {"CurrentSongID_Tut", "-1"},
        {"ListLevelUnlockID", "[0,1,2]"},
        {"DictLevelPlayInfoData", R"({"list":[]})"},
        {"listStarLevel", zeros33},
        {"listScoreLevel", zeros33},
        {"SkinSelectedID", "11"},
        {"TubeSelectedID", "1"},
        {"TrySkinSelectedID", "-1"},
        {"ListSkinUnlockedID", "[11]"},
        {"ListTubeUnlockedID", "[1]"},
        {"ListSkinAdsID", "[]"},
        {"DayLogin", "1"},
        {"CanSpin", "true"},
        {"TimeSpin", "1"},
        {"CountDownTimeSpin", "-1.0"},
        {"ListIdSkinSpin", "[]"},
        {"curentTimeEventNoel", R"("")"},
        {"ListClaimedQuestNoel", "[false,false,false]"},
        {"isFirstBackHome", "false"},
    };
    for (const auto& [name, value] : defaults) {
        SCOPED_TRACE(name);
        // Each file wraps its value in an object with a single "value" member, so Ticket is stored
        // as {"value":0}. Floating-point values keep their fraction, as in 1.0.
        EXPECT_EQ(Decoded(name), R"({"value":)" + value + "}");
    }
}

TEST_F(GameDataControlTest, StoredValuesReplaceTheDefaultsWhole) {
    Varnel::Helper::Dict<int, LevelPlayInfoData> stats;
    // In order: level 5, played 2 times, won 1, lost 1, no deaths, revives or skips, replayed 3
    // times, score 940. The text expected below shows the same numbers under their names.
    stats.Add(5, LevelPlayInfoData(5, 2, 1, 1, 0, 0, 0, 3, 940));
    SaveGameData::SaveData(eData::DictLevelPlayInfoData, stats);
    SaveGameData::SaveData(eData::listStarLevel, std::vector<int>{3, 2});
    SaveGameData::SaveData(eData::ListSkinUnlockedID, std::vector<int>{4});
    SaveGameData::SaveData(eData::ListStepAdsID, std::vector<SkinAdsProgress>{{3, 2}});
    SaveGameData::SaveData(eData::ListClaimedQuestNoel, std::vector<bool>{true});
    SaveGameData::SaveData(eData::curentTimeEventNoel, std::string("12/24/2026"));
    SaveGameData::SaveData(eData::MusicVolume, 0.35f);
    // Too large for a double to hold exactly, so a load that passed through floating point would
    // change the last digits.
    SaveGameData::SaveData(eData::TimeSpin, std::int64_t{639012345678901234});

    EXPECT_EQ(
        Decoded("DictLevelPlayInfoData"),
        R"({"value":{"list":[{"key":5,"value":{"levelId":5,"playCount":2,"victoryCount":1,)"
        R"("loseCount":1,"deadCount":0,"reviveCount":0,"skipCount":0,"replayCount":3,"score":940}}]}})");
    EXPECT_EQ(Decoded("ListStepAdsID"), R"({"value":[{"id":3,"currentProgress":2}]})");

    SaveGameData::LoadAllData();
    const DataField& data = host.data;
    EXPECT_EQ(data.DictLevelPlayInfoData.Entries(), stats.Entries());
    std::vector<int> stars(33, 0);
    stars[0] = 3;
    stars[1] = 2;
    EXPECT_EQ(data.listStarLevel, stars); // short lists are filled up to one entry per song
    // The default list is [11]. Reading back just [4] shows that a stored list replaces the
    // default and is not merged with it.
    EXPECT_EQ(data.ListSkinUnlockedID, std::vector<int>{4});
    EXPECT_EQ(data.ListStepAdsID, std::vector<SkinAdsProgress>{SkinAdsProgress(3, 2)});
    EXPECT_EQ(data.ListClaimedQuestNoel, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(data.curentTimeEventNoel, "12/24/2026");
    EXPECT_EQ(data.MusicVolume, 0.35f);
    EXPECT_EQ(data.TimeSpin, 639012345678901234);
    // This key was not saved above, so it loads as its default.
    EXPECT_EQ(data.listScoreLevel, std::vector<int>(33, 0));
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

TEST_F(GameDataControlTest, ADamagedKeyFallsBackAndTheOthersStillLoad) {
    // Good keys are saved before and after the two damaged ones, so a load that stopped at the
    // first failure would lose Ticket.
    SaveGameData::SaveData(eData::Diamond, 5);
    SaveGameData::SaveData(eData::DictLevelPlayInfoData, 7);           // a number where a dictionary belongs
    SaveGameData::SaveData(eData::ListTubeAdsID, std::vector<int>{1}); // numbers where records belong
    SaveGameData::SaveData(eData::Ticket, 40);

    SaveGameData::LoadAllData();
    EXPECT_EQ(host.data.Diamond, 5);
    EXPECT_EQ(host.data.Ticket, 40);
    EXPECT_EQ(host.data.DictLevelPlayInfoData.Count(), 0);
    EXPECT_TRUE(host.data.ListTubeAdsID.empty());
    // The load also writes the fallback to disk, so the damaged text is gone and the next start
    // reads a valid file.
    EXPECT_EQ(Decoded("DictLevelPlayInfoData"), R"({"value":{"list":[]}})");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "DictLevelPlayInfoData : "), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ListTubeAdsID : "), 1);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 2u);
    EXPECT_EQ(host.loadedNotices, 1);
}

TEST_F(GameDataControlTest, ClearDataWritesEveryDefaultAgain) {
    SaveGameData::LoadAllData();
    // Taken after a first load, when the folder holds each default, and used as the exact state a
    // clear must restore.
    const std::map<std::string, std::string> defaults = AllDecoded();

    host.data.Ticket = 99;
    host.data.ListLevelUnlockID.push_back(9);
    host.data.DictLevelPlayInfoData.Add(1, LevelPlayInfoData(1, 4));
    // Puts the changes on disk first; otherwise the files would already hold the defaults and the
    // clear would have nothing to undo.
    SaveGameData::SaveAllData();
    EXPECT_EQ(Decoded("Ticket"), R"({"value":99})");
    savetest::WriteRaw(folder / "stray.dat", "x");

    SaveGameData::ClearData();
    EXPECT_EQ(host.data.Ticket, 0);
    // Compares file names as well as contents, so a missing key file fails the test just as a
    // wrong value does.
    EXPECT_EQ(AllDecoded(), defaults);
    EXPECT_EQ(host.loadedNotices, 1);
}

} // namespace
