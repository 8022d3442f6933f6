/*
 * Checks images on their way into and out of the renderer: PNG files become textures and sprites,
 * textures are drawn into software targets, and rendered frames are written back as PNG. The
 * loading tests write their own files into the world's data folder and read exact texels back, so
 * the input and the expected numbers stand side by side. Bad input is expected to give a
 * placeholder or a false result together with a log entry. Errors a test provokes on purpose are
 * named with AllowError before ExpectNoErrors looks at the rest. The capture tests draw a red box
 * on black and look for those colours in the saved picture.
 */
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
    // The stream is a temporary, so it is closed and its text written out at the semicolon, before
    // Load opens the file.
    std::ofstream(corrupt) << "not a png at all";
    const std::string missing = world.dataPath() + "/missing.png";
    // A real PNG whose second chunk claims far more bytes than the file holds.
    const std::string overlong = world.dataPath() + "/overlong.png";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(surface, overlong.c_str()), 0);
    SDL_FreeSurface(surface);
    std::string png = ReadFileBytes(overlong).value();
    // A PNG starts with an 8-byte signature and an IHDR chunk of 4 + 4 + 13 + 4 = 25 bytes, so the
    // second chunk begins at byte 33 with its length field. More than 37 bytes means that field is
    // present in full.
    ASSERT_GT(png.size(), 37u);
    png.replace(33, 4, "\x7f\xff\xff\x00");
    ASSERT_TRUE(WriteFileAtomic(overlong, png));
    for (const std::string& path : {missing, corrupt, overlong}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the counts below belong to this load alone.
        world.log().Clear();
        std::shared_ptr<const Texture2D> texture = Texture2D::Load(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->GetPixelRgba(0, 0), 0xFF00FFFFu); // magenta
        EXPECT_EQ(world.log().Count(LogLevel::Error, path), 1);
        // The whole log holds one entry, so the error counted above came without any companion
        // line.
        EXPECT_EQ(world.log().Entries().size(), 1u);
    }
    world.AllowError("cannot read image");
    world.ExpectNoErrors();
}

// A missing image still gives a sprite, and that sprite is kept under its path: the second load
// returns the same pointer and adds no second error. The name is the last part of the path.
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
    // SDL_FillRect stores the colour without blending, so alpha 128 reaches the file as it is. The
    // corner is column 2, row 1 of a 3 by 2 image, counting rows from the top.
    SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 250, 0, 0, 128));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);

    std::shared_ptr<const Texture2D> texture = Texture2D::Load(path);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // The value is packed with red in the highest byte and alpha in the lowest: 10, 200, 30, 255
    // is 0A C8 1E FF. The corner's 250, 0, 0, 128 is FA 00 00 80.
    EXPECT_EQ(texture->GetPixelRgba(0, 0), 0x0AC81EFFu);
    EXPECT_EQ(texture->GetPixelRgba(2, 1), 0xFA000080u);
    world.ExpectNoErrors();
}

// A software target of the given size, as the headless window draws into.
struct SoftwareTarget {
    explicit SoftwareTarget(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    // The renderer draws into the surface, so it has to go first. SDL frees a renderer's textures
    // along with it.
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Draws the texture over the whole target, replacing what was there.
    std::uint32_t DrawnArgb(const Texture2D& texture, int x, int y) {
        // Asking for the native texture is what uploads the pixels to this renderer; the tests
        // below look at what the texture still holds afterwards.
        SDL_Texture* native = texture.NativeTexture(renderer);
        if (native == nullptr)
            return 0;
        // Without blending, the texel's four channels replace the target's, so the result does not
        // depend on an earlier draw. The blend mode belongs to the texture rather than to the
        // call, which is why it is set back after the copy.
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, native, nullptr, nullptr);
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        // SDL may queue render commands; the flush makes sure the copy has reached the surface
        // before its memory is read.
        SDL_RenderFlush(renderer);
        // The pitch is in bytes and a pixel takes four. With a pitch of 12, texel (2, 1) is at 12
        // / 4 + 2 = 5.
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    // Must stay declared before the renderer: members are initialised in declaration order, and
    // the renderer is created on this surface.
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// Writes a 3 by 2 picture, opaque green with one opaque red texel at the bottom right, and returns
// the path so the call can sit inside Texture2D::Load.
std::string SaveTwoColourPng(const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    const SDL_Rect corner{2, 1, 1, 1};
    SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 250, 0, 0, 255));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// The renderer's copy serves for drawing; the texture's own is made again from
// the file when it is read or another renderer needs it. Textures with nothing
// to make their pixels from keep them.
TEST(Texture2D, FileTextureLetsItsPixelsGoOnceUploadedAndMakesThemAgain) {
    testing::World world;
    const auto texture = Texture2D::Load(SaveTwoColourPng(world.dataPath() + "/two.png"));
    // The target has the texture's size, so the stretched copy puts each texel on the pixel with
    // the same coordinates.
    SoftwareTarget first(3, 2);
    EXPECT_EQ(first.DrawnArgb(*texture, 2, 1), 0xFFFA0000u);
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->width(), 3);
    // The same texel as drawn above in the other byte order: GetPixelRgba puts alpha last, the
    // ARGB target puts it first. The read comes after the pixels were let go, so it has to bring
    // them back from the file.
    EXPECT_EQ(texture->GetPixelRgba(2, 1), 0xFA0000FFu);
    EXPECT_EQ(texture->GetPixelRgba(0, 0), 0x0AC81EFFu);

