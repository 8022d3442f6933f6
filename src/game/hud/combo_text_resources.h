#pragma once

#include "game/hud/hud_art.h"
#include "toolkit/core/singleton_component.h"
#include "toolkit/helper/dict.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
struct Sprite;
}

namespace Corvantis::Scripts::GamePlay::ComboFxScripts {

// Colours of the combo digits. The member's name is part of the sprite keys;
// Rainbow has no sprites of its own and is drawn with Blue's.
enum class Color { White = 0, Blue = 1, Green = 2, Yellow = 3, Pink = 4, Red = 5, Rainbow = 6 };

std::string ToString(Color color);
// The colour whose sprites draw color.
Color SpriteColor(Color color);

// The combo counter's pictures by key: "cbo1" to "cbo7" (the combo word by
// level), "x" followed by a colour name, and a digit followed by a colour name.
class ComboTextResources {
public:
    Varnel::Helper::Dict<std::string, std::shared_ptr<const engine::Sprite>> _dict;

    // The entry, or none (logged) for a key that is missing.
    std::shared_ptr<const engine::Sprite> GetSprite(const std::string& key) const;
    void Add(const std::string& key, std::shared_ptr<const engine::Sprite> asset);
    void LoadText() {}

    // Every key above, drawn as neon lettering.
    static std::shared_ptr<ComboTextResources> CreateNeon();
    // The lettering of each key, in CreateNeon's order.
    static std::vector<std::pair<std::string, HudArt::Neon>> NeonPieces();
};

// The scene's combo pictures.
class TextComboManager : public SingletonComponent<TextComboManager> {
public:
    std::shared_ptr<ComboTextResources> _resources;

    ComboTextResources* Resources() const { return _resources.get(); }
};

} // namespace Corvantis::Scripts::GamePlay::ComboFxScripts
