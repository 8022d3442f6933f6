/*
 * Turns toast events into short messages on reusable items. ToastMgr listens while enabled, takes
 * the message from the event and gives it to an inactive item, instantiating one from the template
 * if there is none. The item starts its clip, and the clip's "Disable" event deactivates the
 * object. That inactive state is the only mark of a free item, so nothing else has to be handed
 * back.
 */
#include "toolkit/ui/toast_mgr.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "toolkit/core/event_dispatcher.h"

#include <any>

void ToastDisplayItemController::Awake() {
    engine::AnimationEvents::Register(this, "Disable", [this] { Disable(); });
}

void ToastDisplayItemController::OnDestroy() {
    engine::AnimationEvents::Unregister(this);
}

void ToastDisplayItemController::ShowToast(const std::string& value) {
    SetToastText(value);
    if (engine::Animator* live = animator.Get()) {
        // Shown again while its clip is still running: start the clip over.
        live->Rebind();
        live->SetTrigger("open");
    }
}

void ToastDisplayItemController::SetToastText(const std::string& value) {
    if (engine::Text* text = toastText.Get())
        text->text = value;
}

void ToastDisplayItemController::Disable() {
    gameObject()->SetActive(false);
}

void ToastMgr::OnEnable() {
    Varnel::EventDispatcher::RegisterListener(
        Varnel::EventID::ShowToast, Varnel::EventListener(this, &ToastMgr::ShowToastEventRegisterListener));
}

void ToastMgr::OnDisable() {
    Varnel::EventDispatcher::RemoveListener(
        Varnel::EventID::ShowToast, Varnel::EventListener(this, &ToastMgr::ShowToastEventRegisterListener));
}

void ToastMgr::ShowToastEventRegisterListener(engine::Component*,
                                              const std::optional<Varnel::EventParams>& obj) {
    if (!obj || obj->empty())
        return;
    // Only the first value counts. A std::any made from a string literal holds a const char*, not
    // a std::string, so both kinds are tried; the pointer form of any_cast gives nullptr on a
    // mismatch instead of throwing. A null literal is dropped, as a std::string cannot be built
    // from it.
    const std::any& value = obj->front();
    if (const auto* text = std::any_cast<std::string>(&value))
        Show(*text);
    else if (const auto* literal = std::any_cast<const char*>(&value);
             literal != nullptr && *literal != nullptr)
        Show(*literal);
}

void ToastMgr::Show(const std::string& mess) {
    ToastDisplayItemController* item = GetToastDisplayItem();
    if (item == nullptr)
        return;
    // Activation comes before the clip is triggered, and it also marks the item as taken for the
    // next search.
    item->gameObject()->SetActive(true);
    item->ShowToast(mess);
}

ToastDisplayItemController* ToastMgr::GetToastDisplayItem() {
    // Refs to destroyed items are passed over, and an item under an inactive parent counts as free
    // too.
    for (const engine::Ref<ToastDisplayItemController>& item : listToastDisplayItem)
        if (ToastDisplayItemController* live = item.Get();
            live != nullptr && !live->gameObject()->activeInHierarchy())
            return live;
    if (!toastDisplayItemTemplate) {
        engine::Debug::LogError("ToastMgr: no toast template; toast not shown");
        return nullptr;
    }
    engine::GameObject* object = engine::Object::Instantiate(*toastDisplayItemTemplate, posSpawnToast.Get());
    auto* item = object != nullptr ? object->GetComponent<ToastDisplayItemController>() : nullptr;
    if (item == nullptr) {
        engine::Debug::LogError(
            "ToastMgr: the toast template has no ToastDisplayItemController; toast not shown");
        return nullptr;
    }
    // Kept for reuse, so the list grows only when a toast finds no free item: a third toast while
    // two are showing adds a third entry.
    listToastDisplayItem.emplace_back(item);
    return item;
}
