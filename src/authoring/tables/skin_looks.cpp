/*
 * Holds the colours, names and patterns that give each skin, background, step type, step colour
 * and song category its look, along with the colour arithmetic behind them. Table rows are written
 * as hex text and turned into Rgb values when a table is first asked for; later calls return the
 * same read-only table. Song colours are not stored but computed from the song id through HSV. Rgb
 * can then be blended or written back out as hex text.
 */
#include "authoring/tables/skin_looks.h"

#include "engine/math/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace authoring {
namespace {

// Short name that keeps the table rows readable. A mistyped colour does not stop the build or the
// run; it quietly becomes a default Rgb, as RgbFromHex describes.
Rgb H(std::string_view hex) {
    return RgbFromHex(hex);
}

// Converts hue in degrees, with saturation and value in 0..1, to 8-bit channels. The hue must not
// be negative, because fmod keeps the sign and a negative hp would fall into the first branch. For
// hue 190, s 0.85, v 1: c is 0.85, hp about 3.17 and x about 0.708, so the fourth sector applies
// and the result is (38, 219, 255).
Rgb FromHsv(double hueDeg, double s, double v) {
    double c = v * s;
    double hp = std::fmod(hueDeg, 360.0) / 60.0;
    // x rises from 0 to c across even sectors and falls back across odd ones, which makes the
    // colour continuous where two sectors meet.
    double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c;
        g = x;
    } else if (hp < 2) {
        r = x;
        g = c;
    } else if (hp < 3) {
        g = c;
        b = x;
    } else if (hp < 4) {
        g = x;
        b = c;
    } else if (hp < 5) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    // m lifts all three channels equally, so the largest ends at v and the smallest at v - c.
    double m = v - c;
    auto to8 = [m](double u) { return static_cast<int>(std::lround((u + m) * 255)); };
    return {to8(r), to8(g), to8(b)};
}

} // namespace

// The buffer fits exactly: '#', six digits and the terminator. Masking with 255 holds each channel
// to two digits, but it wraps instead of clamping, so 256 prints as 00.
std::string Rgb::Hex() const {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r & 255, g & 255, b & 255);
    return text;
}

std::string Rgb::HexA(int alpha) const {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", r & 255, g & 255, b & 255, alpha & 255);
    return text;
}

// Blends each channel separately, giving this colour at t = 0 and o at t = 1. Halves round away
// from zero, so 0 to 255 at t = 0.5 gives 128. t is not clamped, and values outside 0..1 can push
// channels out of the 0..255 range.
Rgb Rgb::Mix(const Rgb& o, double t) const {
    auto lerp = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {lerp(r, o.r), lerp(g, o.g), lerp(b, o.b)};
}

// Reads "#RRGGBB" and ignores whatever follows, so text from HexA loses its alpha here. Short
// text, a missing '#' or digits the engine rejects all give a default Rgb, which a caller cannot
// tell apart from that colour written on purpose.
Rgb RgbFromHex(std::string_view hex) {
    if (hex.size() < 7 || hex[0] != '#') {
        return {};
    }
    const std::optional<engine::Color> colour = engine::Color::FromHex(hex.substr(0, 7));
    if (!colour) {
        return {};
    }
    return {colour->r8(), colour->g8(), colour->b8()};
}

