/*
 * Ties an object's enable and disable steps to its pool: hiding it queues it as free, and enabling
 * it while it is marked free takes it out.
 */
#include "toolkit/pool/base_pooling.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

#include "toolkit/pool/pooling_manager.h"

namespace Varnel::ObjectPool {

void BasePooling::Init(const std::vector<std::any>& args) {
    (void)args;
}

void BasePooling::Disable() {
    if (engine::GameObject* object = gameObject())
        object->SetActive(false);
}

void BasePooling::Disable(float time) {
    // The coroutine holds a Ref instead of this, so an object destroyed during the wait is simply
    // left alone.
    engine::Ref<BasePooling> self(this);
    StartCoroutine([self, time]() -> engine::Routine {
        co_await engine::WaitForSeconds(time);
        if (BasePooling* live = self.Get())
            live->Disable();
    });
}

void BasePooling::OnActivated() {
    // GetObject clears the flag before it enables an item, so a normal hand-out does not search
    // the queue here.
    if (PoolingManager::IsInstanceValid() && IsInPool())
        PoolingManager::Instance()->OutThePooler(this);
}

void BasePooling::OnDeactivated() {
    if (PoolingManager::IsInstanceValid())
        PoolingManager::Instance()->PushToPooler(this);
}

void BasePooling::SetParrentTrans(engine::Transform* transform) {
    parrentTrans = transform;
}

void BasePooling::ResetToParrent() {
    if (engine::Transform* parent = parrentTrans.Get())
        transform()->SetParent(parent, false);
}

void BasePooling::OnEnable() {
    OnActivated();
}
void BasePooling::OnDisable() {
    OnDeactivated();
}

} // namespace Varnel::ObjectPool
