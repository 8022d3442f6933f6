#pragma once

#include <string>
#include <string_view>
#include <vector>

// The look of every skin: one description shared by the table builder (which
// writes the materials and light colours) and the art builder (which draws the
// shop icons), so a ball's icon always matches the ball in play.
namespace authoring {

struct Rgb {
    int r = 0, g = 0, b = 0;
    std::string Hex() const;                   // "#RRGGBB"
    std::string HexA(int alpha = 255) const;   // "#RRGGBBAA"
    Rgb Mix(const Rgb& other, double t) const; // t = 0 gives this colour
};

Rgb RgbFromHex(std::string_view hex); // "#RRGGBB"; black when malformed

enum class BallPattern {
    Glow,
    Stripes,
    Rings,
    Dots,
    Split,
    Star,
    Swirl,
    Grid,
    Planet,
    Snow,
    Candy,
    Gift,
    Ornament
};

struct BallLook {
    int id;
    std::string name;
    Rgb primary;
    Rgb secondary;
    BallPattern pattern;
};

struct StepLook {
    int id;
    std::string materialName; // file name of its materials ("Default", "Vip2", ...)
    Rgb dark;                 // base colour in the dark look
    Rgb glow;                 // emission in the dark look
    Rgb light;                // base colour in the light look
    double metallic;
    double smoothness;
};

struct TubeLook {
    int id;
    Rgb body;
    Rgb glow;
};

struct BackgroundLook {
    int id;
    std::string name;
    bool isLight;
    Rgb top;
    Rgb bottom;
    Rgb accent;
};

struct NamedLook {
    int id;
    std::string name;
    Rgb colour;
};

const std::vector<BallLook>& BallLooks();   // ids 1..34
const std::vector<StepLook>& StepLooks();   // ids 0..8
const std::vector<TubeLook>& TubeLooks();   // ids 1..6
const std::vector<TubeLook>& SplineLooks(); // positions 0..6
const std::vector<BackgroundLook>& BackgroundLooks();
const std::vector<NamedLook>& StepTypeLooks();   // ids 0..3
const std::vector<NamedLook>& StepColorLooks();  // ids 0..5
const std::vector<NamedLook>& CategoryLooks();   // music categories
const std::vector<std::string>& LanguageNames(); // row index = language id

// A song's own colour pair for its covers: spread around the hue circle.
Rgb SongColour(int songId, int which);

} // namespace authoring