// Ids run 1..34 without gaps, so a row sits at index id - 1; the default skin 11, Neon Cyan, is at
// index 10. The seasonal skins 31..34 each have a pattern no other row uses.
const std::vector<BallLook>& BallLooks() {
    using P = BallPattern;
    static const std::vector<BallLook> looks = {
        {1, "Ember", H("#FF5A1F"), H("#FFD23F"), P::Glow},
        {2, "Mint Pop", H("#2BFFB8"), H("#0B7A6B"), P::Stripes},
        {3, "Violet Halo", H("#9B5CFF"), H("#FF7AD9"), P::Rings},
        {4, "Lemon Dots", H("#FFE600"), H("#FF2BD6"), P::Dots},
        {5, "Split Rose", H("#FF3B7F"), H("#3DD6FF"), P::Split},
        {6, "North Star", H("#3D7BFF"), H("#FFFFFF"), P::Star},
        {7, "Lime Swirl", H("#7CFF4F"), H("#00A3FF"), P::Swirl},
        {8, "Cyber Grid", H("#00E5FF"), H("#B04BFF"), P::Grid},
        {9, "Saturn", H("#FFB347"), H("#8A5CFF"), P::Planet},
        {10, "Plasma", H("#FF2BD6"), H("#6A00FF"), P::Glow},
        {11, "Neon Cyan", H("#00E5FF"), H("#7DF9FF"), P::Glow},
        {12, "Tiger", H("#FF8A1F"), H("#1A0F2E"), P::Stripes},
        {13, "Aqua Rings", H("#00FFC3"), H("#0066FF"), P::Rings},
        {14, "Bubblegum", H("#FF7AD9"), H("#FFFFFF"), P::Dots},
        {15, "Yin Glow", H("#E8F4FF"), H("#FF2BD6"), P::Split},
        {16, "Gold Star", H("#FFC83D"), H("#FF5A1F"), P::Star},
        {17, "Galaxy", H("#6A00FF"), H("#00E5FF"), P::Swirl},
        {18, "Matrix", H("#39FF14"), H("#003B1F"), P::Grid},
        {19, "Neptune", H("#3DD6FF"), H("#E8F4FF"), P::Planet},
        {20, "Ruby", H("#FF2D55"), H("#FF9AB0"), P::Glow},
        {21, "Zebra Neon", H("#E8F4FF"), H("#9B5CFF"), P::Stripes},
        {22, "Target", H("#FF3B5C"), H("#FFE600"), P::Rings},
        {23, "Confetti", H("#7C4DFF"), H("#FFE600"), P::Dots},
        {24, "Dusk", H("#FF8A1F"), H("#6A00FF"), P::Split},
        {25, "Polaris", H("#00FFC3"), H("#FFFFFF"), P::Star},
        {26, "Vortex", H("#FF2BD6"), H("#FFE600"), P::Swirl},
        {27, "Hologram", H("#B04BFF"), H("#2BFFB8"), P::Grid},
        {28, "Jupiter", H("#FF5A1F"), H("#FFE0B0"), P::Planet},
        {29, "Sapphire", H("#2D5BFF"), H("#7DF9FF"), P::Glow},
        {30, "Aurora", H("#2BFFB8"), H("#FF2BD6"), P::Swirl},
        {31, "Snowflake", H("#BFEFFF"), H("#FFFFFF"), P::Snow},
        {32, "Candy Cane", H("#FF2D55"), H("#FFFFFF"), P::Candy},
        {33, "Gift Box", H("#2BD96B"), H("#FFD23F"), P::Gift},
        {34, "Ornament", H("#FFC83D"), H("#FF2D55"), P::Ornament},
    };
    return looks;
}

// Here the index equals the id, and rows 1..8 carry the same names in the same order as
// kStepNames.
const std::vector<StepLook>& StepLooks() {
    static const std::vector<StepLook> looks = {
        {0, "Default", H("#1B2A6B"), H("#00E5FF"), H("#F2F6FF"), 0.2, 0.6},
        {1, "Vip2", H("#3A0F4F"), H("#FF2BD6"), H("#FFE3F7"), 0.6, 0.8},
        {2, "Vip1", H("#24124F"), H("#9B5CFF"), H("#ECE2FF"), 0.6, 0.8},
        {3, "Jade", H("#0B3B2E"), H("#2BFFB8"), H("#DDFBEF"), 0.1, 0.9},
        {4, "Gold", H("#4A3200"), H("#FFC83D"), H("#FFF1C9"), 0.9, 0.7},
        {5, "Fabric", H("#3A1738"), H("#FF7AD9"), H("#F7E6F5"), 0.0, 0.2},
        {6, "Copper", H("#4A1F0A"), H("#FF8A1F"), H("#FCE3D2"), 0.9, 0.6},
        {7, "Steel", H("#1F2A36"), H("#9FC6FF"), H("#E9EEF4"), 1.0, 0.5},
        {8, "Glass", H("#0D2F45"), H("#7DF9FF"), H("#E6FCFF"), 0.0, 1.0},
    };
    return looks;
}

