/*
 * Makes a level object dip briefly when a collider tagged Ball enters its trigger. Start caches
 * the box collider; OnTriggerEnter records the resting position, starts the dip as a coroutine,
 * then turns off the collider and the component. The coroutine puts the object back when its time
 * is up.
 */
#include "game/play/tap_object_controller.h"

#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"
#include "engine/routines/routine.h"
#include "engine/time/time.h"

TapObjectController* TapObjectController::Instance() {
    if (TapObjectController* live = _instance.Get()) {
        return live;
    }
    _instance = engine::FindObjectOfType<TapObjectController>();
    return _instance.Get();
}

int TapObjectController::_stepID() const {
    const engine::Transform* parent = transform()->parent();
    return parent != nullptr ? parent->GetSiblingIndex() : 0;
}

void TapObjectController::Start() {
    _boxModel = GetComponent<engine::BoxCollider>();
}

void TapObjectController::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Ball") || !_boxModel) {
        return;
    }
    // Taken before the dip starts, since the routine both offsets from this position and returns
    // to it.
    _originalPosition = transform()->position();
    StartShake();
    _boxModel->SetEnabled(false);
    // Off for good: it dips once per level load. The dip itself is a routine,
    // which outlives the switch.
    SetEnabled(false);
}

void TapObjectController::StartShake() {
    engine::Ref<TapObjectController> self(this);
    StartCoroutine([self]() -> engine::Routine {
        float elapsed = 0.0f;
        // With the default 0.05 s and frames of 0.02 s, the object is held down for three passes,
        // then restored once elapsed reaches 0.06.
        while (self && elapsed < self->_shakeDuration) {
            self->transform()->SetPosition(self->_originalPosition +
                                           engine::Vector3(0.0f, self->_shakeAmount, 0.0f));
            elapsed += engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
        if (self) {
            self->transform()->SetPosition(self->_originalPosition);
        }
    });
}
