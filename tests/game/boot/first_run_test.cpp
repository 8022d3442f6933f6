/*
 * Runs the game up to the home screen twice, the second time on a copy of the first run's saves,
 * and checks that the category picker shows in the first run and stays away in the second.
 */
#include "game/state/game_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "home_world.h"

namespace {

using Varnel::UIManager::eUIName;

// The saves of one run, carried into the next as a restart would find them.
TEST(FirstRun, ThePickerOpensOnceAndNotAgainAfterARestart) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path carried =
        std::filesystem::temp_directory_path() / ("ringstep-first-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(carried);
    {
        HomeWorld first;
        ASSERT_TRUE(first.ReachHome());
        first.game.world.Step();
        EXPECT_TRUE(MenuScreens::IsShowing(eUIName::SelectMusicCategoryPopup));
        EXPECT_TRUE(GameData::Instance()->ShowSelectCategory());
        MenuScreens::Pop(eUIName::SelectMusicCategoryPopup);
        std::filesystem::copy(first.game.world.dataPath(), carried, std::filesystem::copy_options::recursive);
    }
    HomeWorld second([&](const std::string& dataPath) {
        // Puts the carried saves into the second world's data folder, replacing files of the same
        // name, before the test steps towards home.
        std::filesystem::copy(carried, dataPath,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    });
    ASSERT_TRUE(second.ReachHome());
    // The first run showed the picker after one step; a full second here would also reveal a late
    // one.
    second.game.world.StepSeconds(1.0);
    EXPECT_FALSE(MenuScreens::IsShowing(eUIName::SelectMusicCategoryPopup));
    std::filesystem::remove_all(carried);
    second.game.world.ExpectNoErrors();
}

} // namespace
