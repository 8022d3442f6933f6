#pragma once

#include "engine/math/color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Behaviour;
struct Sprite;
} // namespace engine

// The play screen's pictures. Panels, bars, buttons and icons are the
// committed sprites, given the 9-slice borders listed in
// Sprites/SpriteBorders.json. The lettering (countdown numbers, combo words and
// digits, the tap-result labels) is drawn once per run from the bold game font
// as neon: a white-hot core, a coloured rim and a soft halo of that colour.
// Main thread only.
class HudArt {
public:
    // A sprite under the resource folder ("Sprites/UI/bar_fill"), with its
    // border when the border list names it. A missing file gives the
    // engine's placeholder (logged once by the loader).
    static std::shared_ptr<const engine::Sprite> Load(const std::string& path);

    // Glowing lettering of text at about pixelSize pixels high. The sprite's
    // pixels per unit is pixelsPerUnit (for world sprites); the halo adds a
    // margin of about a third of pixelSize on every side. Cached by every
    // argument. A font that cannot be opened logs and gives the placeholder.
    static std::shared_ptr<const engine::Sprite> NeonText(const std::string& text, engine::Color color,
                                                          int pixelSize, float pixelsPerUnit = 100.0f);

    // One piece of lettering, as NeonText takes it.
    struct Neon {
        std::string text;
        engine::Color color;
        int pixelSize = 0;
        float pixelsPerUnit = 100.0f;
    };
    static std::shared_ptr<const engine::Sprite> NeonText(const Neon& neon) {
        return NeonText(neon.text, neon.color, neon.pixelSize, neon.pixelsPerUnit);
    }
    // Starts drawing the pieces not made yet on worker threads, so that
    // NeonText of each later only waits for what is left of it. The pixels are
    // the same either way.
    static void Prepare(const std::vector<Neon>& pieces);
    // Prepare, a few texts a frame, in a routine of host: the shapes are drawn
    // on the main thread, so a frame that asks for all of them would stall.
    static void PrepareOverFrames(engine::Behaviour& host, std::vector<Neon> pieces);
};
