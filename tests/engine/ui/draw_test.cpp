/*
 * Draws small UI scenes in software and checks single pixels or counts of pixels against sums done
 * by hand. A scene starts with a UIWorld and a canvas, gets its images or texts, and is then drawn
 * through a SoftwareFrame, whose pixels are read after Draw. The canvas is 1080 x 1920 with its
 * centre at pixel (540, 960), so an object placed at (dx, dy) is centred at (540 + dx, 960 + dy).
 * Texts are judged by how much ink of a colour lands in a box, which leaves the exact glyph shapes
 * free.
 */
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <vector>

#include "ui_test_support.h"

namespace engine {
namespace {

using uitest::IsNear;
using uitest::SoftwareFrame;
using uitest::UIWorld;

TEST(ImageDraw, FilledBarShowsItsFillAmount) {
    struct Case {
        float amount;
        int origin; // 0 from the left, 1 from the right
    };
    // Amounts 0 and 1 cover the empty and the full bar. Origin 1 must leave the left part empty.
    for (const Case& c : {Case{0.25f, 0}, Case{0.6f, 0}, Case{0.25f, 1}, Case{0.0f, 0}, Case{1.0f, 0}}) {
        SCOPED_TRACE(::testing::Message() << "amount " << c.amount << " origin " << c.origin);
        UIWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        // A 1000-unit bar across the centre: x from 40 to 1040.
        Image* bar = UIWorld::MakeImage("Bar", canvas->transform(), {0, 0}, {1000, 80}, Color::green());
        bar->type = Image::Type::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillOrigin = c.origin;
        bar->SetFillAmount(c.amount);
        SoftwareFrame frame;
        frame.Draw();
        // The edge is where the fill stops. Amount 0.25 gives 40 + 250 = 290 from the left and
        // 1040 - 250 = 790 from the right.
        const float edge = c.origin == 0 ? 40.0f + 1000.0f * c.amount : 1040.0f - 1000.0f * c.amount;
        for (int x = 50; x < 1040; x += 50) {
            const bool isFilledSide = c.origin == 0 ? x < edge : x > edge;
            // A sample on the edge itself could round either way, so it is left out. The amounts
            // listed keep the edge at least 10 pixels from the samples, so this only matters when
            // a new amount is added.
            if (std::abs(static_cast<float>(x) - edge) < 3.0f)
                continue;
            EXPECT_EQ(IsNear(frame.PixelAt(x, 960), Color::green()), isFilledSide) << "x=" << x;
        }
    }
}

TEST(ImageDraw, CanvasGroupAlphaFadesAndSpriteTints) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    // Four opaque white texels: multiplying by white leaves the image colour as it is, so the
    // sprite must come out in the tint, pure red.
    const std::vector<std::uint32_t> whitePixels(4, 0xffffffffu);
    auto sprite = Sprite::Create(Texture2D::FromPixels(2, 2, whitePixels.data(), "white"));
    Image* tinted = UIWorld::MakeImage("Tinted", canvas->transform(), {-200, 0}, {200, 200}, Color(1, 0, 0));
    tinted->sprite = sprite;
    Image* faded = UIWorld::MakeImage("Faded", canvas->transform(), {200, 0}, {200, 200}, Color::white());
    // The alpha comes from the group and not from the image colour, which stays opaque white. Over
    // the black background half of white gives 0.5 in each channel.
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    SoftwareFrame frame;
    frame.Draw();
    // The images are centred at x 540 - 200 = 340 and 540 + 200 = 740, and each is sampled in its
    // middle.
    EXPECT_TRUE(IsNear(frame.PixelAt(340, 960), Color::red()));
    EXPECT_TRUE(IsNear(frame.PixelAt(740, 960), Color(0.5f, 0.5f, 0.5f)));
}

TEST(ImageDraw, RectMask2DClipsItsChildrenToItsRect) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    // Mask: x 440..640 at the centre; the child reaches 300 units either side.
    RectTransform* mask = UIWorld::MakeRect("Mask", canvas->transform(), {0, 0}, {200, 200});
    mask->gameObject()->AddComponent<RectMask2D>();
    // Unclipped, this image would cover x 240 to 840, so the samples at 400 and 700 are black only
    // because of the mask. The sample at 635 lies 5 pixels inside the mask's right edge and shows
    // that the clip does not cut too early.
    UIWorld::MakeImage("Wide", mask, {0, 0}, {600, 100}, Color::green());
    UIWorld::MakeImage("Outside", canvas->transform(), {-400, 0}, {100, 100}, Color::blue());
    SoftwareFrame frame;
    frame.Draw();
    EXPECT_TRUE(IsNear(frame.PixelAt(540, 960), Color::green()));
    EXPECT_TRUE(IsNear(frame.PixelAt(635, 960), Color::green()));
    EXPECT_TRUE(IsNear(frame.PixelAt(700, 960), Color::black()));
    EXPECT_TRUE(IsNear(frame.PixelAt(400, 960), Color::black()));
    // A sibling of the mask is not clipped.
    EXPECT_TRUE(IsNear(frame.PixelAt(140, 960), Color::blue()));
}

