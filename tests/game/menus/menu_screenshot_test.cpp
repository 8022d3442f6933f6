/*
 * Renders the home scene to PNG files and counts coloured pixels inside the screen rects of its
 * controls, so that what is drawn is compared with where presses land. Capture renders and saves a
 * frame, ScreenRect turns a control into a pixel area, and CountPixels applies a colour test to
 * that area. The single test moves one world through home, song list and toast, so each stage
 * depends on the one before it.
 */
#include "engine/render/frame_capture.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/window.h"

#include "game/menus/home_menu_base.h"
#include "game/menus/home_scene.h"
#include "game/menus/select_song_popup.h"
#include "toolkit/core/event_dispatcher.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "menu_fixture.h"

namespace menutest {
namespace {

// Counts the pixels of a PNG inside a screen rect (y up) that pass test.
template <class F> int CountPixels(const std::string& path, const engine::Rect& area, F test) {
    // Returns -1 when the image cannot be loaded, which keeps that apart from 0, an image without
    // a match. The area is not clipped, so it must lie inside the picture.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return -1;
    // RGBA32 fixes the byte order as red, green, blue, alpha on any platform, which the indexes 0
    // to 2 below rely on.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int found = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            // Surface rows run from the top down while y runs up, so the row is flipped: in a 960
            // pixel high image, y = 0 reads row 959. Rows are pitch bytes apart, which may exceed
            // width * 4.
            const auto* pixel =
                static_cast<const Uint8*>(surface->pixels) + (surface->h - 1 - y) * surface->pitch + x * 4;
            found += test(pixel[0], pixel[1], pixel[2]) ? 1 : 0;
        }
    SDL_FreeSurface(surface);
    return found;
}

engine::Rect ScreenRect(const engine::Component& target) {
    engine::Vector3 corners[4];
    // Corner 0 is the bottom left and corner 2 the top right, so their difference gives the size.
    // The target must sit on a RectTransform, as the cast is unchecked.
    static_cast<engine::RectTransform*>(target.transform())->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

std::string Capture(MenuWorld& menus, const std::string& name) {
    engine::RenderSystem::RenderFrame(0.0f);
    const std::string path = menus.world.dataPath() + "/" + name;
    EXPECT_TRUE(engine::CaptureFrame(path));
    // With this variable set, the picture is also copied into the directory it names, which must
    // already exist.
    if (const char* keep = std::getenv("RINGSTEP_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    return path;
}

bool IsCyan(Uint8 r, Uint8 g, Uint8 b) {
    return r < 120 && g > 170 && b > 200;
}
bool IsLight(Uint8 r, Uint8 g, Uint8 b) {
    // The sum must pass 600: a grey of 201 per channel gives 603 and counts, 200 gives 600 and
    // does not.
    return r + g + b > 600;
}

// The home scene at 540x960 in software: the play button is drawn where it
// takes presses and is large enough for a thumb; the song list covers the
// home; a toast shows its text over everything.
TEST(MenuScreenshot, HomeSongListAndToastAreDrawnWhereTheyTakePresses) {
    // HomeScene::Build brings the canvas itself, so the fixture makes none and menus.manager stays
    // empty until it is assigned below.
    MenuWorld menus(false);
    engine::WindowSettings settings;
    settings.headless = true;
    settings.width = 540;
    settings.height = 960;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings);
    ASSERT_NE(window, nullptr);
    engine::UISystem::Install();
    menus.data->SetShowSelectCategory(true); // a returning player: no first-run picker over the home
    HomeScene::Build();
    menus.manager = CanvasManager::Instance();
    menus.world.StepSeconds(1.0, MenuWorld::kFrameSec);
    HomeMenuBase* home = HomeMenuBase::Instance();
    ASSERT_NE(home, nullptr);

    const std::string homeShot = Capture(menus, "home.png");
    const engine::Rect play = ScreenRect(*home->_playBtn);
    EXPECT_GE(play.height, 48.0f);
    // Compares with a share of the button's area, as lettering and rounded corners need not be
    // cyan. The same rect is counted again once the list is open.
    EXPECT_GT(CountPixels(homeShot, play, IsCyan), static_cast<int>(play.width * play.height * 0.3f));
    for (engine::Button* button : {home->_btnSelectMode.Get(), home->_newSongBtn.Get(),
                                   home->_settingBtn.Get(), home->_spinBtn.Get(), home->_skinShopBtn.Get()}) {
        const engine::Rect rect = ScreenRect(*button);
        EXPECT_GE(std::min(rect.width, rect.height), 48.0f) << button->gameObject()->name;
    }

    home->_playBtn->Press();
    menus.world.StepSeconds(0.6, MenuWorld::kFrameSec);
    auto* list = SelectSongPopup::Instance();
    ASSERT_NE(list, nullptr);
    const std::string listShot = Capture(menus, "songlist.png");
    // The list's backdrop hides the home's play button.
    EXPECT_LT(CountPixels(listShot, play, IsCyan), static_cast<int>(play.width * play.height * 0.1f));

    Varnel::EventDispatcher::PostEvent(
        Varnel::EventID::ShowToast, nullptr,
        Varnel::EventParams{std::string("Video Ads is unavailable at the moment")});
    menus.world.StepSeconds(0.5, MenuWorld::kFrameSec);
    const std::string toastShot = Capture(menus, "toast.png");
    // Measured from the bottom of the screen: x from 20 to 520 and y from 200 to 320.
    const engine::Rect toastArea{20.0f, 200.0f, 500.0f, 120.0f};
    EXPECT_GT(CountPixels(toastShot, toastArea, IsLight), 300) << "the toast's lettering";
    menus.world.ExpectNoErrors();
}

} // namespace
} // namespace menutest
