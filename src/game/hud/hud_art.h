#pragma once

#include "engine/math/color.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

// A single-channel image of coverage values 0..1, row by row from the top.
struct CoverageMask {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// The filters that grow lettering into its rim and halo. Pixels outside the
// mask read as 0 and a radius below 0 counts as 0. The work per pixel does not
// grow with the radius. Main thread only: the working buffers are kept from
// one call to the next.
class NeonFilter {
public:
    // Each pixel takes the largest value within radius along x and along y
    // (a square of side 2 * radius + 1). Radius 0 copies the mask.
    static CoverageMask Dilate(const CoverageMask& mask, int radius);
    // Three rounds of a box average of width 2 * radius + 1, along x then
    // along y: close to a gaussian of about that radius.
    static CoverageMask Blur(const CoverageMask& mask, int radius);
};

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
};
