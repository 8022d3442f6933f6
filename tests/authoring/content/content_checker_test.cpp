/*
 * Builds a small but complete content folder that the checker accepts, then damages copies of it
 * and looks for the matching fault text in the report. The sound folder is made once for the suite
 * and copied for each test, so a test may delete or overwrite anything in its own copy. The
 * helpers write the clips, levels and catalogue through the same level generator and writer that
 * the authoring code offers, which leaves each planted fault as the only difference.
 */
#include "authoring/content/content_checker.h"
#include "authoring/content/level_generator.h"
#include "authoring/content/song_sources.h"
#include "game/level/level_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace authoring;

namespace {

namespace fs = std::filesystem;

// Writes blocks of 4000 frames at 8000 Hz, half a second each, so 61 s takes 122 blocks. A length
// that is not a multiple of 0.5 s is cut down to one.
void WriteSilentClip(const fs::path& path, double seconds) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> block(4000, 0.0f);
    for (int written = 0; written < static_cast<int>(seconds * 2); ++written) {
        sf_writef_float(file, block.data(), static_cast<sf_count_t>(block.size()));
    }
    sf_close(file);
}

// Steps at 0.5 s, 1.0 s and so on up to and including lastSec: 58 gives 116 steps, 12 gives 24.
// Halves are exact in binary, so the sum does not drift.
LevelPlan EvenPlan(const std::string& name, const std::string& clip, float lastSec) {
    LevelPlan plan;
    plan.name = name;
    plan.audioClip = clip;
    for (float time = 0.5f; time <= lastSec + 1e-3f; time += 0.5f) {
        plan.stepTimes.push_back(time);
    }
    return plan;
}

void WriteLevelTo(const fs::path& content, const LevelPlan& plan) {
    std::string fault;
    // The file name comes from the plan's name, so writing a plan with the name of an existing
    // level replaces that level.
    const fs::path path = content / "Resources" / "Levels" / (plan.name + ".json");
    ASSERT_TRUE(WriteLevelFile(GenerateLevel(plan), path.string(), &fault)) << fault;
}

// Calls row once for each song id. A null result leaves the song out, and the id inside a row need
// not be the one it was asked for, which lets a test plant both kinds of fault.
void WriteCatalogue(const fs::path& content, const std::function<nlohmann::json(int id)>& row) {
    nlohmann::json songs = nlohmann::json::array();
    for (int id = 0; id < kSongCount; ++id) {
        if (nlohmann::json entry = row(id); !entry.is_null()) {
            songs.push_back(entry);
        }
    }
    // The stream is a temporary, so the catalogue is closed and complete when this returns.
    std::ofstream(content / "songs" / "catalogue.json") << nlohmann::json{{"songs", songs}}.dump();
}

nlohmann::json SoundRow(int id) {
    return {{"id", id},
            {"title", "Song " + std::to_string(id)},
            {"composer", "Traditional"},
            {"difficulty", "Medium"},
            {"lengthSec", 61.0}};
}

// Committed content in miniature: 33 songs of steps every 0.5 s on 61 s
// clips, the home demo, the effects and the catalogue. Every check passes.
void BuildSoundContent(const fs::path& content) {
    fs::remove_all(content);
    fs::create_directories(content / "songs");
    const fs::path audio = content / "Resources" / "Audio";
    fs::create_directories(audio);
    fs::create_directories(content / "Resources" / "Levels");
    // The one clip that is encoded; all others are copies of it, which avoids encoding the same
    // silence again for each song.
    WriteSilentClip(audio / "Level0.ogg", 61.0);
    for (int id = 0; id < kSongCount; ++id) {
        const std::string clip = "Level" + std::to_string(id);
        // Song 0 already owns the source file, and copying a file onto itself would throw.
        if (id > 0) {
            fs::copy_file(audio / "Level0.ogg", audio / (clip + ".ogg"));
        }
        // The last step at 58 s leaves 3 s of clip after it.
        WriteLevelTo(content, EvenPlan("MusicSong_" + std::to_string(id), "Audio/" + clip, 58.0f));
    }
    WriteCatalogue(content, SoundRow);
    for (const ExtraSource& extra : kExtraSources) {
        fs::copy_file(audio / "Level0.ogg", audio / (std::string(extra.clipKey) + ".ogg"));
    }
    LevelPlan demo = EvenPlan("LevelHome", "Audio/BGUI", 10.0f);
    demo.isInHome = true;
    // One past the last step index, here 20 for 10 s of steps.
    demo.idNodeEnd = static_cast<int>(demo.stepTimes.size());
    WriteLevelTo(content, demo);
}

