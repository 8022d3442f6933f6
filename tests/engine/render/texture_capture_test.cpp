#include "engine/core/file_io.h"
#include "engine/render/frame_capture.h"
#include "engine/render/image_resources.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"

namespace engine::render_test {
namespace {

TEST(Texture2D, UnreadableFileGivesThePlaceholderAndOneLogLine) {
    testing::World world;
    const std::string corrupt = world.dataPath() + "/corrupt.png";
    std::ofstream(corrupt) << "not a png at all";
    const std::string missing = world.dataPath() + "/missing.png";
    // A real PNG whose second chunk claims far more bytes than the file holds.
    const std::string overlong = world.dataPath() + "/overlong.png";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(surface, overlong.c_str()), 0);
    SDL_FreeSurface(surface);
    std::string png = ReadFileBytes(overlong).value();
    ASSERT_GT(png.size(), 37u);
    png.replace(33, 4, "\x7f\xff\xff\x00");
    ASSERT_TRUE(WriteFileAtomic(overlong, png));
    for (const std::string& path : {missing, corrupt, overlong}) {
        SCOPED_TRACE(path);
        world.log().Clear();
        std::shared_ptr<const Texture2D> texture = Texture2D::Load(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->GetPixelRgba(0, 0), 0xFF00FFFFu); // magenta
        EXPECT_EQ(world.log().Count(LogLevel::Error, path), 1);
        EXPECT_EQ(world.log().Entries().size(), 1u);
    }
    world.AllowError("cannot read image");
    world.ExpectNoErrors();
}

TEST(Texture2D, MissingResourceSpriteLogsOnceAndDrawsAsPlaceholder) {
    testing::World world;
    RegisterImageLoaders();
    world.AllowError("no image at 'Sprites/NoSuchIcon'");
    std::shared_ptr<const Sprite> first = Resources::Load<Sprite>("Sprites/NoSuchIcon");
    std::shared_ptr<const Sprite> second = Resources::Load<Sprite>("Sprites/NoSuchIcon");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->texture->isPlaceholder());
    EXPECT_EQ(first->name, "NoSuchIcon");
    EXPECT_EQ(world.log().Count(LogLevel::Error, "NoSuchIcon"), 1);
    world.ExpectNoErrors();
}

TEST(Texture2D, LoadsAPngWithItsSizeAndPixels) {
    testing::World world;
    const std::string path = world.dataPath() + "/two.png";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    const SDL_Rect corner{2, 1, 1, 1};
    SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 250, 0, 0, 128));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);

    std::shared_ptr<const Texture2D> texture = Texture2D::Load(path);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixelRgba(0, 0), 0x0AC81EFFu);
    EXPECT_EQ(texture->GetPixelRgba(2, 1), 0xFA000080u);
    world.ExpectNoErrors();
}

TEST(Sprite, RectCountsFromTheBottomAndUvFromTheTop) {
    const std::uint32_t pixels[8] = {};
    auto texture = Texture2D::FromPixels(4, 2, pixels, "strip");
    auto whole = Sprite::Create(texture, {}, {0.5f, 0.5f}, 2.0f);
    EXPECT_EQ(whole->rect, Rect(0, 0, 4, 2));
    EXPECT_EQ(whole->worldSize(), Vector2(2.0f, 1.0f));
    // The top-right texel: bottom-left origin in the rect, top-left in uv.
    auto topRight = Sprite::Create(texture, Rect(3, 1, 1, 1));
    EXPECT_EQ(topRight->uvRect(), Rect(0.75f, 0.0f, 0.25f, 0.5f));
    auto clipped = Sprite::Create(texture, Rect(3, 0, 5, 5));
    EXPECT_EQ(clipped->rect, Rect(3, 0, 1, 2));
}

using FrameCapture = RenderScene;

TEST_F(FrameCapture, WritesAReadablePngOfTheFrame) {
    AddCamera({0.0f, 0.0f, -5.0f});
    AddMesh("Red", Mesh::CreateBox(), Vector3::zero(), Color::red());
    RenderSystem::RenderFrame(0.0f);
    const std::string path = world.dataPath() + "/shots/frame.png";
    ASSERT_TRUE(CaptureFrame(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, kWidth);
    EXPECT_EQ(loaded->h, kHeight);
    Frame png(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
    EXPECT_TRUE(IsNear(png.Centre(), Color::red()));
    EXPECT_TRUE(IsNear(png.At(2, 2), Color::black()));
}

TEST_F(FrameCapture, ScheduledScreenshotWaitsForItsTime) {
    const auto request = ParseScreenshotArgument(world.dataPath() + "/later.png@1.5");
    ASSERT_TRUE(request.has_value());
    ScheduledScreenshot shot(*request);
    RenderSystem::RenderFrame(0.0f);
    EXPECT_FALSE(shot.AfterFrame(1.0f));
    EXPECT_FALSE(std::filesystem::exists(request->path));
    EXPECT_TRUE(shot.AfterFrame(1.5f));
    EXPECT_TRUE(shot.isSaved());
    EXPECT_TRUE(std::filesystem::exists(request->path));
    EXPECT_FALSE(shot.AfterFrame(2.0f)); // once
}

TEST_F(FrameCapture, InstalledScreenshotSavesFromTheFrameLoopOnce) {
    RenderSystem::Install();
    AddCamera({0.0f, 0.0f, -5.0f});
    AddMesh("Red", Mesh::CreateBox(), Vector3::zero(), Color::red());
    const std::string path = world.dataPath() + "/loop.png";
    std::vector<bool> results;
    ScheduledScreenshot::Install({path, 0.5f}, [&](bool isSaved) { results.push_back(isSaved); });
    world.Step(20); // a third of a second
    EXPECT_TRUE(results.empty());
    world.Step(20);
    ASSERT_EQ(results, (std::vector<bool>{true}));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    Frame png(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
    EXPECT_TRUE(IsNear(png.Centre(), Color::red()));
}

TEST(ScreenshotArgument, ParsesPathAndOptionalTime) {
    testing::World world;
    struct Case {
        const char* argument;
        bool isValid;
        const char* path;
        float atSeconds;
    };
    const Case cases[] = {
        {"out.png", true, "out.png", 0.0f},
        {"shots/a.png@2.5", true, "shots/a.png", 2.5f},
        {"name@with@at.png@3", true, "name@with@at.png", 3.0f},
        {"out.png@soon", false, "", 0.0f},
        {"out.png@-1", false, "", 0.0f},
        {"@2", false, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const auto parsed = ParseScreenshotArgument(c.argument);
        ASSERT_EQ(parsed.has_value(), c.isValid);
        if (!c.isValid)
            continue;
        EXPECT_EQ(parsed->path, c.path);
        EXPECT_FLOAT_EQ(parsed->atSeconds, c.atSeconds);
    }
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Capture:"), 3);
    world.AllowError("Capture:");
    world.ExpectNoErrors();
}

TEST(FrameCaptureWithoutWindow, ReportsFailure) {
    testing::World world;
    world.AllowError("no window is open");
    EXPECT_FALSE(CaptureFrame(world.dataPath() + "/none.png"));
    EXPECT_EQ(world.log().Count(LogLevel::Error, "no window is open"), 1);
}

} // namespace
} // namespace engine::render_test
