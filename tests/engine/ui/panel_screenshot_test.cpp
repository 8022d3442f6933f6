/*
 * Renders a whole panel through a headless window, saves the frame as a PNG and reads it back to
 * check colours at known points. The world is stepped before RenderFrame, and CaptureFrame then
 * writes the file that Capture loads. The same file is written again while the button is held
 * down, and the release must then count one click. Canvas units are halved on the way to pixels,
 * so an object at (dx, dy) on the panel is centred at (270 + dx / 2, 480 + dy / 2).
 */
#include "engine/render/frame_capture.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/window/window.h"

#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "ui_test_support.h"

namespace engine {
namespace {

using uitest::IsNear;
using uitest::UIWorld;

// The colours lie far apart so that a sample cannot pass for a neighbouring part of the panel.
const Color kPanel = Color::FromBytes(20, 24, 60);
const Color kFrameEdge = Color::FromBytes(255, 0, 200);
const Color kFrameMiddle = Color::FromBytes(0, 200, 255);
const Color kBar = Color::FromBytes(60, 255, 120);
const Color kLabel = Color::FromBytes(255, 230, 40);
const Color kButton = Color::FromBytes(250, 120, 20);

// Packs red into the top byte and a fixed alpha of 0xff into the lowest, ignoring the alpha of the
// colour. For example, (255, 0, 200) becomes 0xff00c8ff.
std::uint32_t Rgba(Color c) {
    return (std::uint32_t{c.r8()} << 24) | (std::uint32_t{c.g8()} << 16) | (std::uint32_t{c.b8()} << 8) |
           0xffu;
}

// A 30x30 frame sprite: a 10-pixel border of one colour around another.
std::shared_ptr<const Sprite> FrameSprite() {
    std::vector<std::uint32_t> pixels(30 * 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool isBorder = x < 10 || x >= 20 || y < 10 || y >= 20;
            pixels[y * 30 + x] = Rgba(isBorder ? kFrameEdge : kFrameMiddle);
        }
    }
    // The border of 10 on each side matches the painted one. Were the two to differ, slicing would
    // stretch part of the edge colour or keep part of the middle fixed.
    return Sprite::Create(Texture2D::FromPixels(30, 30, pixels.data(), "frame"), Rect(), {0.5f, 0.5f}, 100.0f,
                          Vector4(10, 10, 10, 10), "frame");
}

// Owns the surface of a loaded image and frees it at the end of its scope. Copying is disabled
// because two owners would free the same surface twice.
class Capture {
public:
    // IMG_Load returns null when the file can't be read, so isLoaded must be checked before At or
    // the surface is used. Freeing a null surface does nothing.
    explicit Capture(const std::string& path) : surface(IMG_Load(path.c_str())) {}
    ~Capture() { SDL_FreeSurface(surface); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    bool isLoaded() const { return surface != nullptr; }
    // (x, y) with y up from the bottom row, as the UI places things.
    Color At(int x, int y) const {
        Uint8 r = 0, g = 0, b = 0;
        // The surface stores its top row first, so y is turned over: at height 960, y 0 reads row
        // 959 and y 480 reads row 479. The caller keeps x and y inside the image.
        const int row = surface->h - 1 - y;
        const auto* bytes = static_cast<const Uint8*>(surface->pixels) + row * surface->pitch +
                            x * surface->format->BytesPerPixel;
        Uint32 pixel = 0;
        // Copies only as many bytes as the pixel has, since the loaded image may hold 3 or 4 of
        // them. The zeroed variable keeps the unused byte defined.
        std::memcpy(&pixel, bytes, surface->format->BytesPerPixel);
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return Color::FromBytes(r, g, b);
    }
    SDL_Surface* surface;
};

// Builds a results-style panel on a 540x960 window (canvas scale 0.5) and
// checks what a player would see in the captured frame.
TEST(PanelScreenshot, ImageSlicedFrameFilledBarTextAndButtonAllShow) {
    UIWorld ui(540, 960);
    WindowSettings settings;
    settings.headless = true;
    settings.width = 540;
    settings.height = 960;
    std::unique_ptr<Window> window = Window::Open(settings);
    ASSERT_NE(window, nullptr);
    UISystem::Install();

    Canvas* canvas = ui.MakeCanvas();
    Image* panel = UIWorld::MakeImage("Panel", canvas->transform(), {0, 0}, {900, 1200}, kPanel);
    Image* frame = UIWorld::MakeImage("Frame", panel->transform(), {0, 300}, {600, 300}, Color::white());
    frame->sprite = FrameSprite();
    frame->type = Image::Type::Sliced;
    Image* bar = UIWorld::MakeImage("Bar", panel->transform(), {0, 0}, {600, 60}, kBar);
    bar->type = Image::Type::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    RectTransform* labelRect = UIWorld::MakeRect("Label", panel->transform(), {0, -150}, {800, 120});
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    // The tag colour ffe628 is 255, 230, 40 and so equals kLabel. Only the tagged word is counted
    // below.
    label->text = "<color=#ffe628>PERFECT</color> x3";
    label->fontSize = 80;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    Image* face = UIWorld::MakeImage("PlayButton", panel->transform(), {0, -400}, {400, 160}, kButton);
    auto* button = face->gameObject()->AddComponent<Button>();
    int clicks = 0;
    // The listener refers to the local counter, so it must not be called after this test body
    // ends.
    button->onClick.AddListener([&] { ++clicks; });

    ui.world.Step();
    RenderSystem::RenderFrame(0.0f);
    const std::string path = ui.world.dataPath() + "/panel.png";
    ASSERT_TRUE(CaptureFrame(path));
    {
        Capture shot(path);
        ASSERT_TRUE(shot.isLoaded());
        ASSERT_EQ(shot.surface->w, 540);
        ASSERT_EQ(shot.surface->h, 960);
        // Screen centre (270, 480); one canvas unit is half a pixel.
        EXPECT_TRUE(IsNear(shot.At(60, 480), kPanel)) << "panel";
        // Sliced frame: 300x150 pixels centred at (270, 630); the 10-pixel
        // border stays 5 pixels wide at this scale while the middle stretches.
        EXPECT_TRUE(IsNear(shot.At(122, 630), kFrameEdge)) << "frame left edge";
        EXPECT_TRUE(IsNear(shot.At(270, 557), kFrameEdge)) << "frame bottom edge";
        // Tells slicing from plain stretching: without slices the border would take a third of the
        // width, 100 pixels, and both this point and the next would show the edge colour.
        EXPECT_TRUE(IsNear(shot.At(130, 630), kFrameMiddle)) << "frame stretched middle";
        EXPECT_TRUE(IsNear(shot.At(330, 640), kFrameMiddle)) << "frame stretched middle";
        // Bar: 300 pixels from x 120; half filled.
        EXPECT_TRUE(IsNear(shot.At(130, 480), kBar)) << "bar filled half";
        EXPECT_TRUE(IsNear(shot.At(260, 480), kBar)) << "bar filled half";
        // The fill ends at 120 + 150 = 270, so the samples at 260 and 280 lie 10 pixels to either
        // side of it.
        EXPECT_TRUE(IsNear(shot.At(280, 480), kPanel)) << "bar empty half";
        int labelPixels = 0;
        // The label box in pixels: 400 x 60 centred at (270, 405), which gives x 70 to 470 and y
        // 375 to 435.
        for (int y = 375; y < 435; ++y) {
            for (int x = 70; x < 470; ++x) {
                if (IsNear(shot.At(x, y), kLabel, 0.08f))
                    ++labelPixels;
            }
        }
        EXPECT_GT(labelPixels, 300) << "label";
        EXPECT_TRUE(IsNear(shot.At(270, 280), kButton)) << "button";
    }

    // Held down, the button shows its pressed tint; released, it clicks.
    ui.PressAt({270, 280});
    // Lets time pass with the pointer still down, so the button can reach its pressed tint before
    // the frame is drawn.
    ui.world.StepSeconds(0.2);
    RenderSystem::RenderFrame(0.0f);
    ASSERT_TRUE(CaptureFrame(path));
    {
        Capture shot(path);
        // The tint multiplies the image's own colour, so the expected value is worked out from the
        // button's settings and follows them if they change.
        const Color pressed = kButton * button->colors.pressedColor;
        EXPECT_TRUE(IsNear(shot.At(270, 280), pressed)) << "pressed button";
    }
    ui.ReleaseAt({270, 280});
    EXPECT_EQ(clicks, 1);
    ui.world.ExpectNoErrors();
}

} // namespace
} // namespace engine
