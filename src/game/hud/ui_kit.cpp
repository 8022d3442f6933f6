/*
 * Builds canvas objects in layers. The rect makers create an object with a RectTransform, the Add
 * functions put a component on that object and fill it in, and the button makers combine the two.
 * The makers return what they made, so a caller can go on adjusting it or hang children under it.
 */
#include "game/hud/ui_kit.h"

#include "engine/objects/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/hud/hud_art.h"

#include <algorithm>

namespace UiKit {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// The cast is unchecked, so object must have been created with a RectTransform, as
// Create<RectTransform> does here.
RectTransform* AsRect(engine::GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                        Vector2 size) {
    RectTransform* rect = AsRect(engine::GameObject::Create<RectTransform>(name, parent));
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

void Stretch(RectTransform* rect) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot(kCentre);
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

RectTransform* MakeFullRect(const std::string& name, engine::Transform* parent) {
    RectTransform* rect = AsRect(engine::GameObject::Create<RectTransform>(name, parent));
    Stretch(rect);
    return rect;
}

engine::Image* AddImage(RectTransform* rect, const std::string& spritePath, Color color, bool isTarget) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    if (!spritePath.empty()) {
        image->sprite = HudArt::Load(spritePath);
        // The sprite is tested first because its border can only be read when there is one.
        if (image->sprite && image->sprite->border != engine::Vector4())
            image->type = engine::Image::Type::Sliced;
    }
    image->color = color;
    image->raycastTarget = isTarget;
    return image;
}

engine::Text* AddText(RectTransform* rect, const std::string& value, int fontSize, Color color) {
    auto* text = rect->gameObject()->AddComponent<engine::Text>();
    text->text = value;
    text->fontSize = fontSize;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->color = color;
    // Lettering takes no pointer, so a label lying over a button leaves the press to the face
    // below.
    text->raycastTarget = false;
    return text;
}

engine::Button* MakeIconButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                               Vector2 position, Vector2 size, const std::string& face,
                               const std::string& icon, float iconShare) {
    RectTransform* rect = MakeRect(name, parent, anchor, position, size);
    AddImage(rect, face, Color::white(), true);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    // The icon's square is sized from the shorter side: a 200x150 button at a share of 0.56 gets
    // 150 * 0.56 = 84 units.
    const float side = std::min(size.x, size.y) * iconShare;
    engine::Image* picture =
        AddImage(MakeRect("Icon", rect, kCentre, {0, 0}, {side, side}), icon, Color::white());
    // Keeps an icon that is not square from being pulled to fit its square rect.
    picture->preserveAspect = true;
    return button;
}

engine::Button* MakeWideButton(const std::string& name, engine::Transform* parent, Vector2 position,
                               const std::string& face, const std::string& icon, const std::string& label) {
    RectTransform* rect = MakeRect(name, parent, kCentre, position, {560, 160});
    AddImage(rect, face, Color::white(), true);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    // Measured from the pill's left edge, the icon covers 52 to 148 and the label 150 to 510 of
    // 560, so the two only just clear each other.
    AddImage(MakeRect("Icon", rect, {0.0f, 0.5f}, {100, 4}, {96, 96}), icon, Color::white());
    AddText(MakeRect("Label", rect, kCentre, {50, 2}, {360, 120}), label, 60, Color::white());
    return button;
}

} // namespace UiKit
