#pragma once

#include "engine/objects/ref.h"

#include "toolkit/pool/base_pooling.h"

#include <memory>
#include <vector>

namespace engine {
class SpriteRenderer;
struct Sprite;
} // namespace engine

// The Perfect, Great or Miss label that rises from a ring, taken from the
// "TextStatus" pool. Each time it is taken it pops, holds, fades and then
// goes back to its pool by itself.
class TextStatusController : public Varnel::ObjectPool::BasePooling {
public:
    // 0 Perfect, 1 Great, 2 Miss.
    std::vector<std::shared_ptr<const engine::Sprite>> listSprText;
    engine::Ref<engine::SpriteRenderer> spriteText;

    static constexpr float kPopScale = 1.2f;
    static constexpr float kPopSec = 0.15f;
    static constexpr float kSettleScale = 1.1f;
    static constexpr float kSettleSec = 0.03f;
    static constexpr float kFadeSec = 0.2f;

    void OnActivated() override;
    // Shows the label of that result; an index past the list logs and keeps
    // the label as it is.
    void SetUp(int id);
};
