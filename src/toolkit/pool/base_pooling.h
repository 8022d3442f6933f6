#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/pool/e_pool_key.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Varnel::ObjectPool {

// The base of every pooled object. Disabling the object returns it to its
// pool's free queue; enabling it by other code while it is free takes it out
// again, so it is never handed out twice. Release one simply by disabling
// it. Subclasses react to being shown through OnActivated and OnDeactivated,
// not OnEnable and OnDisable, which the pool needs. Main thread only.
class BasePooling : public engine::Behaviour {
public:
    ePoolKey poolName = ePoolKey::None;
    std::string poolNameString;
    std::int32_t index = 0; // the template variant it was made from
    engine::Ref<engine::Transform> parrentTrans;

    bool IsInPool() const { return _isInPool; }
    void SetIsInPool(bool value) { _isInPool = value; }

    // Called by the pool with the request's arguments each time it hands the
    // object out; the base does nothing.
    virtual void Init(const std::vector<std::any>& args);
    // Hides the object, which returns it to its pool.
    virtual void Disable();
    // Hides it after time seconds of game time (scaled).
    virtual void Disable(float time);
    // Each time the object is enabled / disabled.
    virtual void OnActivated();
    virtual void OnDeactivated();

    void SetParrentTrans(engine::Transform* transform);
    // Back under the recorded parent, keeping local (not world) values.
    void ResetToParrent();

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    bool _isInPool = false;
};

} // namespace Varnel::ObjectPool
