/*
 * Builds one small valid level as JSON, breaks it one way at a time and checks which fault the
 * level code reports. The in-memory cases go through FaultOf, which parses and then runs the
 * consistency checks. The disk tests write JSON to a temporary folder and go through LoadLevelFile
 * while watching the error log. Many expected messages are worked out from the numbers in
 * FourStepLevel, so changing its times, path or triggers changes what those cases must expect.
 */
#include "engine/core/log.h"

#include "game/level/level_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using nlohmann::json;

// Four steps 0.1 s apart on a straight line, with the ball's path running
// through each tap point and on, rising, through the two finish triggers.
json FourStepLevel() {
    LevelData level;
    level.name = "Tiny";
    level.audioClip = "Audio/Level0";
    level.listTimeStep = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 4; ++i) {
        const float z = static_cast<float>(i);
        // Step 2 is the only marked step; the round trip and the custom-level case both rely on
        // that.
        level.steps.push_back({{0, 0, z}, {0, 0, 0}, {0, 0.5f, z}, i == 2});
    }
    // One point per 0.02 s: z advances 1 per 0.1 s, so points 5, 10, 15, 20 are the tap points.
    for (int k = 0; k <= 60; ++k) {
        const float z = (k - 5) * 0.2f;
        // The height stays at 0.5 up to point 20, the last tap point, then climbs 0.1 per point.
        // Point 30 lies at y 1.5, z 5 and point 60 at y 4.5, z 11, exactly the two trigger
        // positions below, so the ball meets BeforeFinish first.
        const float y = k <= 20 ? 0.5f : 0.5f + (k - 20) * 0.1f;
        level.line.push_back({0, y, z});
    }
    // The tube runs to step 3, the last valid index, so raising toStep by one is enough to break
    // it.
    level.tubes.push_back({0, 3, 0, {{0, 0, 0}, {0, 0, 3}}});
    level.triggers.push_back({"BeforeFinish", {0, 1.5f, 5}, {2, 2, 2}});
    level.triggers.push_back({"Finish", {0, 4.5f, 11}, {2, 2, 2}});
    return LevelToJson(level);
}

// Gives the parse fault if the JSON cannot become a level, otherwise the first consistency fault,
// or an empty string for a sound level. Later faults are dropped, so a broken level should have a
// single thing wrong with it.
std::string FaultOf(const json& file) {
    std::string fault;
    std::optional<LevelData> level = ParseLevel(file, &fault);
    if (!level) {
        return fault;
    }
    const std::vector<std::string> faults = FindLevelFaults(*level);
    return faults.empty() ? std::string() : faults.front();
}

class LevelFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("ringstep-" + std::to_string(::getpid()) + "-level-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path folder;
};

} // namespace

TEST(LevelFile, SmallSoundLevelPassesEveryCheck) {
    EXPECT_EQ(FaultOf(FourStepLevel()), "");
}

// Compares whole JSON documents, so a field that is read but not written back, or the reverse,
// fails here. 1.5 and 2.0 are exact in binary, so rounding cannot upset the comparison.
TEST(LevelFile, RoundTripKeepsEveryField) {
    json file = FourStepLevel();
    file["typeMode"] = "Light";
    file["customLevel"] = true;
    file["ofsetMusic"] = 1.5;
    file["ofsetBall"] = 2.0;
    const std::optional<LevelData> level = ParseLevel(file);
    ASSERT_TRUE(level);
    EXPECT_EQ(LevelToJson(*level), file);
    EXPECT_EQ(level->typeMode, LevelMode::Light);
    EXPECT_TRUE(level->steps[2].circlePoint);
    EXPECT_FALSE(level->steps[1].circlePoint);
}

