/*
 * Keeps the scene's ambient light, backdrop colours and render scale in two function-local statics
 * that the accessors read and write, so a change shows in whatever is drawn next. Reset puts both
 * back to their defaults. The gradient painter takes its colours as arguments instead of reading
 * that state, and it leaves the renderer in alpha blend mode.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

namespace engine {
namespace {

struct Look {
    Color ambient{0.22f, 0.2f, 0.32f, 1.0f};
    // Deep indigo fading to near-black: neon colours read best on it.
    Color top = Color::FromBytes(0x1B, 0x10, 0x3D);
    Color middle = Color::FromBytes(0x0C, 0x0A, 0x26);
    Color bottom = Color::FromBytes(0x03, 0x03, 0x0C);
};

Look& CurrentLook() {
    static Look look;
    return look;
}

RenderPipelineSettings& Pipeline() {
    static RenderPipelineSettings settings;
    return settings;
}

} // namespace

Color RenderSettings::ambientLight() {
    return CurrentLook().ambient;
}
void RenderSettings::SetAmbientLight(Color color) {
    CurrentLook().ambient = color;
}
Color RenderSettings::backgroundTop() {
    return CurrentLook().top;
}
Color RenderSettings::backgroundMiddle() {
    return CurrentLook().middle;
}
Color RenderSettings::backgroundBottom() {
    return CurrentLook().bottom;
}

void RenderSettings::SetBackground(Color top, Color middle, Color bottom) {
    CurrentLook().top = top;
    CurrentLook().middle = middle;
    CurrentLook().bottom = bottom;
}

void RenderSettings::Reset() {
    CurrentLook() = Look{};
    Pipeline().SetRenderScale(1.0f);
}

void RenderPipelineSettings::SetRenderScale(float value) {
    scale = std::clamp(value, 0.1f, 2.0f);
}

RenderPipelineSettings* GraphicsSettings::currentRenderPipeline() {
    return &Pipeline();
}

void DrawVerticalGradient(SDL_Renderer* renderer, const SDL_Rect& area, Color top, Color middle,
                          Color bottom) {
    // Solid bands of two rows: as smooth as a blended quad to the eye, and
    // plain fills are far cheaper than interpolated triangles in software.
    constexpr int kBandRows = 2;
    const float middleAt = 0.45f;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (int row = 0; row < area.h; row += kBandRows) {
        // t runs from 0 at the first row; a one-row area would divide by zero, so it takes t = 0
        // and the top colour.
        const float t = area.h > 1 ? static_cast<float>(row) / static_cast<float>(area.h - 1) : 0.0f;
        // With a height of 101, row 44 gives t = 0.44, 98% of the way from top to middle; row 46
        // gives 0.46, 2% of the way from middle to bottom.
        const Color c = t < middleAt ? Color::Lerp(top, middle, t / middleAt)
                                     : Color::Lerp(middle, bottom, (t - middleAt) / (1.0f - middleAt));
        SDL_SetRenderDrawColor(renderer, c.r8(), c.g8(), c.b8(), 255);
        // An odd height leaves one row for the last band, so the fill stays inside area.
        const SDL_Rect band{area.x, area.y + row, area.w, std::min(kBandRows, area.h - row)};
        SDL_RenderFillRect(renderer, &band);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

} // namespace engine