// Starts at id 1, so the index is id - 1, unlike SplineLooks.
const std::vector<TubeLook>& TubeLooks() {
    static const std::vector<TubeLook> looks = {
        {1, H("#16204F"), H("#00E5FF")}, {2, H("#2A0F45"), H("#FF2BD6")}, {3, H("#2E2A05"), H("#FFE600")},
        {4, H("#0A3324"), H("#2BFFB8")}, {5, H("#3A1405"), H("#FF8A1F")}, {6, H("#1E1045"), H("#9B5CFF")},
    };
    return looks;
}

const std::vector<TubeLook>& SplineLooks() {
    static const std::vector<TubeLook> looks = {
        {0, H("#141B3F"), H("#5F7CFF")}, {1, H("#16204F"), H("#00E5FF")}, {2, H("#2A0F45"), H("#FF2BD6")},
        {3, H("#2E2A05"), H("#FFE600")}, {4, H("#0A3324"), H("#2BFFB8")}, {5, H("#3A1405"), H("#FF8A1F")},
        {6, H("#1E1045"), H("#9B5CFF")},
    };
    return looks;
}

// The flag is true for the two rows with pale first and second colours, 4 and 5.
const std::vector<BackgroundLook>& BackgroundLooks() {
    static const std::vector<BackgroundLook> looks = {
        {0, "Midnight", false, H("#070B24"), H("#1A1050"), H("#00E5FF")},
        {1, "Purple Haze", false, H("#12052A"), H("#3B0F5C"), H("#FF2BD6")},
        {2, "Deep Reef", false, H("#021A22"), H("#0A3D4A"), H("#2BFFB8")},
        {3, "Synth Sunset", false, H("#0E0628"), H("#4A0F3F"), H("#FF8A1F")},
        {4, "Morning Sky", true, H("#CFE8FF"), H("#F6F1FF"), H("#3D7BFF")},
        {5, "Pastel Dream", true, H("#FFE3F3"), H("#E6F0FF"), H("#FF2BD6")},
    };
    return looks;
}

const std::vector<NamedLook>& StepTypeLooks() {
    static const std::vector<NamedLook> looks = {
        {0, "Classic", H("#00E5FF")},
        {1, "Round", H("#FF2BD6")},
        {2, "Diamond", H("#FFE600")},
        {3, "Hexagon", H("#2BFFB8")},
    };
    return looks;
}

const std::vector<NamedLook>& StepColorLooks() {
    static const std::vector<NamedLook> looks = {
        {0, "Cyan", H("#00E5FF")}, {1, "Magenta", H("#FF2BD6")}, {2, "Yellow", H("#FFE600")},
        {3, "Lime", H("#7CFF4F")}, {4, "Orange", H("#FF8A1F")},  {5, "Violet", H("#9B5CFF")},
    };
    return looks;
}

const std::vector<NamedLook>& CategoryLooks() {
    static const std::vector<NamedLook> looks = {
        {0, "Classical", H("#9B5CFF")}, {1, "Folk", H("#2BFFB8")},    {2, "Christmas", H("#FF2D55")},
        {3, "Hymns", H("#FFC83D")},     {4, "Lullaby", H("#7DF9FF")}, {5, "Dance", H("#FF2BD6")},
        {6, "Piano", H("#E8F4FF")},     {7, "Marches", H("#FF8A1F")},
    };
    return looks;
}

// Rows carry no id, so position is all that identifies a language; inserting one in the middle
// shifts those after it.
const std::vector<std::string>& LanguageNames() {
    static const std::vector<std::string> names = {
        "English", "Español",    "Français", "Deutsch", "Italiano",         "Português",
        "Русский", "Tiếng Việt", "Türkçe",   "Polski",  "Bahasa Indonesia", "Nederlands",
    };
    return names;
}

// Gives a song the same pair of colours every time, from its id alone. Song 0 has hue 190 and song
// 1 about 327.5; song 2 reaches about 465 and wraps to 105.
Rgb SongColour(int songId, int which) {
    // Golden-angle steps keep neighbouring songs far apart on the hue circle.
    double hue = std::fmod(190.0 + songId * 137.508, 360.0);
    if (which == 0) {
        return FromHsv(hue, 0.85, 1.0);
    }
    // Any which other than 0 gives the second colour, 150 degrees further round and slightly less
    // saturated. The sum can pass 360, hence the second wrap. Song 0 lands on hue 340, which is
    // (255, 51, 119).
    return FromHsv(std::fmod(hue + 150.0, 360.0), 0.8, 1.0);
}

} // namespace authoring
