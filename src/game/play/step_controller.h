#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class SpriteRenderer;
} // namespace engine
class RingZoom;

// One step of the track: the pad that lights on its beat and carries its ring.
// Child i of the level's step parent is step i.
class StepController : public engine::Behaviour {
public:
    // The model in use (chosen by SetUp1); the one that is lit.
    engine::Ref<engine::MeshRenderer> meshModel;
    // The designer marked this step as a tap node (read for custom levels).
    bool circlePoint = false;
    // Glow sprites shown when the step is lit; either may be absent.
    engine::Ref<engine::SpriteRenderer> light1;
    engine::Ref<engine::SpriteRenderer> light2;
    // The step models, one per step skin id.
    std::vector<engine::Ref<engine::MeshRenderer>> listMeshModel;
    engine::Ref<RingZoom> ringroom;
    engine::Ref<engine::GameObject> objModel;

    void SetUp(const std::shared_ptr<engine::Material>& mat);
    // Shows the model of step skin meshIndex with material and hides the
    // others (moved behind it). An id without a model logs an error and
    // leaves the step as it was.
    void SetUp1(int meshIndex, const std::shared_ptr<engine::Material>& material);
};
