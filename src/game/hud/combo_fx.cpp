/*
 * Replays the combo counter from its start at each SetData call: full opacity, a scale pop, a
 * delayed fade, then the word, digits and sign for the new count. Running tweens on the counter
 * and the group are killed first, so a call may come while the last one still plays. Pictures are
 * looked up by key through TextComboManager; without it the pop, fade and digits still work.
 */
#include "game/hud/combo_fx.h"

#include "engine/math/mathf.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <string>

namespace Corvantis::Scripts::GamePlay::ComboFxScripts {

// Combo 2 gives 1.15 and combo 6 gives 1.45; from 7 on the cap of 1.5 holds.
float ComboFx::ScaleFor(int combo) {
    return engine::Mathf::Clamp(1.0f + 0.075f * static_cast<float>(combo), 1.0f, 1.5f);
}

// Combo 1 waits 1.5 seconds; 3 and above wait the full 2.
float ComboFx::FadeDelayFor(int combo) {
    return engine::Mathf::Clamp(1.25f + 0.25f * static_cast<float>(combo), 1.0f, 2.0f);
}

void ComboFx::SetData(int combo) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    engine::RectTransform* counter = _rectCountCombo.Get();
    if (group != nullptr)
        group->alpha = 1.0f;

    const float scale = ScaleFor(combo);
    if (counter != nullptr) {
        engine::Tweens::Kill(counter);
        counter->SetLocalScale(engine::Vector3::one() * (kPopFactor * scale));
        engine::TweenScale(counter, scale, kPopSec);
    }

    if (group != nullptr) {
        engine::Tweens::Kill(group);
        // The callbacks run on later frames, so they hold Refs and check them instead of keeping
        // raw pointers.
        engine::Ref<engine::RectTransform> counterRef(counter);
        engine::Ref<engine::CanvasGroup> groupRef(group);
        engine::TweenFloat(
            group, [groupRef] { return groupRef ? groupRef->alpha : 0.0f; },
            [groupRef](const float& alpha) {
                if (engine::CanvasGroup* live = groupRef.Get())
                    live->alpha = alpha;
            },
            0.0f, kFadeSec)
            .SetDelay(FadeDelayFor(combo))
            .SetEase(engine::Ease::Linear)
            .OnComplete([counterRef] {
                if (engine::RectTransform* live = counterRef.Get())
                    live->SetLocalScale(engine::Vector3::one());
            });
    }

    TextComboManager* manager = TextComboManager::Instance();
    ComboTextResources* resources = manager ? manager->Resources() : nullptr;
    // There are seven word pictures: combo 12 uses cbo7, and 0 uses cbo1.
    if (engine::Image* picture = _comboImg.Get(); picture != nullptr && resources != nullptr)
        picture->sprite = resources->GetSprite("cbo" + std::to_string(std::min(std::max(combo, 1), 7)));

    GenerateText* digits = _txtCombo.Get();
    if (digits == nullptr)
        return;
    // From combo 8 on the digits keep the colour they already have. This comes before the sign's
    // key is built below, which reads that colour.
    if (combo >= 1 && combo <= 7)
        digits->SetColor(Color::White);
    digits->SetText(std::to_string(combo));
    if (engine::Image* sign = _xImg.Get(); sign != nullptr && resources != nullptr) {
        // SpriteColor turns Rainbow into Blue, giving xBlue, because no xRainbow key is made.
        std::string key = "x";
        key += ToString(SpriteColor(digits->GetColor()));
        sign->sprite = resources->GetSprite(key);
    }
}

} // namespace Corvantis::Scripts::GamePlay::ComboFxScripts
