#pragma once

#include "toolkit/pool/base_pooling.h"

namespace engine {
class SpriteRenderer;
}

// The spark that bursts from a ring when it is tapped: a glow that swells and
// fades over its life, then goes back to its pool. Pooled under
// "Pooling/BalloonExplosion".
class TapBurst : public Varnel::ObjectPool::BasePooling {
public:
    static constexpr const char* kTemplatePath = "Pooling/BalloonExplosion";
    static constexpr float kLifeSec = 0.5f;

    // Registers the template the pool builds its objects from. Idempotent.
    static void RegisterTemplate();

    void OnActivated() override;

protected:
    void Update() override;

private:
    float ageSec = 0.0f;
};
