#pragma once

#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace engine::uitest {

// A software frame of the screen's size that the UI draws into.
class SoftwareFrame {
public:
    SoftwareFrame() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareFrame() {
        GlyphAtlas::ForgetRenderer(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    void Draw(Color background = Color::black()) {
        SDL_SetRenderDrawColor(renderer, background.r8(), background.g8(), background.b8(), 255);
        SDL_RenderClear(renderer);
        UISystem::Draw(renderer);
        SDL_RenderFlush(renderer);
    }
    // Pixel at (x, y) in UI screen space (y up from the bottom row).
    Color PixelAt(int x, int y) const {
        const int row = surface->h - 1 - y;
        const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
        const std::uint32_t p = pixels[row * (surface->pitch / 4) + x];
        return Color::FromBytes((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

inline bool IsNear(Color a, Color b, float tolerance = 0.04f) {
    return Mathf::Abs(a.r - b.r) <= tolerance && Mathf::Abs(a.g - b.g) <= tolerance &&
           Mathf::Abs(a.b - b.b) <= tolerance;
}

// A headless world with a screen of the given size and the UI installed.
class UIWorld {
public:
    UIWorld(int screenWidth = 1080, int screenHeight = 1920) {
        Screen::SetSize(screenWidth, screenHeight);
        UISystem::Install();
    }
    ~UIWorld() { Screen::SetSize(540, 960); }

    // A root canvas with a scaler at the reference resolution 1080x1920.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* object = GameObject::Create<RectTransform>(name);
        auto* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        object->AddComponent<CanvasScaler>();
        Canvas::ForceUpdateCanvases();
        return canvas;
    }
    // A child rect: anchors both at the parent's centre, at position, of size.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 position,
                                   Vector2 size) {
        GameObject* object = GameObject::Create<RectTransform>(name, parent);
        auto* rect = static_cast<RectTransform*>(object->transform());
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                            Color color) {
        RectTransform* rect = MakeRect(name, parent, position, size);
        auto* image = rect->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }

    // A tap, press or drag by the mouse (touch 0), one event per frame.
    void PressAt(Vector2 screen) {
        Input::InjectMouseButton(0, true, screen);
        world.Step();
    }
    void MoveTo(Vector2 screen) {
        Input::InjectMouseMove(screen);
        world.Step();
    }
    void ReleaseAt(Vector2 screen) {
        Input::InjectMouseButton(0, false, screen);
        world.Step();
    }
    void TapAt(Vector2 screen) {
        PressAt(screen);
        ReleaseAt(screen);
    }

    testing::World world;
};

} // namespace engine::uitest