    SoftwareTarget second(3, 2);
    EXPECT_EQ(second.DrawnArgb(*texture, 0, 0), 0xFF0AC81Eu);
    EXPECT_EQ(second.DrawnArgb(*texture, 2, 1), 0xFFFA0000u);
    EXPECT_FALSE(texture->holdsPixels());

    const std::uint32_t white = 0xFFFFFFFFu;
    const auto generated = Texture2D::FromPixels(1, 1, &white, "white");
    EXPECT_EQ(second.DrawnArgb(*generated, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(generated->holdsPixels());
    world.ExpectNoErrors();
}

// The file went away after the upload: the next renderer gets the placeholder,
// said once, and the file is not looked for again.
TEST(Texture2D, PixelsThatCannotBeMadeAgainGiveThePlaceholderOnce) {
    testing::World world;
    const std::string path = SaveTwoColourPng(world.dataPath() + "/gone.png");
    const auto texture = Texture2D::Load(path);
    SoftwareTarget first(3, 2);
    // This upload lets the decoded pixels go, so once the file is removed a new renderer has
    // nothing to be served from.
    EXPECT_EQ(first.DrawnArgb(*texture, 0, 0), 0xFF0AC81Eu);
    std::filesystem::remove(path);

    SoftwareTarget second(3, 2);
    EXPECT_NE(second.DrawnArgb(*texture, 0, 0), 0xFF0AC81Eu);
    SoftwareTarget third(3, 2);
    // A third renderer asks again; the error count below must still be 1.
    third.DrawnArgb(*texture, 0, 0);
    // The size stays that of the lost picture, not the placeholder's.
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "could not be made again"), 1);
    world.AllowError("could not be made again");
    world.ExpectNoErrors();
}

TEST(Sprite, RectCountsFromTheBottomAndUvFromTheTop) {
    const std::uint32_t pixels[8] = {};
    auto texture = Texture2D::FromPixels(4, 2, pixels, "strip");
    // The empty second argument gives the whole texture. At 2 pixels per unit, 4 by 2 pixels are 2
    // by 1 units.
    auto whole = Sprite::Create(texture, {}, {0.5f, 0.5f}, 2.0f);
    EXPECT_EQ(whole->rect, Rect(0, 0, 4, 2));
    EXPECT_EQ(whole->worldSize(), Vector2(2.0f, 1.0f));
    // The top-right texel: bottom-left origin in the rect, top-left in uv.
    auto topRight = Sprite::Create(texture, Rect(3, 1, 1, 1));
    // u is 3 / 4 and the size is 1 / 4 by 1 / 2. The rect's upper edge is at 1 + 1 = 2, the full
    // height, so v counted from the top is 0.
    EXPECT_EQ(topRight->uvRect(), Rect(0.75f, 0.0f, 0.25f, 0.5f));
    // The rect asks for 5 by 5 from (3, 0), but the texture ends at 4 by 2, leaving 1 by 2.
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
    // The conversion makes a new surface, so the loaded one can be freed while the frame is still
    // in use.
    Frame png(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
    EXPECT_TRUE(IsNear(png.Centre(), Color::red()));
    // A pixel near the corner lies outside the box; checking it rules out a picture that is red
    // all over.
    EXPECT_TRUE(IsNear(png.At(2, 2), Color::black()));
}

// AfterFrame returns true just for the call that saves. The time is inclusive: 1.0 is too early
// for 1.5, and 1.5 itself saves.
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
    // Installed in the loop, the render system draws during Step, so no RenderFrame call is
    // needed. 20 frames are 0.33 s, before the 0.5 s asked for; 40 frames are 0.67 s, past it.
    // Several frames follow the due time, so exactly one result shows that the callback is not
    // repeated.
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
    // The time follows the last @, so earlier ones stay in the path; without an @ it is 0. A time
    // that is no number, a negative time and an empty path are refused, each with one log line,
    // which makes the 3 counted below.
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
        // Has to be an ASSERT: going on after a mismatch would read through an empty result.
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

// Uses a plain world and opens no window, so there is no frame to read; the capture must return
// false and log it once.
TEST(FrameCaptureWithoutWindow, ReportsFailure) {
    testing::World world;
    world.AllowError("no window is open");
    EXPECT_FALSE(CaptureFrame(world.dataPath() + "/none.png"));
    EXPECT_EQ(world.log().Count(LogLevel::Error, "no window is open"), 1);
}

} // namespace
} // namespace engine::render_test
