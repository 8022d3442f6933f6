#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "game/hud/combo_text_resources.h"
#include "toolkit/pool/base_pooling.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Transform;
} // namespace engine

namespace Corvantis::Scripts::GamePlay::ComboFxScripts {

// One digit of the combo counter, taken from the "TextCombo" pool.
class TextCombo : public Varnel::ObjectPool::BasePooling {
public:
    engine::Ref<engine::Image> _img;

    // Shows the sprite named character + the colour's name (Rainbow drawn as Blue).
    void SetText(const std::string& character, Color color);
};

// A number drawn digit by digit from sprites: each digit is a pooled
// TextCombo placed under this object as its last child, so a layout group
// here lines them up after whatever children come first.
class GenerateText : public engine::Behaviour {
public:
    std::string _text;
    Color _color = Color::White;
    std::vector<engine::Ref<TextCombo>> _listText;
    // Where new digits are placed before the layout takes them.
    engine::Ref<engine::Transform> posSpawn;

    const std::string& Text() const { return _text; }
    // Returns the digits shown to their pool and lays out value's characters
    // in the current colour.
    void SetText(const std::string& value);
    Color GetColor() const { return _color; }
    // Used by the next SetText. The lettering of a new colour starts being
    // made on workers here, so its first digits do not stall a frame.
    void SetColor(Color value);
};

} // namespace Corvantis::Scripts::GamePlay::ComboFxScripts
