/*
 * Loads sprites and makes neon lettering for the play screen, with a placeholder when either
 * fails, so a caller still has something to draw. The border list and the finished lettering are
 * kept in function-local statics. Prepare only orders lettering ahead and does not fill that
 * cache: a piece becomes a cached sprite when NeonText is called for it. PrepareOverFrames feeds
 * Prepare one text and size at a time.
 */
#include "game/hud/hud_art.h"

#include "engine/core/log.h"
#include "engine/objects/behaviour.h"
#include "engine/render/neon_text.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <tuple>

namespace {

using engine::Color;
using engine::Sprite;

// The main thread's time a frame given to working out prepared lettering shapes.
constexpr std::chrono::microseconds kPrepareShareOfFrame{2500};

std::shared_ptr<const Sprite> Placeholder(const std::string& name) {
    return Sprite::Create(engine::Texture2D::Placeholder(), {}, {0.5f, 0.5f}, 100.0f, {}, name);
}

// Parsed on the first call and kept for the run. A missing file, or one that is not a JSON object,
// leaves the map empty, and the read is not tried again.
const std::map<std::string, engine::Vector4>& Borders() {
    static const std::map<std::string, engine::Vector4> borders = [] {
        std::map<std::string, engine::Vector4> parsed;
        const std::optional<nlohmann::json> json = engine::Resources::LoadJson("Sprites/SpriteBorders");
        if (!json || !json->is_object())
            return parsed;
        for (const auto& [path, entry] : json->items()) {
            const auto border = entry.find("border");
            // An entry that is not an object has no "border" to find, so it ends up here too. A
            // bad entry loses only its own border.
            if (border == entry.end() || !border->is_array() || border->size() != 4 ||
                !std::all_of(border->begin(), border->end(), [](const auto& v) { return v.is_number(); })) {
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

std::map<std::string, std::shared_ptr<const Sprite>>& NeonCache() {
    static std::map<std::string, std::shared_ptr<const Sprite>> cache;
    return cache;
}

// Every argument that changes the sprite has to be in the key. The scale counts although the
// pixels do not depend on it, because the sprite stores it: the same text at 100 and at 260 makes
// two entries.
std::string NeonKey(const std::string& text, Color color, int pixelSize, float pixelsPerUnit) {
    return text + "|" + Color::ToHexRGBA(color) + "|" + std::to_string(pixelSize) + "|" +
           std::to_string(pixelsPerUnit);
}

} // namespace

std::shared_ptr<const Sprite> HudArt::Load(const std::string& path) {
    std::shared_ptr<Sprite> loaded = engine::Resources::Load<Sprite>(path);
    if (!loaded)
        return Placeholder(path);
    const auto border = Borders().find(path);
    if (border == Borders().end())
        return loaded;
    // The border goes on a copy, so the sprite that the loader gave, which others may hold, stays
    // as it was.
    auto sliced = std::make_shared<Sprite>(*loaded);
    sliced->border = border->second;
    return sliced;
}

std::shared_ptr<const Sprite> HudArt::NeonText(const std::string& text, Color color, int pixelSize,
                                               float pixelsPerUnit) {
    auto& cache = NeonCache();
    const std::string key = NeonKey(text, color, pixelSize, pixelsPerUnit);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;

    std::shared_ptr<const engine::Texture2D> texture = engine::RenderNeonText(text, color, pixelSize);
    // The placeholder is cached as well, so a failed drawing is not tried again for the same
    // arguments.
    if (texture == nullptr)
        return cache[key] = Placeholder(text);
    return cache[key] = Sprite::Create(texture, {}, {0.5f, 0.5f}, pixelsPerUnit, {}, text);
}

void HudArt::PrepareOverFrames(engine::Behaviour& host, std::vector<Neon> pieces) {
    // The grouping below only compares neighbours, so equal texts and sizes must stand side by
    // side.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Neon& a, const Neon& b) {
        return std::tie(a.text, a.pixelSize) < std::tie(b.text, b.pixelSize);
    });
    host.StartCoroutine([pieces = std::move(pieces)]() -> engine::Routine {
        auto frameStart = std::chrono::steady_clock::now();
        for (auto first = pieces.begin(); first != pieces.end();) {
            // All colours of one text and size go together: their shape is worked out once.
            const auto last = std::find_if(first, pieces.end(), [&](const Neon& piece) {
                return piece.text != first->text || piece.pixelSize != first->pixelSize;
            });
            // A group goes out before the clock is read, so the routine moves on in each frame
            // even if one shape overruns the share.
            Prepare(std::vector<Neon>(first, last));
            first = last;
            // A shape takes well under a millisecond, and a load gives only a few frames
            // before the pieces are wanted: as many a frame as fit in a small share of it.
            if (std::chrono::steady_clock::now() - frameStart >= kPrepareShareOfFrame) {
                co_await engine::NextFrame{};
                // Without this restart the wait itself would count as work, and later frames would
                // stop after a single group.
                frameStart = std::chrono::steady_clock::now();
            }
        }
    });
}

void HudArt::Prepare(const std::vector<Neon>& pieces) {
    // One order per text and size: its shape is worked out once for all its colours.
    std::map<std::pair<std::string, int>, std::vector<Color>> orders;
    for (const Neon& piece : pieces)
        if (!NeonCache().contains(NeonKey(piece.text, piece.color, piece.pixelSize, piece.pixelsPerUnit)))
            orders[{piece.text, piece.pixelSize}].push_back(piece.color);
    for (const auto& [shape, colors] : orders)
        engine::PrepareNeonText(shape.first, shape.second, colors);
}
