/*
 * Plays a pooled label's short life from each activation. OnActivated clears what an earlier use
 * left behind, then queues one sequence of grow, settle and fade that ends by calling Disable.
 * SetUp only swaps the picture and neither starts nor restarts that sequence.
 */
#include "game/hud/text_status_controller.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

#include <string>

void TextStatusController::OnActivated() {
    BasePooling::OnActivated();
    engine::SpriteRenderer* label = spriteText.Get();
    engine::Transform* self = transform();
    // Old tweens are stopped before the values are reset, or they could write over them. The fade
    // ends at alpha 0, so a reused label needs its white colour back to be seen.
    engine::Tweens::Kill(self);
    if (label != nullptr) {
        engine::Tweens::Kill(label);
        label->color = engine::Color::white();
    }
    self->SetLocalScale(engine::Vector3::one());

    engine::Ref<TextStatusController> selfRef(this);
    engine::Ref<engine::SpriteRenderer> labelRef(label);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.SetTarget(self);
    sequence.Append(engine::TweenScale(self, kPopScale, kPopSec).SetEase(engine::Ease::Linear));
    sequence.Append(engine::TweenScale(self, kSettleScale, kSettleSec).SetEase(engine::Ease::Linear));
    if (label != nullptr) {
        sequence.Append(engine::TweenAlpha(
                            label, [labelRef] { return labelRef ? labelRef->color : engine::Color::clear(); },
                            [labelRef](const engine::Color& c) {
                                if (engine::SpriteRenderer* live = labelRef.Get())
                                    live->color = c;
                            },
                            0.0f, kFadeSec)
                            .SetEase(engine::Ease::Linear));
    } else {
        // Without a renderer a plain wait fills the fade's place, so the total stays 0.15 + 0.03 +
        // 0.2 = 0.38 s.
        sequence.AppendInterval(kFadeSec);
    }
    sequence.AppendCallback([selfRef] {
        if (TextStatusController* live = selfRef.Get())
            live->Disable();
    });
}

void TextStatusController::SetUp(int id) {
    engine::SpriteRenderer* label = spriteText.Get();
    // The comparison is signed, so -1 stops here and cannot wrap to a huge index in the cast
    // below.
    if (id < 0 || id >= static_cast<int>(listSprText.size())) {
        engine::Debug::LogError("TextStatusController: no label sprite " + std::to_string(id) + " (of " +
                                std::to_string(listSprText.size()) + "); label unchanged");
        return;
    }
    if (label != nullptr)
        label->sprite = listSprText[static_cast<std::size_t>(id)];
}
