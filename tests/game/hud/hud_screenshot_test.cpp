/*
 * Draws the heads-up display in a headless 540x960 window and checks the picture itself, not the
 * state of the objects behind it. Each test steps a play to the moment it wants, renders a frame,
 * saves it as a PNG and loads that file into a Shot, which gives colours in the UI's own
 * coordinates. Widgets are mostly found through their rects, and colours are judged by loose
 * thresholds. The order matters: the play is stepped first, then rendered, then captured.
 */
#include "engine/render/frame_capture.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"

#include "game/hud/combo_fx.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "hud_fixture.h"

namespace hudtest {
namespace {

// Owns the loaded picture and frees it once, which is why copying is deleted. IMG_Load gives null
// when it fails, so the tests check surface before they call At or Count, which read it unchecked.
class Shot {
public:
    explicit Shot(const std::string& path) : surface(IMG_Load(path.c_str())) {}
    ~Shot() { SDL_FreeSurface(surface); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    // (x, y) with y up from the bottom row, as the UI places things.
    engine::Color At(int x, int y) const {
        Uint8 r = 0, g = 0, b = 0;
        // Picture rows run from the top, so y is flipped: in a picture 960 high, y = 900 is row
        // 59. Rows are pitch bytes apart, which may be more than width times pixel size. The point
        // must lie inside the picture.
        const auto* bytes = static_cast<const Uint8*>(surface->pixels) +
                            (surface->h - 1 - y) * surface->pitch + x * surface->format->BytesPerPixel;
        Uint32 pixel = 0;
        // A pixel can be three or four bytes and need not be aligned, so its bytes are copied into
        // a zeroed word, which SDL_GetRGB reads by the surface's own format.
        std::memcpy(&pixel, bytes, surface->format->BytesPerPixel);
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return engine::Color::FromBytes(r, g, b);
    }
    engine::Color At(engine::Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // Pixels inside the rect of target that pass test.
    template <class F> int Count(const engine::Component& target, F test) const {
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(target.transform())->GetWorldCorners(corners);
        int found = 0;
        // Corner 0 is the lower left and corner 2 the upper right. World units serve as pixels
        // here, and the far edges are left out, so a rect from 10 to 20 covers ten columns.
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x)
                found += test(At(x, y)) ? 1 : 0;
        return found;
    }
    SDL_Surface* surface;
};

// The midpoint of two opposite corners, which holds wherever the widget's pivot is.
engine::Vector2 Centre(const engine::Component& target) {
    engine::Vector3 corners[4];
    static_cast<engine::RectTransform*>(target.transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

// A won star's tint, bytes 255, 244, 37, is about (1.0, 0.96, 0.15) and passes with room for
// blending at the edges.
bool IsStarYellow(engine::Color c) {
    return c.r > 0.85f && c.g > 0.7f && c.b < 0.45f;
}
// The sum runs to 3 for white, so 2.4 asks for an average of 0.8 a channel and leaves out strongly
// coloured pixels.
bool IsBright(engine::Color c) {
    return c.r + c.g + c.b > 2.4f;
}
bool IsHeartRed(engine::Color c) {
    return c.r > 0.7f && c.g < 0.4f;
}

// A play two stars in, one life lost and a combo of five, drawn by the
// software renderer into a 540x960 frame and saved as a PNG.
TEST(HudScreenshot, ScoreBarStarsLivesButtonsAndComboAreDrawn) {
    HudPlay play({.stepCount = 6}, 540, 960);
    engine::WindowSettings settings;
    settings.headless = true;
    settings.width = 540;
    settings.height = 960;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings);
    ASSERT_NE(window, nullptr);
    engine::UISystem::Install();

    play.Frames(1);
    play.Seconds(3.1); // past the countdown
    ASSERT_EQ(play.menu->maxScore, 3 * 36);
    // 80 of 108 is past the second star at 72 and short of the third at 108.
    play.level->judge.score = 80;
    play.menu->UpdateProgress();
    // The index counts from 0, so this takes the third heart, the one checked as lost below.
    HudLinks::LoseLifeIcon(2);
    Corvantis::Scripts::GamePlay::ComboFxScripts::ComboFx::Instance()->SetData(5);
    // Gives the bar, the heart and the combo time to move before the still is taken.
    play.Seconds(0.7);
    engine::RenderSystem::RenderFrame(0.0f);

    const std::string path = play.world.dataPath() + "/hud.png";
    ASSERT_TRUE(engine::CaptureFrame(path));
    // With the variable set, the picture is also copied to that folder, which must exist already;
    // a copy from an earlier run is replaced.
    if (const char* keep = std::getenv("RINGSTEP_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::string(keep) + "/hud.png",
                                   std::filesystem::copy_options::overwrite_existing);
    Shot shot(path);
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_EQ(shot.surface->w, 540);

    const GameplayMenu& menu = *play.menu;
    // The score panel and the pause button sit along the top of the screen,
    // the pause button in its left corner.
    EXPECT_GT(Centre(*menu.textScore).y, 0.85f * 960.0f);
    EXPECT_GT(Centre(*menu.listStar[0]).y, 0.8f * 960.0f);
    const engine::Vector2 pause = Centre(*menu.pauseBtn);
    EXPECT_TRUE(pause.x < 0.2f * 540.0f && pause.y > 0.88f * 960.0f) << pause.x << ", " << pause.y;
    EXPECT_GT(shot.At(60, 900).b, 0.3f) << "the pause button's face, top left";
    EXPECT_TRUE(IsStarYellow(shot.At(Centre(*menu.listStar[0])))) << "first star won";
    EXPECT_TRUE(IsStarYellow(shot.At(Centre(*menu.listStar[1])))) << "second star won";
    EXPECT_FALSE(IsStarYellow(shot.At(Centre(*menu.listStar[2])))) << "third star still empty";

    // The bar is filled 80/108 of its width: lit near its start, dark past its end.
    engine::Vector3 back[4];
    static_cast<engine::RectTransform*>(menu.progress->transform()->parent())->GetWorldCorners(back);
    const float barY = (back[0].y + back[2].y) / 2.0f;
    // The inset of 12 pixels at each end keeps the samples off the border of the bar's back.
    const float barLeft = back[0].x + 12.0f;
    const float barRight = back[2].x - 12.0f;
    // The samples at 0.3 and 0.85 lie on either side of the fill's end at 80 / 108 = 0.74, so each
    // has a margin of at least 0.1 of the width.
    const engine::Color filled = shot.At(engine::Vector2(barLeft + 0.3f * (barRight - barLeft), barY));
    const engine::Color empty = shot.At(engine::Vector2(barLeft + 0.85f * (barRight - barLeft), barY));
    EXPECT_GT(filled.r + filled.g + filled.b, 1.0f) << "bar fill";
    EXPECT_LT(empty.r + empty.g + empty.b, filled.r + filled.g + filled.b - 0.5f) << "bar back";

    EXPECT_TRUE(IsHeartRed(shot.At(Centre(*menu.listMissOn[0])))) << "life left";
    EXPECT_TRUE(IsHeartRed(shot.At(Centre(*menu.listMissOn[1])))) << "life left";
    EXPECT_FALSE(IsHeartRed(shot.At(Centre(*menu.listMissOnAnim[2])))) << "life lost";

    // Text is judged by a count over its rect, since a single sample could fall between the
    // strokes of a digit.
    EXPECT_GT(shot.Count(*menu.textScore, IsBright), 150) << "score digits";
    const auto* fx = Corvantis::Scripts::GamePlay::ComboFxScripts::ComboFx::Instance();
    EXPECT_GT(shot.Count(*fx->_comboImg, IsBright), 300) << "combo word";
    EXPECT_GT(shot.Count(*fx->_txtCombo, [](engine::Color c) { return c.r + c.g + c.b > 1.5f; }), 200)
        << "combo digits";
    EXPECT_GT(shot.Count(*menu.pauseBtn, [](engine::Color c) { return c.b > 0.3f; }), 500) << "pause button";
    play.world.ExpectNoErrors();
}

// The countdown over the display; then, once the song runs, the pause menu.
TEST(HudScreenshot, CountdownAndPauseMenuAreDrawnOverThePlay) {
    HudPlay play({.stepCount = 6}, 540, 960);
    engine::WindowSettings settings;
    settings.headless = true;
    settings.width = 540;
    settings.height = 960;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings);
    ASSERT_NE(window, nullptr);
    engine::UISystem::Install();
    play.Frames(1);
    play.Seconds(0.4);
    CoutDownPopup* countdown = play.Countdown();
    ASSERT_NE(countdown, nullptr);

    // Uses EXPECT, as ASSERT returns without a value and cannot stand in a lambda that returns
    // one; the callers check surface instead. The Shot comes back in a unique_ptr because it
    // cannot be copied.
    auto capture = [&](const std::string& name) {
        engine::RenderSystem::RenderFrame(0.0f);
        const std::string path = play.world.dataPath() + "/" + name;
        EXPECT_TRUE(engine::CaptureFrame(path));
        if (const char* keep = std::getenv("RINGSTEP_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return std::make_unique<Shot>(path);
    };
    const auto counting = capture("countdown.png");
    ASSERT_NE(counting->surface, nullptr);
    EXPECT_GT(counting->Count(*countdown->textSprite, IsBright), 800) << "the number";
    EXPECT_GT(counting->Count(*countdown->nameSong, IsBright), 200) << "the song's name";
    // A point 100 pixels left of the score's centre; the same point is read again under the pause
    // menu, so only the dim should change it.
    const engine::Color panelBefore = counting->At(Centre(*play.menu->textScore) + engine::Vector2(-100, 0));

    // With the 0.4 s before, this makes 3.4 s, past the countdown's three.
    play.Seconds(3.0); // the song starts and the countdown closes
    ASSERT_EQ(play.Countdown(), nullptr);
    play.menu->pauseBtn->Press();
    play.Frames(1);
    const auto paused = capture("paused.png");
    ASSERT_NE(paused->surface, nullptr);
    // Samples are taken off the centre to hit the button's face and not its label.
    const engine::Color resume = paused->At(Centre(*play.menu->continueBtn) + engine::Vector2(60, 30));
    const engine::Color home = paused->At(Centre(*play.menu->homeBtn) + engine::Vector2(60, 30));
    EXPECT_TRUE(resume.b > 0.5f && resume.b > resume.r + 0.2f) << "cyan continue button";
    EXPECT_TRUE(home.r > 0.5f && home.r > home.g + 0.3f) << "magenta home button";
    EXPECT_GT(paused->Count(*play.menu->continueBtn, IsBright), 300) << "its label";
    const engine::Color panelAfter = paused->At(Centre(*play.menu->textScore) + engine::Vector2(-100, 0));
    EXPECT_LT(panelAfter.r + panelAfter.g + panelAfter.b, panelBefore.r + panelBefore.g + panelBefore.b)
        << "the dim lies over the display";
    play.world.ExpectNoErrors();
}

} // namespace
} // namespace hudtest