// Counts pixels in a box that are near a colour.
int CountNear(const SoftwareFrame& frame, int x0, int y0, int x1, int y1, Color color,
              float tolerance = 0.1f) {
    int count = 0;
    // The upper bounds are left out, so two boxes that share an edge, such as 240..540 and
    // 540..840, count no pixel twice.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (IsNear(frame.PixelAt(x, y), color, tolerance))
                ++count;
        }
    }
    return count;
}

TEST(TextDraw, GlyphsShowInTheTextColourInsideTheRect) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* rect = UIWorld::MakeRect("Label", canvas->transform(), {0, 0}, {600, 100});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->text = "HELLO";
    text->fontSize = 60;
    text->color = Color(1.0f, 0.8f, 0.0f);
    text->alignment = TextAnchor::MiddleCenter;
    SoftwareFrame frame;
    frame.Draw();
    // The label box spans x 240..840, y 910..1010.
    const int inside = CountNear(frame, 240, 910, 840, 1010, text->color);
    // The limits are far below the ink that five letters at size 60 give, so small changes in
    // glyph shape or smoothing do not matter.
    EXPECT_GT(inside, 500);
    // Full-width check of the rows below the label, stopping 10 rows short of the box.
    EXPECT_EQ(CountNear(frame, 0, 0, 1080, 900, text->color), 0);
    // Centred: ink on both halves of the box.
    EXPECT_GT(CountNear(frame, 240, 910, 540, 1010, text->color), 100);
    EXPECT_GT(CountNear(frame, 540, 910, 840, 1010, text->color), 100);
    ui.world.ExpectNoErrors();
}

