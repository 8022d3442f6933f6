/*
 * Measures the drawing of a menu-like screen through a software renderer, next to a baseline that
 * only clears the same size of frame. The first benchmark builds its canvas, images and texts
 * once, then in the timed loop changes two texts, clears, draws and flushes. The second repeats
 * the clear and flush without any UI, so the difference between the two times is roughly the cost
 * of the UI.
 */
#include "engine/objects/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// A menu-like screen: 40 images (plain, sliced, filled) and 20 texts, two of
// which change every frame like a score counter, drawn into a 1080x1920
// software frame.
void BM_DrawMenuScreen(benchmark::State& state) {
    engine::testing::World world;
    Screen::SetSize(1080, 1920);
    GameObject* root = GameObject::Create<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();

    std::vector<std::uint32_t> pixels(32 * 32, 0xffffffffu);
    // Each pass colours one pixel on each edge: i = 5 sets index 5 in the first row, 997 in the
    // last, and 160 and 191 at the two ends of row 5.
    for (int i = 0; i < 32; ++i)
        pixels[i] = pixels[31 * 32 + i] = pixels[i * 32] = pixels[i * 32 + 31] = 0x3050ffffu;
    // Borders of 8 on each side leave a 16 by 16 centre for the sliced images to stretch.
    auto sprite = Sprite::Create(Texture2D::FromPixels(32, 32, pixels.data(), "frame"), Rect(), {0.5f, 0.5f},
                                 100.0f, Vector4(8, 8, 8, 8));
    std::vector<Text*> counters;
    for (int i = 0; i < 40; ++i) {
        // Four columns by ten rows: image 39 is in column 3, row 9, at x 410, y 40.
        const float x = -400.0f + 270.0f * static_cast<float>(i % 4);
        const float y = 850.0f - 90.0f * static_cast<float>(i / 4);
        auto* image = MakeRect(fmt::format("Image{}", i), root->transform(), {x, y}, {250, 80})
                          ->gameObject()
                          ->AddComponent<Image>();
        // Red runs from 40 to 235 for the last image, so it stays within a byte.
        image->color = Color::FromBytes(static_cast<std::uint8_t>(40 + i * 5), 60, 200);
        // Remainder 0 keeps the image plain, without a sprite.
        if (i % 3 == 1) {
            image->sprite = sprite;
            image->type = Image::Type::Sliced;
        } else if (i % 3 == 2) {
            image->type = Image::Type::Filled;
            // Filled images alternate: i = 2 fills horizontally, i = 5 radially.
            image->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
            image->SetFillAmount(0.7f);
        }
    }
    for (int i = 0; i < 20; ++i) {
        // Two columns by ten rows, from y -100 down to -820, below the lowest row of images.
        auto* text = MakeRect(fmt::format("Text{}", i), root->transform(),
                              {-270.0f + 540.0f * static_cast<float>(i % 2),
                               -100.0f - 80.0f * static_cast<float>(i / 2)},
                              {500, 70})
                         ->gameObject()
                         ->AddComponent<Text>();
        // Every fifth text carries a colour tag, so tag parsing is part of the load; text 0 loses
        // its tag once the timed loop overwrites it.
        text->text = i % 5 == 0 ? fmt::format("<color=#ffe628>Song {}</color> - Singer", i)
                                : fmt::format("Level {}", i);
        text->fontSize = 44;
        text->alignment = TextAnchor::MiddleCenter;
        if (i < 2)
            counters.push_back(text);
    }

    // The same size as the screen set above. The renderer draws into this surface, so the surface
    // is freed after it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    int frame = 0;
    for (auto _ : state) {
        // New strings on each frame make these two texts change while the others stay as built;
        // frame 10 shows 360 and x10.
        counters[0]->text = std::to_string(frame * 36);
        counters[1]->text = fmt::format("x{}", frame % 50);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        UISystem::Draw(renderer);
        // SDL may queue draw commands, so the flush makes it carry them out inside the timed loop.
        SDL_RenderFlush(renderer);
        ++frame;
    }
    // Read after the loop, so these describe the last frame and are not sums over the run.
    state.counters["graphics"] = UISystem::lastDrawStats().graphics;
    state.counters["drawCalls"] = UISystem::lastDrawStats().drawCalls;
    // Has to come before the renderer is destroyed, while the pointer still names a live renderer.
    GlyphAtlas::ForgetRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawMenuScreen)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The same frame cleared and left empty: the share of a frame that is not UI.
void BM_ClearFrameOnly(benchmark::State& state) {
    // Same size and pixel format as in the menu benchmark, so the two times can be compared.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_ClearFrameOnly)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
