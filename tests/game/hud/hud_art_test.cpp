/*
 * Checks that one malformed entry in the sprite border list costs only its own sprite the border.
 * The test writes a small content folder with three copies of one picture, points the application
 * at it and loads each through HudArt.
 */
#include "engine/core/platform.h"
#include "engine/render/image_resources.h"
#include "engine/render/sprite.h"
#include "engine/testing/world.h"

#include "game/hud/hud_art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The border list is read once per process; CTest runs each test in its own.
TEST(HudArt, BorderListEntryOfOtherThanFourNumbersIsSkipped) {
    engine::testing::World world;
    const std::filesystem::path resources = std::filesystem::path(world.dataPath()) / "content" / "Resources";
    std::filesystem::create_directories(resources / "Sprites" / "UI");
    for (const char* name : {"words", "short", "plain"})
        std::filesystem::copy_file(std::filesystem::path(RINGSTEP_CONTENT_DIR) /
                                       "Resources/Sprites/UI/badge.png",
                                   resources / "Sprites" / "UI" / (std::string(name) + ".png"));
    // The stream is a temporary, closed at the end of this statement, so the list is complete on
    // disk before the first Load reads it.
    std::ofstream(resources / "Sprites" / "SpriteBorders.json") << R"({
        "Sprites/UI/words": {"border": ["wide", 1, 2, 3]},
        "Sprites/UI/short": {"border": [1, 2, 3]},
        "Sprites/UI/plain": {"border": [4, 5, 6, 7]}})";
    // The content path is the folder above Resources, and it must be set before the first Load
    // because the list is not read again.
    engine::Application::SetContentPath((resources.parent_path()).string());
    engine::RegisterImageLoaders();

    EXPECT_EQ(HudArt::Load("Sprites/UI/plain")->border, engine::Vector4(4, 5, 6, 7));
    EXPECT_EQ(HudArt::Load("Sprites/UI/words")->border, engine::Vector4());
    EXPECT_EQ(HudArt::Load("Sprites/UI/short")->border, engine::Vector4());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "is not four numbers"), 2);
    world.ExpectNoErrors();
}

} // namespace