// Glyphs sit wherever the atlas had room: on the first shelf of a page, on a
// later one, or on a page of the size kept for large glyphs. A label must look
// the same wherever they went.
TEST(TextDraw, LabelLooksTheSameWhereverItsGlyphsSitInTheAtlas) {
    // Draws HELLO in a world of its own and returns a copy of all the pixels. With an earlier
    // text, that text is drawn first so that its glyphs take up atlas room before those of HELLO
    // are needed.
    auto drawHello = [](const char* earlierText, int earlierSize) {
        UIWorld ui;
        Canvas* canvas = ui.MakeCanvas();
        SoftwareFrame frame;
        if (earlierText != nullptr) {
            RectTransform* earlier = UIWorld::MakeRect("Earlier", canvas->transform(), {0, 0}, {1080, 1900});
            auto* filler = earlier->gameObject()->AddComponent<Text>();
            filler->text = earlierText;
            filler->fontSize = earlierSize;
            frame.Draw();
            // The filler is hidden before the second draw, so it can affect the result only
            // through the atlas and not through ink of its own.
            earlier->gameObject()->SetActive(false);
        }
        RectTransform* rect = UIWorld::MakeRect("Label", canvas->transform(), {0, 0}, {600, 100});
        auto* text = rect->gameObject()->AddComponent<Text>();
        text->text = "HELLO";
        text->fontSize = 60;
        text->alignment = TextAnchor::MiddleCenter;
        frame.Draw();
        const auto* pixels = static_cast<const std::uint32_t*>(frame.surface->pixels);
        // The pitch is in bytes and a pixel takes 4, so h * pitch / 4 is the number of pixels in
        // the surface. The copy is needed because the frame is destroyed when the lambda returns.
        return std::vector<std::uint32_t>(pixels, pixels + frame.surface->h * frame.surface->pitch / 4);
    };
    const std::vector<std::uint32_t> alone = drawHello(nullptr, 0);
    struct Case {
        const char* name;
        const char* earlierText;
        int earlierSize;
    };
    // The lower-case letters and digits share no character with HELLO, so the label still has to
    // place its own glyphs after them.
    const Case cases[] = {
        {"after a shelf of other glyphs", "abcdefghijklmnopqrstuvwxyz0123456789", 60},
        {"on the large page that a large glyph opened", "\u2030", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, with no tolerance: a glyph sampled even slightly off its atlas
        // cell would change some pixel. A plain EXPECT_TRUE keeps a failure from printing two
        // whole frames.
        EXPECT_TRUE(drawHello(c.earlierText, c.earlierSize) == alone);
    }
}

TEST(TextDraw, ColourTagsColourTheirPartAndHiddenTailKeepsLayout) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* rect = UIWorld::MakeRect("Label", canvas->transform(), {0, 0}, {800, 100});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->fontSize = 60;
    text->color = Color::white();
    // Nine equal letters in three groups, so each group takes about a third of the width. The last
    // group has alpha 0: it must take up room without being drawn.
    text->text = "WWW<color=#ff0000>WWW</color><color=#00000000>WWW</color>";
    SoftwareFrame frame;
    frame.Draw();
    // Upper-left aligned: white first, red after; the transparent tail draws nothing.
    const int boxLeft = 140, boxBottom = 910, boxTop = 1010;
    // The rect is 800 wide and starts at x 140. The boxes 140..290 and 340..540 leave a gap where
    // white turns into red, so the exact place of the change does not matter.
    EXPECT_GT(CountNear(frame, boxLeft, boxBottom, boxLeft + 150, boxTop, Color::white()), 200);
    EXPECT_EQ(CountNear(frame, boxLeft, boxBottom, boxLeft + 150, boxTop, Color::red()), 0);
    EXPECT_GT(CountNear(frame, boxLeft + 200, boxBottom, boxLeft + 400, boxTop, Color::red()), 200);
    const float width = text->preferredWidth();
    // The transparent letters must count in the preferred width, because the scan below takes two
    // thirds of it as the end of the visible part.
    EXPECT_GT(width, 400.0f);
    int lit = 0;
    // Starts 5 pixels after the sixth letter, to stay clear of the edge of the red ink. A width of
    // 480 would give 140 + 320 + 5 = 465.
    for (int x = boxLeft + static_cast<int>(width * 2 / 3) + 5; x < 940; ++x) {
        for (int y = boxBottom; y < boxTop; ++y) {
            // The tolerance is tighter than elsewhere so that even faint ink counts as lit.
            if (!IsNear(frame.PixelAt(x, y), Color::black(), 0.02f))
                ++lit;
        }
    }
    EXPECT_EQ(lit, 0);
}

TEST(TextDraw, PreferredWidthGrowsWithTextAndBestFitShrinksToTheRect) {
    UIWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    RectTransform* rect = UIWorld::MakeRect("Label", canvas->transform(), {0, 0}, {200, 60});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->text = "Score";
    const float shortWidth = text->preferredWidth();
    text->text = "Score: 123456";
    // The text goes from 5 to 13 characters at the same size, so the width should more than
    // double. The second call must also measure the new string and not return the earlier width.
    EXPECT_GT(text->preferredWidth(), shortWidth * 2.0f);

    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 80;
    SoftwareFrame frame;
    frame.Draw();
    // The allowed range of 8 to 80 includes the fontSize of 40, so a result below 40 shows that
    // the size was fitted to the 200 x 60 rect and not simply taken from fontSize.
    EXPECT_LT(text->cachedFontSize(), 40);
    EXPECT_GE(text->cachedFontSize(), 8);
}

} // namespace
} // namespace engine