class ContentCheckerTest : public ::testing::Test {
protected:
    // Built once; every case works on its own fresh copy.
    static void SetUpTestSuite() { BuildSoundContent(Pristine()); }
    static void TearDownTestSuite() { fs::remove_all(Pristine()); }
    // Worked out anew on each call but the same throughout a process, so set-up, copies and
    // tear-down agree on the folder.
    static fs::path Pristine() {
        return fs::temp_directory_path() / ("ringstep-" + std::to_string(::getpid()) + "-check-pristine");
    }

    void SetUp() override { Fresh(); }
    void TearDown() override { fs::remove_all(content); }

public:
    void Fresh() {
        content =
            fs::temp_directory_path() / (("ringstep-" + std::to_string(::getpid()) + "-check-") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers first, since the recursive copy would otherwise stop at files that
        // exist.
        fs::remove_all(content);
        fs::copy(Pristine(), content, fs::copy_options::recursive);
    }
    fs::path Resources() const { return content / "Resources"; }
    // Returns the report text and puts the verdict in ok, so tests can show the report when either
    // is wrong.
    std::string Check(bool& ok) {
        std::ostringstream report;
        ok = CheckSongContent(content.string(), report);
        return report.str();
    }

    fs::path content;
};

} // namespace

TEST_F(ContentCheckerTest, SoundContentPassesWithATableRowPerSong) {
    bool ok = false;
    const std::string report = Check(ok);
    EXPECT_TRUE(ok) << report;
    EXPECT_NE(report.find("all content valid"), std::string::npos);
    // 116 steps every 0.5 s from 0.5 s: a node every 1.5 s at the normal spacing, every 1 s at the hard one.
    EXPECT_NE(report.find("Song 32"), std::string::npos);
    // With a node on each third step 116 steps give 38 whole nodes, and on each second step 58.
    EXPECT_NE(report.find("   116        38        58      1520"), std::string::npos) << report;
}

TEST_F(ContentCheckerTest, NamesEachFault) {
    // Each fault is planted in a different song, so one run must name them all.
    std::ofstream(Resources() / "Levels" / "MusicSong_5.json") << "{}";
    fs::remove(Resources() / "Audio" / "Level7.ogg");
    // 117 half-second blocks, which end just 0.5 s after the last step at 58.0 s.
    WriteSilentClip(Resources() / "Audio" / "Level3.ogg", 58.5);
    // 24 steps with a node on each third one give the 8 nodes named in the fault.
    WriteLevelTo(content, EvenPlan("MusicSong_9", "Audio/Level9", 12.0f));
    LevelPlan crowded = EvenPlan("MusicSong_4", "Audio/Level4", 58.0f);
    // Index 3 comes after 0.5, 1.0 and 1.5 s, so the close pair is steps 2 and 3. The limit of
    // 0.45 s in the message needs the Easy row set for song 4 in the catalogue below.
    crowded.stepTimes.insert(crowded.stepTimes.begin() + 3, 1.8f); // 0.3 s after the step at 1.5 s
    WriteLevelTo(content, crowded);
    WriteCatalogue(content, [](int id) {
        // Song 12 stays null because none of the branches below touch it; assigning a key to a
        // null value would turn it into an object.
        nlohmann::json row = id == 12 ? nlohmann::json() : SoundRow(id);
        if (id == 2) {
            row["lengthSec"] = 90.0;
        }
        if (id == 4) {
            row["difficulty"] = "Easy";
        }
        if (id == 13) {
            // The number is 2^32 + 13. The row must be refused as it stands, and as it then stands
            // for no song, 13 is reported missing too.
            row["id"] = 4294967309LL; // would wrap to 13
        }
        return row;
    });
    fs::remove(Resources() / "Audio" / "UI_Win.ogg");
    fs::remove(Resources() / "Levels" / "LevelHome.json");

    // Starts as true, so the false expected below has to come from the check itself.
    bool ok = true;
    const std::string report = Check(ok);
    EXPECT_FALSE(ok);
    // Some entries are only the start of a message, which leaves the rest of its wording free.
    for (const char* fault : {
             "MusicSong_5: the level has no 'format'",
             "MusicSong_7: its clip",
             "MusicSong_3: the clip ends at 58.5 s, the last step is at 58.0 s",
             "MusicSong_9: 8 tap nodes at 0.8 s spacing, fewer than 30",
             "MusicSong_4: steps 2 and 3 are 0.30 s apart, closer than Easy allows (0.45 s)",
             "catalogue: song 12 is missing",
             "catalogue: a row has no whole-number id",
             "catalogue: song 13 is missing",
             "catalogue: song 2 is listed at 90.0 s",
             "UI_Win: clip",
             "LevelHome: cannot read the file",
         }) {
        EXPECT_NE(report.find(fault), std::string::npos) << fault << "\n" << report;
    }
}
