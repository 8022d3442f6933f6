#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/scenes/scene.h"

namespace engine {
class BoxCollider;
}

// A small object of the level that dips once when the ball passes through it.
class TapObjectController : public engine::Behaviour {
public:
    // The stored instance, or the first one in the loaded scenes when none is
    // stored yet (none: nullptr).
    static TapObjectController* Instance();

    bool isClickStep = false;
    bool isClickSpline = false;
    int objectType = 0;
    engine::Ref<engine::BoxCollider> _boxModel;
    float _shakeDuration = 0.05f;
    float _shakeAmount = -0.15f;
    engine::Vector3 _originalPosition;
    bool _isDrag = false;
    engine::Scene currentScene;

    // The step it belongs to: its parent's sibling index.
    int _stepID() const;
    void ClickStepTutorial() { (void)_stepID(); }
    // Dips by _shakeAmount on the vertical axis for _shakeDuration seconds,
    // then goes back to _originalPosition.
    void StartShake();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    inline static engine::Ref<TapObjectController> _instance;
};