TEST(LevelFile, RefusesEachKindOfBrokenLevel) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* fault;
    };
    // The two huge integers are chosen to look valid if cut to 32 bits: 4294967297 would become 1
    // and -4294967296 would become 0, the tube's real fromStep. Setting step 2 to 0.2 s makes it
    // equal to step 1, so equal times are refused too. Path point 15 is step 2's tap point (0.3 s
    // / 0.02 s), and moving it 0.3 sideways gives the reported 0.300. Swapping the tags puts
    // Finish at point 30, ahead of BeforeFinish at point 60.
    const Case cases[] = {
        {"not an object", [](json& f) { f = json::array(); }, "not a JSON object"},
        {"other format", [](json& f) { f["format"] = "song"; }, "'format'"},
        {"newer version", [](json& f) { f["version"] = 2; }, "version 2"},
        {"version beyond a whole number's range", [](json& f) { f["version"] = 4294967297LL; },
         "'version' is out of range"},
        {"tube step beyond a whole number's range",
         [](json& f) { f["tubes"][0]["fromStep"] = -4294967296LL; }, "fromStep is out of range"},
        {"missing member", [](json& f) { f.erase("listTimeStep"); }, "has no 'listTimeStep'"},
        {"unknown mode", [](json& f) { f["typeMode"] = "Neon"; }, "'typeMode' 'Neon'"},
        {"time not a number", [](json& f) { f["listTimeStep"][1] = "soon"; },
         "time of step 1 is not a number"},
        {"time beyond float range", [](json& f) { f["listTimeStep"][1] = 1e60; }, "not a finite number"},
        {"position not a triple",
         [](json& f) {
             f["steps"][0]["position"] = {1, 2};
         },
         "step 0 position"},
        {"path point not finite", [](json& f) { f["line"][3][1] = -1e300; }, "path point 3"},
        {"other fixed step", [](json& f) { f["fixedStep"] = 0.05; }, "sampled every 0.05 s"},
        {"clip outside the resources", [](json& f) { f["audioClip"] = "../../secret"; },
         "not a resource path"},
        {"negative delay", [](json& f) { f["ofsetBall"] = -1; }, "must not be negative"},
        {"no steps",
         [](json& f) {
             // Both lists are emptied so their lengths still agree; otherwise the count mismatch
             // of the next case would apply as well.
             f["listTimeStep"] = json::array();
             f["steps"] = json::array();
         },
         "no steps"},
        {"fewer steps than times", [](json& f) { f["steps"].erase(3); }, "4 step times but 3 steps"},
        {"negative first time", [](json& f) { f["listTimeStep"][0] = -0.1; }, "negative time"},
        {"times out of order", [](json& f) { f["listTimeStep"][2] = 0.2; },
         "step 2 at 0.2 s does not come after"},
        {"time far beyond any song", [](json& f) { f["listTimeStep"][3] = 1e30; }, "later than 3600 s"},
        {"path ends before last step",
         [](json& f) { f["line"].erase(f["line"].begin() + 20, f["line"].end()); },
         "ends at 0.40 s, before the last step"},
        {"path misses a tap point", [](json& f) { f["line"][15][0] = 0.3; },
         "misses step 2's tap point by 0.300"},
        {"tube past the last step", [](json& f) { f["tubes"][0]["toStep"] = 4; },
         "tube 0 runs from step 0 to step 4"},
        {"tube of one point", [](json& f) { f["tubes"][0]["points"].erase(1); }, "tube 0 has fewer than two"},
        {"unknown trigger", [](json& f) { f["triggers"][0]["tag"] = "Goal"; }, "unknown tag 'Goal'"},
        {"flat trigger", [](json& f) { f["triggers"][1]["size"][1] = 0; }, "trigger 1 has an empty size"},
        {"no finish", [](json& f) { f["triggers"].erase(1); }, "needs one 'BeforeFinish' and one 'Finish'"},
        {"two finishes", [](json& f) { f["triggers"][0]["tag"] = "Finish"; }, "more than one 'Finish'"},
        {"finish off the flight",
         [](json& f) {
             // The path stays at x 0, so a box of size 2 moved to x 5 is out of its reach.
             f["triggers"][1]["position"] = {5, 4.5, 11};
         },
         "does not reach the 'Finish'"},
        {"finish before it is armed",
         [](json& f) { std::swap(f["triggers"][0]["tag"], f["triggers"][1]["tag"]); },
         "does not reach the 'Finish'"},
        {"custom level without marks",
         [](json& f) {
             f["customLevel"] = true;
             f["steps"][2]["circlePoint"] = false;
         },
         "at least one step marked"},
        {"home demo restarting past its steps",
         [](json& f) {
             f["isInHome"] = true;
             f["idNodeEnd"] = 5;
         },
         "restarts at step 5, outside 1 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json file = FourStepLevel();
        c.breakIt(file);
        EXPECT_NE(FaultOf(file).find(c.fault), std::string::npos) << "fault: " << FaultOf(file);
    }
}

// Without the isInHome flag the empty trigger list would be a fault. A restart at step 4 is the
// top of the allowed range 1 to 4, so this also pins that bound as inclusive.
TEST(LevelFile, HomeDemoNeedsNoFinish) {
    json file = FourStepLevel();
    file["isInHome"] = true;
    file["idNodeEnd"] = 4;
    file["triggers"] = json::array();
    EXPECT_EQ(FaultOf(file), "");
}

TEST_F(LevelFileOnDisk, LoadLogsOneErrorNamingTheFileAndTheFault) {
    json broken = FourStepLevel();
    // This file parses well, so its error shows that loading runs the consistency checks and not
    // only the parser.
    broken["listTimeStep"][2] = 0.2;
    struct Case {
        const char* name;
        std::string path;
        const char* fault;
    };
    const Case cases[] = {
        {"inconsistent level", Write("MusicSong_1.json", broken.dump()), "does not come after"},
        {"not JSON", Write("MusicSong_2.json", "{\"format\": "), "not valid JSON"},
        {"missing file", (folder / "MusicSong_3.json").string(), "cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the count of one error from including the errors of
        // the case before.
        engine::LogCapture log;
        EXPECT_FALSE(LoadLevelFile(c.path));
        const std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("file='" + c.path + "'"), std::string::npos) << errors[0];
    }
}

TEST_F(LevelFileOnDisk, LoadsASoundFileWithoutLogging) {
    const std::string path = Write("MusicSong_0.json", FourStepLevel().dump());
    engine::LogCapture log;
    const std::optional<LevelData> level = LoadLevelFile(path);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->listTimeStep.size(), 4u);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 0u);
}
