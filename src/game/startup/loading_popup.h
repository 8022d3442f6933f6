#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/ui/base_ui.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

// The start-up scene's loading bar. It fills in about two seconds whatever is
// really loading: the shown percent grows by 50 a second and the bar moves
// halfway to it every frame, so the bar eases in and settles at exactly full
// a few dozen frames after the text reads 100%.
namespace FakeLoading {

inline constexpr float kPercentPerSec = 50.0f;

// One frame of the bar: the percent capped at 100, shown rounded (halves to
// even) with "%" when there is a text, and the fill moved halfway towards it.
void Show(engine::Image* bar, engine::Text* text, float percent);

// Runs the bar on unscaled time until its fill is exactly 1, then raises done.
engine::Routine Run(engine::Ref<engine::Image> bar, engine::Ref<engine::Text> text, bool& done);

} // namespace FakeLoading

// The loading screen of the start-up scene: placed there, never pushed.
// Only the bar and its percent text are driven; the logo and the decorative
// transforms are the scene's own.
class LoadingPopup : public Varnel::UIManager::BaseUI {
public:
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::Transform> pos1;
    engine::Ref<engine::Transform> pos2;
    engine::Ref<engine::Transform> pos3;
    engine::Ref<engine::Transform> ball;
    engine::Ref<engine::GameObject> logoSke;
    float timeLoading = 10.0f;

    // Raised once per process when the bar is full; never lowered.
    static inline bool loadingEffectDone = false;

    void UpdatePercent(float percent);

protected:
    void Start() override;
};

// A second, simpler bar without a text, with a flag of its own.
class SplashMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Image> loadingFillImage;

    static inline bool loadingEffectDone = false;

protected:
    void Start() override;
};
