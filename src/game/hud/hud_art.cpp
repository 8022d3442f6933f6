#include "game/hud/hud_art.h"

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/text/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace {

using engine::Color;
using engine::Sprite;

// A single-channel image of coverage values 0..1.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> values;
    float& at(int x, int y) { return values[static_cast<std::size_t>(y * width + x)]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

// One pass of a separable filter along x (horizontal) or y; combine is max
// (a dilation) or a running sum (a box blur, averaged).
Mask FilterPass(const Mask& in, int radius, bool horizontal, bool isMax) {
    Mask out{in.width, in.height, std::vector<float>(in.values.size(), 0.0f)};
    const int length = horizontal ? in.width : in.height;
    const int lines = horizontal ? in.height : in.width;
    const float window = static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto read = [&](int i) {
            if (i < 0 || i >= length)
                return 0.0f;
            return horizontal ? in.at(i, line) : in.at(line, i);
        };
        auto write = [&](int i, float v) {
            if (horizontal)
                out.at(i, line) = v;
            else
                out.at(line, i) = v;
        };
        if (isMax) {
            for (int i = 0; i < length; ++i) {
                float best = 0.0f;
                for (int k = -radius; k <= radius; ++k)
                    best = std::max(best, read(i + k));
                write(i, best);
            }
        } else {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k)
                sum += read(k);
            for (int i = 0; i < length; ++i) {
                write(i, sum / window);
                sum += read(i + radius + 1) - read(i - radius);
            }
        }
    }
    return out;
}

Mask Dilate(const Mask& in, int radius) {
    return FilterPass(FilterPass(in, radius, true, true), radius, false, true);
}

// Three box passes come close to a gaussian halo.
Mask Blur(Mask in, int radius) {
    for (int pass = 0; pass < 3; ++pass)
        in = FilterPass(FilterPass(in, radius, true, false), radius, false, false);
    return in;
}

// Straight-alpha "over": top drawn on bottom.
Color Over(Color top, Color bottom) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f)
        return Color::clear();
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

std::uint32_t Pack(Color c) {
    return (std::uint32_t{c.r8()} << 24) | (std::uint32_t{c.g8()} << 16) | (std::uint32_t{c.b8()} << 8) |
           std::uint32_t{c.a8()};
}

// The white coverage of text in the bold face, padded by pad on every side.
std::optional<Mask> RenderCoverage(const std::string& text, int pixelSize, int pad) {
    if (!engine::EnsureTextEngine())
        return std::nullopt;
    std::shared_ptr<engine::Font> font = engine::Font::DefaultBold();
    engine::FontFace* face = font ? font->Face(pixelSize) : nullptr;
    if (face == nullptr)
        return std::nullopt;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(face->handle(), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        engine::Debug::LogError("HudArt: text '" + text + "' could not be drawn (" + TTF_GetError() +
                                "); placeholder used");
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        engine::Debug::LogError(std::string("HudArt: text surface conversion failed (") + SDL_GetError() +
                                "); placeholder used");
        return std::nullopt;
    }
    Mask mask{rgba->w + 2 * pad, rgba->h + 2 * pad, {}};
    mask.values.assign(static_cast<std::size_t>(mask.width * mask.height), 0.0f);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            mask.at(x + pad, y + pad) = static_cast<float>(row[x * 4 + 3]) / 255.0f;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return mask;
}

std::shared_ptr<const Sprite> Placeholder(const std::string& name) {
    return Sprite::Create(engine::Texture2D::Placeholder(), {}, {0.5f, 0.5f}, 100.0f, {}, name);
}

const std::map<std::string, engine::Vector4>& Borders() {
    static const std::map<std::string, engine::Vector4> borders = [] {
        std::map<std::string, engine::Vector4> parsed;
        const std::optional<nlohmann::json> json = engine::Resources::LoadJson("Sprites/SpriteBorders");
        if (!json || !json->is_object())
            return parsed;
        for (const auto& [path, entry] : json->items()) {
            const auto border = entry.find("border");
            if (border == entry.end() || !border->is_array() || border->size() != 4) {
                engine::Debug::LogWarning("HudArt: sprite border of '" + path +
                                          "' is not four numbers; none used");
                continue;
            }
            parsed[path] = engine::Vector4((*border)[0].get<float>(), (*border)[1].get<float>(),
                                           (*border)[2].get<float>(), (*border)[3].get<float>());
        }
        return parsed;
    }();
    return borders;
}

// The coverage of some lettering, its rim and its halo: the same for every
// colour it is drawn in, so it is worked out once per text and size.
struct NeonShape {
    Mask core;
    Mask rim;
    Mask halo;
};

const NeonShape* ShapeOf(const std::string& text, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::optional<NeonShape>> shapes;
    const auto key = std::make_pair(text, pixelSize);
    if (auto found = shapes.find(key); found != shapes.end())
        return found->second ? &*found->second : nullptr;
    const int pad = std::max(4, pixelSize / 3);
    std::optional<Mask> core = RenderCoverage(text, pixelSize, pad);
    std::optional<NeonShape>& shape = shapes[key];
    if (core) {
        Mask rim = Dilate(*core, std::max(1, pixelSize / 16));
        Mask halo = Blur(rim, std::max(2, pad / 3));
        shape = NeonShape{std::move(*core), std::move(rim), std::move(halo)};
    }
    return shape ? &*shape : nullptr;
}

} // namespace

std::shared_ptr<const Sprite> HudArt::Load(const std::string& path) {
    std::shared_ptr<Sprite> loaded = engine::Resources::Load<Sprite>(path);
    if (!loaded)
        return Placeholder(path);
    const auto border = Borders().find(path);
    if (border == Borders().end())
        return loaded;
    auto sliced = std::make_shared<Sprite>(*loaded);
    sliced->border = border->second;
    return sliced;
}

std::shared_ptr<const Sprite> HudArt::NeonText(const std::string& text, Color color, int pixelSize,
                                               float pixelsPerUnit) {
    static std::map<std::string, std::shared_ptr<const Sprite>> cache;
    const std::string key = text + "|" + Color::ToHexRGBA(color) + "|" + std::to_string(pixelSize) + "|" +
                            std::to_string(pixelsPerUnit);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;

    const NeonShape* shape = ShapeOf(text, pixelSize);
    if (shape == nullptr)
        return cache[key] = Placeholder(text);

    const Color rimColor(color.r, color.g, color.b, 1.0f);
    const Color hot = Color::Lerp(rimColor, Color::white(), 0.72f);
    const int width = shape->core.width;
    const int height = shape->core.height;
    std::vector<std::uint32_t> pixels(shape->core.values.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const float haloAlpha = std::min(1.0f, shape->halo.values[i] * 1.7f) * 0.8f;
        Color c(rimColor.r, rimColor.g, rimColor.b, haloAlpha);
        c = Over(Color(rimColor.r, rimColor.g, rimColor.b, shape->rim.values[i]), c);
        c = Over(Color(hot.r, hot.g, hot.b, shape->core.values[i]), c);
        pixels[i] = Pack(c);
    }
    auto texture = engine::Texture2D::FromPixels(width, height, pixels.data(), "neon " + text);
    return cache[key] = Sprite::Create(texture, {}, {0.5f, 0.5f}, pixelsPerUnit, {}, text);
}
