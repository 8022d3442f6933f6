/*
 * Maps string keys to the combo counter's pictures and describes the neon lettering behind them.
 * NeonPieces builds the full key list from ComboWord, Sign and Digit, CreateNeon stores those
 * descriptions, and GetSprite turns one into a sprite when it is asked for. ColorPieces and
 * FirstPieces return descriptions from the same helpers without keys, so they match what GetSprite
 * passes to HudArt. Colour names from ToString are part of the keys, so changing one there changes
 * the keys that callers must ask for.
 */
#include "game/hud/combo_text_resources.h"

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"

#include <array>
#include <utility>

namespace Corvantis::Scripts::GamePlay::ComboFxScripts {

namespace {

// Rainbow is left out because it borrows Blue's pictures; a colour added here gets its sign and
// ten digits in NeonPieces.
constexpr std::array<Color, 6> kSpriteColors = {Color::White,  Color::Blue, Color::Green,
                                                Color::Yellow, Color::Pink, Color::Red};

engine::Color Paint(Color color) {
    // Going through SpriteColor first gives Rainbow the blue paint, so it never reaches the
    // default branch.
    switch (SpriteColor(color)) {
    case Color::White:
        return engine::Color::FromBytes(150, 235, 255);
    case Color::Blue:
        return engine::Color::FromBytes(40, 140, 255);
    case Color::Green:
        return engine::Color::FromBytes(40, 255, 120);
    case Color::Yellow:
        return engine::Color::FromBytes(255, 230, 40);
    case Color::Pink:
        return engine::Color::FromBytes(255, 37, 242);
    case Color::Red:
    default:
        return engine::Color::FromBytes(255, 50, 60);
    }
}

// The combo word warms up level by level, from cool cyan to gold.
engine::Color ComboWordPaint(int level) {
    static const std::array<engine::Color, 7> paints = {
        engine::Color::FromBytes(0, 230, 255),  engine::Color::FromBytes(40, 255, 150),
        engine::Color::FromBytes(190, 255, 40), engine::Color::FromBytes(255, 220, 30),
        engine::Color::FromBytes(255, 140, 20), engine::Color::FromBytes(255, 40, 170),
        engine::Color::FromBytes(255, 210, 90)};
    // The index is not checked: level must be 1 to 7, which is what the loops below pass.
    return paints[static_cast<std::size_t>(level - 1)];
}

constexpr int kComboWordPixels = 84;
constexpr int kDigitPixels = 100;
constexpr int kSignPixels = 72;

// Grows four pixels a level: 84 at level 1, 108 at level 7.
HudArt::Neon ComboWord(int level) {
    return {"COMBO", ComboWordPaint(level), kComboWordPixels + 4 * (level - 1)};
}

HudArt::Neon Sign(Color color) {
    return {"x", Paint(color), kSignPixels};
}

HudArt::Neon Digit(char digit, Color color) {
    return {std::string(1, digit), Paint(color), kDigitPixels};
}

} // namespace

std::string ToString(Color color) {
    switch (color) {
    case Color::White:
        return "White";
    case Color::Blue:
        return "Blue";
    case Color::Green:
        return "Green";
    case Color::Yellow:
        return "Yellow";
    case Color::Pink:
        return "Pink";
    case Color::Red:
        return "Red";
    case Color::Rainbow:
        return "Rainbow";
    }
    // Reached only by a value outside the enum, which is written as its number.
    return std::to_string(static_cast<int>(color));
}

Color SpriteColor(Color color) {
    return color == Color::Rainbow ? Color::Blue : color;
}

std::shared_ptr<const engine::Sprite> ComboTextResources::GetSprite(const std::string& key) const {
    // Hand-added pictures are looked up first, which is how they replace lettering with the same
    // key.
    if (_dict.ContainsKey(key))
        return _dict.GetElementAtKey(key);
    // HudArt keeps what it made, so each piece is drawn once.
    if (auto piece = lettering.find(key); piece != lettering.end())
        return HudArt::NeonText(piece->second);
    engine::Debug::LogError("ComboTextResources: no sprite for key '" + key + "'; nothing drawn");
    return nullptr;
}

void ComboTextResources::Add(const std::string& key, std::shared_ptr<const engine::Sprite> asset) {
    _dict.SetElementAtKey(key, std::move(asset));
}

// Gives 73 entries: 7 words, then a sign and 10 digits for each of 6 colours.
std::vector<std::pair<std::string, HudArt::Neon>> ComboTextResources::NeonPieces() {
    std::vector<std::pair<std::string, HudArt::Neon>> pieces;
    for (int level = 1; level <= 7; ++level)
        pieces.push_back({"cbo" + std::to_string(level), ComboWord(level)});
    for (Color color : kSpriteColors) {
        const std::string name = ToString(color);
        pieces.push_back({"x" + name, Sign(color)});
        for (char digit = '0'; digit <= '9'; ++digit)
            pieces.push_back({std::string(1, digit) + name, Digit(digit, color)});
    }
    return pieces;
}

// Rainbow is accepted too and yields Blue's lettering, since Paint maps it.
std::vector<HudArt::Neon> ComboTextResources::ColorPieces(Color color) {
    std::vector<HudArt::Neon> pieces{Sign(color)};
    for (char digit = '0'; digit <= '9'; ++digit)
        pieces.push_back(Digit(digit, color));
    return pieces;
}

// 18 pieces: the white sign and its 10 digits come first, then the 7 words.
std::vector<HudArt::Neon> ComboTextResources::FirstPieces() {
    std::vector<HudArt::Neon> pieces = ColorPieces(Color::White);
    for (int level = 1; level <= 7; ++level)
        pieces.push_back(ComboWord(level));
    return pieces;
}

// Stores descriptions only; no picture is drawn here. The pieces are moved out of NeonPieces'
// temporary list, which lives until the loop ends.
std::shared_ptr<ComboTextResources> ComboTextResources::CreateNeon() {
    auto resources = std::make_shared<ComboTextResources>();
    for (auto& [key, piece] : NeonPieces())
        resources->lettering.emplace(key, std::move(piece));
    return resources;
}

} // namespace Corvantis::Scripts::GamePlay::ComboFxScripts
