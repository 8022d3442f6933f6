/*
 * Checks how materials and sprites come out of Resources: from a JSON file with some faulty
 * members, from a path with no file, and from content that is not written by the test. Loaders are
 * registered before each load. Faults are judged by both the fallback value and the number of log
 * lines.
 */
#include "engine/core/platform.h"
#include "engine/render/image_resources.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"

#include <filesystem>
#include <fstream>

#include "render_fixture.h"

namespace engine::render_test {
namespace {

// A content folder of the test's own, with one material file.
void WriteContent(const std::string& root, const std::string& relative, const std::string& text) {
    // The relative path may contain folders, so the parents are created first; opening the stream
    // would not create them.
    std::filesystem::path file = std::filesystem::path(root) / "Resources" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(MaterialResources, FileSetsShaderColoursFloatsAndKeywordsAndSkipsBadMembers) {
    testing::World world;
    const std::string root = world.dataPath() + "/content";
    // Two members have the wrong type, "_Bad" and "_Metallic". They must be skipped without losing
    // the valid ones beside them.
    WriteContent(root, "Materials/Glow.json", R"({"shader": "Standard",
        "colors": {"_Color": [1, 0.5, 0.25, 1], "_EmissionColor": [2, 0, 1], "_Bad": "red"},
        "floats": {"_Glossiness": 0.75, "_Metallic": "shiny"},
        "keywords": ["_EMISSION"]})");
    Application::SetContentPath(root);
    RegisterImageLoaders();
    world.log().Clear();

    std::shared_ptr<Material> material = Resources::Load<Material>("Materials/Glow");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader(), "Standard");
    EXPECT_EQ(material->color(), (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    // The file gives three numbers, so alpha becomes 1. Red stays at 2, which shows that colours
    // above 1 are not clamped.
    EXPECT_EQ(material->GetColor("_EmissionColor"), (Color{2.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.75f);
    EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION"));
    // One warning for each faulty member, and as warnings they do not trip ExpectNoErrors.
    EXPECT_EQ(world.log().Count(LogLevel::Warning, "Materials/Glow"), 2);
    world.ExpectNoErrors();
}

TEST(MaterialResources, MissingFileGivesAPlainMaterialAndOneLogLine) {
    testing::World world;
    RegisterImageLoaders();
    world.AllowError("Materials/None");
    std::shared_ptr<Material> material = Resources::Load<Material>("Materials/None");
    // A missing file gives a usable default material, so callers need not handle null.
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader(), "Standard");
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Materials/None"), 1);
}

TEST(MaterialResources, CommittedBallMaterialGlowsAndPanelSpriteIsSliced) {
    testing::World world;
    RegisterImageLoaders();
    std::shared_ptr<Material> ball = Resources::Load<Material>("Materials/Balls/Ball11");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsKeywordEnabled("_EMISSION"));
    std::shared_ptr<const Sprite> panel = Resources::Load<Sprite>("Sprites/UI/panel");
    ASSERT_NE(panel, nullptr);
    // A border above zero marks the panel as sliced; the star icon below has none on its x side.
    EXPECT_GT(panel->border.x, 0.0f);
    EXPECT_GT(panel->border.w, 0.0f);
    std::shared_ptr<const Sprite> icon = Resources::Load<Sprite>("Sprites/Icons/star");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->border.x, 0.0f);
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine::render_test
