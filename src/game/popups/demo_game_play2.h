#pragma once

#include "engine/math/color.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/ui/base_ui.h"

namespace engine {
class Button;
class Image;
} // namespace engine

// The timing challenge a question trigger opens over the running play: a
// square shrinks while it turns red, yellow, then green, and the press is
// judged by its colour at that moment. The result scores on the heads-up
// display and colours the level's next tube segment; a press, or the square
// reaching its end, closes the popup and moves on to the segment after.
class DemoGamePlay2 : public Varnel::UIManager::BaseUI {
public:
    static constexpr float kStartSize = 1000.0f;
    static constexpr float kEndSize = 265.0f;
    static inline const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const engine::Color kYellow = engine::Color::FromBytes(255, 235, 4);
    static inline const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

    engine::Ref<engine::Button> btnAttack;
    engine::Ref<engine::Image> range;
    int rangePerfect = 0;
    float timeMin = 0.0f;
    float timeMax = 0.0f;
    // Seconds of game time the shrink lasts; set on every show.
    float timeRange = 1.3f;

    void CheckAttack();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Shrink();
    engine::Routine ChangeColor();
    // Gives the segment under indexLine its material and moves past it.
    static void MarkSegment(bool isSuccess);

    engine::Coroutine shrink;
    engine::Coroutine colour;
    bool isJudged = false;
};

// The same family's plain screen: no behaviour of its own.
class DemoGamePlay : public Varnel::UIManager::BaseUI {};
