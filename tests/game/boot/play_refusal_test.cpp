/*
 * Boots the whole game on a content folder whose levels cannot be played and checks that the song
 * is refused with readable error lines instead of started. The folder is built in the prepare hook
 * of GameWorld, which runs before the boot, so the altered levels are in place when the game
 * starts. Once the play scene is active, the test reads the refusal flag, the level controller,
 * the analytics events, the play outcome and the error log.
 */
#include "engine/core/platform.h"

#include "game/flow/game_play_controller.h"
#include "game/play/level_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_world.h"

namespace {

namespace fs = std::filesystem;

// A copy of the content folder (by links) whose levels are only a broken
// level for song 0, a level for song 3 whose song is missing, and the real
// level of song 2; song 1 has none.
struct ContentWithBadLevels {
    fs::path root;

    explicit ContentWithBadLevels(const std::string& dataPath) : root(fs::path(dataPath) / "content") {
        const fs::path real = RINGSTEP_CONTENT_DIR;
        // Resources and Levels are made as real folders before anything is linked. With a link to
        // the real Resources in their place, the level files written below would land in the real
        // content.
        fs::create_directories(root / "Resources" / "Levels");
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() != "Resources") {
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
            }
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "Resources")) {
            if (entry.path().filename() != "Levels") {
                const fs::path link = root / "Resources" / entry.path().filename();
                entry.is_directory() ? fs::create_directory_symlink(entry.path(), link)
                                     : fs::create_symlink(entry.path(), link);
            }
        }
        // Song 0: a level whose steps run backwards in time.
        std::ifstream source(real / "Resources" / "Levels" / "MusicSong_2.json");
        nlohmann::json level = nlohmann::json::parse(source);
        // One json object serves both songs. It is reversed here for song 0 and reversed again
        // below, which restores the original order, so the file of song 3 differs from its source
        // in the audioClip alone.
        std::reverse(level["listTimeStep"].begin(), level["listTimeStep"].end());
        std::ofstream(root / "Resources" / "Levels" / "MusicSong_0.json") << level.dump();
        // Song 3: the real level of song 2 with a song that is not there.
        std::reverse(level["listTimeStep"].begin(), level["listTimeStep"].end());
        level["audioClip"] = "Audio/NoSuchSong";
        std::ofstream(root / "Resources" / "Levels" / "MusicSong_3.json") << level.dump();
        engine::Application::SetContentPath(root.string());
    }
};

TEST(GamePlay, SongWithoutAPlayableLevelIsRefusedWithAClearMessage) {
    struct Case {
        int song;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {0,
         {"MusicSong_0.json'); level skipped", "returned no object", "could not be built",
          "song 0 has no playable level"}},
        {1, {"song 1 has no level (file 'Levels/MusicSong_1')", "song 1 has no playable level"}},
        {3,
         {"nothing at 'Audio/NoSuchSong'", "its song 'Audio/NoSuchSong' cannot be loaded",
          "returned no object", "could not be built", "song 3 has no playable level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        GameWorld game({.song = c.song}, Autoplay::Mode::Perfect,
                       [](const std::string& dataPath) { ContentWithBadLevels content(dataPath); });
        ASSERT_TRUE(game.StepUntil([&] { return game.IsInPlayScene(); }, 10 * 60));
        // These seconds outlast the start countdown, so the checks below also rule out a level
        // that starts late.
        game.world.StepSeconds(6.0);

        EXPECT_TRUE(IsPlayRefused());
        EXPECT_EQ(engine::FindFirstActive<LevelController>(), nullptr);
        EXPECT_TRUE(GameWorld::Events("level_start").empty());
        EXPECT_EQ(ReadPlayOutcome().result, PlayOutcome::Result::Running);
        const std::vector<std::string> errors = game.world.log().Messages(engine::LogLevel::Error);
        for (const std::string& message : c.messages) {
            const bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
                return line.find(message) != std::string::npos;
            });
            EXPECT_TRUE(found) << "no error line with '" << message << "'";
            // Allowed only after the search above, so the final check fails on error lines that no
            // case lists.
            game.world.AllowError(message);
        }
        // The countdown still ends and finds no level to start.
        game.world.AllowError("LevelControlleris Null");
        game.world.ExpectNoErrors();
    }
}

} // namespace
