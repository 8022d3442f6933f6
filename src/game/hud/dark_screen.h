#pragma once

#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Corvantis::Scripts::UI {

// The first-run tutorial's overlay: a pointing hand over the play area and a
// line of text telling the player when to tap.
class DarkScreen : public SingletonComponent<DarkScreen> {
public:
    // The dimming layer; shown from the start when _isDark.
    engine::Ref<engine::Image> _dark;
    engine::Ref<engine::Text> _txtTutorial;
    engine::Ref<engine::GameObject> _hand;
    bool _isDark = false;

    bool IsDark() const { return _isDark; }
    engine::Text* TxtTutorial() const { return _txtTutorial.Get(); }

    // Shows the hand; value is kept for callers and not used.
    void Dark(float value);
    // Hides the hand; _timeFade is kept for callers and not used.
    void UnDark(float _timeFade);
    void ShowText();
    void DisableText();

protected:
    void Start() override;
};

} // namespace Corvantis::Scripts::UI
