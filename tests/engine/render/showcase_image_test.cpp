// The showcase track drawn headless must match the picture kept in
// tests/data/render/showcase.png: the drawer's shortcuts (trivial accept,
// whole-mesh rejection, cached camera constants, the cheaper sort) may move
// an edge pixel by rounding, never change what is drawn.
//
// RINGSTEP_WRITE_REFERENCE=1 rewrites the picture instead of comparing; only
// do that when the picture is meant to change.
#include "engine/render/render_system.h"
#include "engine/testing/showcase_scene.h"
#include "engine/testing/world.h"
#include "engine/window/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace engine {
namespace {

const std::string kReferencePath = std::string(RINGSTEP_TEST_DATA_DIR) + "/render/showcase.png";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr AsRgb(SDL_Surface* surface) {
    SurfacePtr owned(surface);
    if (!owned)
        return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGB24, 0));
}

// Two seconds of the showcase at 60 frames a second, so the ball's trail and
// the halo of its light are in the picture as well as the meshes.
SurfacePtr DrawShowcase() {
    WindowSettings settings;
    settings.headless = true;
    settings.width = 540;
    settings.height = 960;
    auto window = Window::Open(settings);
    if (!window)
        return nullptr;
    RenderSystem::Reset();
    showcase::Scene scene = showcase::Build();
    for (int frame = 0; frame <= 120; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        showcase::PlaceBall(scene, t - static_cast<float>(static_cast<int>(t)));
        RenderSystem::RenderFrame(t);
    }
    return AsRgb(window->ReadFrame());
}

TEST(WorldDrawer, ShowcaseMatchesReferencePicture) {
    testing::World world;
    SurfacePtr drawn = DrawShowcase();
    ASSERT_NE(drawn, nullptr) << SDL_GetError();
    if (std::getenv("RINGSTEP_WRITE_REFERENCE") != nullptr) {
        ASSERT_EQ(IMG_SavePNG(drawn.get(), kReferencePath.c_str()), 0) << IMG_GetError();
        GTEST_SKIP() << "reference written to " << kReferencePath;
    }
    SurfacePtr reference = AsRgb(IMG_Load(kReferencePath.c_str()));
    ASSERT_NE(reference, nullptr) << IMG_GetError();
    ASSERT_EQ(drawn->w, reference->w);
    ASSERT_EQ(drawn->h, reference->h);

    // Rounding may shift a triangle's edge by a pixel, which changes that
    // pixel fully; a real fault (a lost mesh, a wrong colour, a broken
    // order) changes thousands.
    constexpr int kChannelTolerance = 3;
    constexpr double kMaxOffShare = 0.002;
    long off = 0;
    long total = 0;
    double sumDiff = 0.0;
    for (int y = 0; y < drawn->h; ++y) {
        const auto* a = static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch;
        const auto* b = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
        for (int x = 0; x < drawn->w * 3; x += 3) {
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(static_cast<int>(a[x + k]) - static_cast<int>(b[x + k]));
                worst = std::max(worst, d);
                sumDiff += d;
            }
            off += worst > kChannelTolerance ? 1 : 0;
            ++total;
        }
    }
    EXPECT_LE(static_cast<double>(off) / static_cast<double>(total), kMaxOffShare)
        << off << " of " << total << " pixels differ by more than " << kChannelTolerance;
    EXPECT_LE(sumDiff / static_cast<double>(total * 3), 0.25) << "mean channel difference";
    world.ExpectNoErrors();
}

} // namespace
} // namespace engine
