#pragma once

#include "engine/objects/ref.h"

#include "game/hud/generate_text.h"
#include "toolkit/core/singleton_component.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
} // namespace engine

namespace Corvantis::Scripts::GamePlay::ComboFxScripts {

// The combo counter that pops up with every Perfect: the combo word, an "x"
// and the count. It grows with the combo, then fades out a while after the
// last Perfect; a new Perfect restarts it.
class ComboFx : public SingletonComponent<ComboFx> {
public:
    engine::Ref<engine::Image> _comboImg;
    engine::Ref<engine::Image> _xImg;
    engine::Ref<GenerateText> _txtCombo;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    // The part that is scaled.
    engine::Ref<engine::RectTransform> _rectCountCombo;

    // Shows the counter for this combo.
    void SetData(int combo);

    // The counter's resting scale for a combo, 1 to 1.5.
    static float ScaleFor(int combo);
    // Seconds the counter stays before it fades, 1 to 2.
    static float FadeDelayFor(int combo);
    static constexpr float kPopFactor = 1.3f;
    static constexpr float kPopSec = 0.15f;
    static constexpr float kFadeSec = 0.3f;
};

} // namespace Corvantis::Scripts::GamePlay::ComboFxScripts
