#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include <vector>

namespace engine {
class Renderer;
class Transform;
} // namespace engine

// The decorative ball behind the home menu: it spins and hops from tube to
// tube, and after the twelfth tube starts again from where it began.
class LoopBounce : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Renderer>> listTubeInHome;
    engine::Ref<engine::Transform> ballInHome;
    std::vector<float> listHeightStep;
    int index = 0;
    int indexHeight = 0;
    engine::Vector3 oldPos;
    float stepTimeBounce = 0.0f;

    static constexpr int kTubesUsed = 12;
    static constexpr float kLandingRise = 0.7f;
    static constexpr float kGravityScale = 4.0f;
    // -120 degrees every 0.4 s.
    static constexpr float kSpinDegPerSec = -300.0f;

    // Hops completed since the start.
    int hops() const { return hopCount; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Hops();
    int TubeCount() const;

    int hopCount = 0;
};
