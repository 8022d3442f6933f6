#pragma once

#include "engine/math/color.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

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
// grow with the radius. Any thread: each keeps its own working buffers from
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

// Glowing lettering of text in the default bold font at about pixelSize
// pixels high: a white-hot core, a rim in color and a soft halo of that
// colour, with a margin of about a third of pixelSize on every side for the
// halo. The shapes of the texts drawn last are kept (up to a small budget), so
// drawing one of them in another colour only runs the colouring again. None,
// logged, when the font cannot be opened or the text cannot be drawn. Main
// thread only.
std::shared_ptr<const Texture2D> RenderNeonText(const std::string& text, Color color, int pixelSize);

// Starts drawing the lettering of text at pixelSize in each of colors on
// worker threads: only the text's coverage is drawn here, the rim, halo and
// colours there. A later RenderNeonText of one of them
// waits for what is left of that piece (often nothing) and returns the same
// pixels it would have drawn in place; each prepared piece is taken once.
// Pieces already ordered are not ordered again. Main thread only.
void PrepareNeonText(const std::string& text, int pixelSize, const std::vector<Color>& colors);

} // namespace engine
