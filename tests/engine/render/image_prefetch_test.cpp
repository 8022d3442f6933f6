/*
 * Checks that prefetching images changes neither what a later load returns nor when its errors are
 * logged, and that stale pixels are not served after a new run or a release. Each test writes
 * small PNG files into a content folder under its own World, calls PrefetchImages and then loads
 * through Resources. The red channel tells which version of a file was read: 10 for the first, 250
 * for the rewritten one.
 */
#include "engine/core/platform.h"
#include "engine/render/image_resources.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"

namespace engine::render_test {
namespace {

// A content folder of the test's own under the world's data folder.
std::string MakeContent(testing::World& world) {
    // The World supplies the data folder, so it must exist before the content path is set. The
    // returned path ends in a slash for callers to append a file name.
    const std::string root = world.dataPath() + "/content";
    std::filesystem::create_directories(root + "/Resources/Sprites");
    Application::SetContentPath(root);
    RegisterImageLoaders();
    return root + "/Resources/Sprites/";
}

// Returns void because the ASSERT macros can only be used in such functions. Green, blue and alpha
// are fixed, so only red varies between files.
void WritePng(const std::string& file, Uint8 red) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, red, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
    SDL_FreeSurface(surface);
}

TEST(ImagePrefetch, LoadsGiveWhatAPlainLoadGivesAndLogOnlyWhenLoaded) {
    testing::World world;
    const std::string sprites = MakeContent(world);
    WritePng(sprites + "good.png", 10);
    std::ofstream(sprites + "bad.png") << "not a png at all";
    // Empties the log so that the check after the prefetch sees only what the prefetch wrote.
    world.log().Clear();

    // Mixes a readable file, a broken one, a missing one and a repeated path; none of them may
    // make the prefetch itself complain.
    PrefetchImages({"Sprites/good", "Sprites/bad", "Sprites/none", "Sprites/good"});
    // Faults are the load's to report, on the main thread, when the image is asked for.
    EXPECT_TRUE(world.log().Entries().empty());

    struct Case {
        const char* path;
        bool isPlaceholder;
        const char* error;
    };
    for (const Case& c :
         {Case{"Sprites/good", false, nullptr}, Case{"Sprites/bad", true, "cannot read image"},
          Case{"Sprites/none", true, "no image at"}}) {
        SCOPED_TRACE(c.path);
        world.log().Clear();
        std::shared_ptr<const Texture2D> texture = Resources::Load<Texture2D>(c.path);
        // A failed load still returns a texture, marked as a placeholder, so callers do not
        // receive null.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->isPlaceholder(), c.isPlaceholder);
        if (c.error != nullptr) {
            EXPECT_EQ(world.log().Count(LogLevel::Error, c.error), 1);
            world.AllowError(c.error);
        } else {
            EXPECT_EQ(texture->width(), 3);
            // The far corner of the 3x2 image. Packed as RGBA, 10, 200, 30 and 255 give 0A, C8, 1E
            // and FF.
            EXPECT_EQ(texture->GetPixelRgba(2, 1), 0x0AC81EFFu);
        }
    }
    world.AllowError("nothing at 'Sprites/bad'");
    world.AllowError("nothing at 'Sprites/none'");
    world.ExpectNoErrors();
}

TEST(ImagePrefetch, ANewRunReadsTheFilesAgainRatherThanAnEarlierRunsPrefetch) {
    {
        // The inner scope ends the first World with its prefetch still unused, before the second
        // one starts and writes the same resource path with red 250. A leftover prefetch would
        // show 0A instead of FA.
        testing::World world;
        const std::string sprites = MakeContent(world);
        WritePng(sprites + "icon.png", 10);
        PrefetchImages({"Sprites/icon"});
    }
    testing::World world;
    const std::string sprites = MakeContent(world);
    WritePng(sprites + "icon.png", 250);
    std::shared_ptr<const Texture2D> texture = Resources::Load<Texture2D>("Sprites/icon");
    EXPECT_EQ(texture->GetPixelRgba(0, 0), 0xFAC81EFFu);
    world.ExpectNoErrors();
}

// Released images are read from their files again, whether the release found
// them loaded or still waiting in a prefetch; a texture already handed out
// keeps its pixels.
TEST(ImagePrefetch, ReleasedImagesAreReadAgainByTheNextLoad) {
    for (const bool isLoadedFirst : {true, false}) {
        SCOPED_TRACE(isLoadedFirst ? "loaded" : "prefetched");
        testing::World world;
        const std::string sprites = MakeContent(world);
        WritePng(sprites + "icon.png", 10);
        PrefetchImages({"Sprites/icon"});
        // Stays null in the prefetched round, which skips the checks on a texture already handed
        // out.
        std::shared_ptr<const Texture2D> before;
        if (isLoadedFirst)
            before = Resources::Load<Texture2D>("Sprites/icon");

        // The second path was not loaded or prefetched; releasing it must pass without an error.
        ReleaseImages({"Sprites/icon", "Sprites/never-loaded"});
        EXPECT_FALSE(Resources::IsLoaded<Texture2D>("Sprites/icon"));
        WritePng(sprites + "icon.png", 250);
        std::shared_ptr<const Texture2D> after = Resources::Load<Texture2D>("Sprites/icon");
        EXPECT_EQ(after->GetPixelRgba(0, 0), 0xFAC81EFFu);
        if (before) {
            EXPECT_NE(before, after);
            // The caller's shared pointer keeps the old texture alive, so its red is still 10
            // after the file and the cached image have changed.
            EXPECT_EQ(before->GetPixelRgba(0, 0), 0x0AC81EFFu);
        }
        world.ExpectNoErrors();
    }
}

} // namespace
} // namespace engine::render_test
