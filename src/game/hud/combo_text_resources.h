#pragma once

#include "game/hud/hud_art.h"
#include "toolkit/core/singleton_component.h"
#include "toolkit/helper/dict.h"

#include <map>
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
// Lettering is made when its key is first asked for: most colours are never
// shown in a play, and each piece held costs its pixels.
class ComboTextResources {
public:
    // Pictures added by hand; they take the place of lettering of the same key.
    Varnel::Helper::Dict<std::string, std::shared_ptr<const engine::Sprite>> _dict;

    // The entry, or none (logged) for a key that is missing. Lettering not
    // made yet is made here, on the main thread, unless Prepare ordered it.
    std::shared_ptr<const engine::Sprite> GetSprite(const std::string& key) const;
    void Add(const std::string& key, std::shared_ptr<const engine::Sprite> asset);
    void LoadText() {}

    // Every key above, drawn as neon lettering on first use.
    static std::shared_ptr<ComboTextResources> CreateNeon();
    // The lettering of each key, in CreateNeon's order.
    static std::vector<std::pair<std::string, HudArt::Neon>> NeonPieces();
    // The lettering a counter in color shows: its sign and digits.
    static std::vector<HudArt::Neon> ColorPieces(Color color);
    // What a play shows first: the combo words and the white sign and digits.
    static std::vector<HudArt::Neon> FirstPieces();

private:
    std::map<std::string, HudArt::Neon> lettering;
};

// The scene's combo pictures.
class TextComboManager : public SingletonComponent<TextComboManager> {
public:
    std::shared_ptr<ComboTextResources> _resources;

    ComboTextResources* Resources() const { return _resources.get(); }
};

} // namespace Corvantis::Scripts::GamePlay::ComboFxScripts
