#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

// The pieces the game's screens are built from in code: rects placed by one
// anchor, stretched rects, pictures and bold neon lettering, in the canvas's
// reference units (1080x1920). Every screen template uses these, so the
// screens share one look.
namespace UiKit {

inline const engine::Color kNeonCyan = engine::Color::FromBytes(0, 230, 255);
inline const engine::Color kNeonPink = engine::Color::FromBytes(255, 37, 242);
inline const engine::Color kNeonYellow = engine::Color::FromBytes(255, 214, 40);
inline const engine::Color kPerfectGreen = engine::Color::FromBytes(40, 255, 110);
inline const engine::Color kMissRed = engine::Color::FromBytes(255, 45, 60);
inline const engine::Color kSoftWhite = engine::Color::FromBytes(200, 200, 230, 230);

inline const engine::Vector2 kCentre{0.5f, 0.5f};
inline const engine::Vector2 kTop{0.5f, 1.0f};
inline const engine::Vector2 kBottom{0.5f, 0.0f};
inline const engine::Vector2 kTopLeft{0.0f, 1.0f};
inline const engine::Vector2 kTopRight{1.0f, 1.0f};
inline const engine::Vector2 kLeft{0.0f, 0.5f};
inline const engine::Vector2 kRight{1.0f, 0.5f};

engine::RectTransform* AsRect(engine::GameObject* object);
// A child rect with both anchors at anchor, its pivot at its centre.
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);
// Fills the parent.
void Stretch(engine::RectTransform* rect);
engine::RectTransform* MakeFullRect(const std::string& name, engine::Transform* parent);
// A picture (9-sliced when the sprite has a border); decoration takes no
// pointer unless isTarget. An empty path draws the plain colour.
engine::Image* AddImage(engine::RectTransform* rect, const std::string& spritePath, engine::Color color,
                        bool isTarget = false);
// Bold, centred, one line.
engine::Text* AddText(engine::RectTransform* rect, const std::string& value, int fontSize,
                      engine::Color color);
// A pressable picture with an icon centred on it.
engine::Button* MakeIconButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, const std::string& face,
                               const std::string& icon, float iconShare = 0.56f);

// A pill button with an icon on its left and a label.
engine::Button* MakeWideButton(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                               const std::string& face, const std::string& icon, const std::string& label);

// Runs owner's click on every click of button while owner lives.
template <class T> void OnClick(const engine::Ref<engine::Button>& button, T* owner, void (T::*click)()) {
    if (engine::Button* target = button.Get()) {
        target->onClick.AddListener([self = engine::Ref<T>(owner), click] {
            if (T* live = self.Get())
                (live->*click)();
        });
    }
}

} // namespace UiKit
