#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/core/event_listener.h"
#include "toolkit/core/singleton_component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class CanvasGroup;
class RectTransform;
class Template;
class Text;
} // namespace engine

// One toast on screen. Its animator's "open" clip shows the message and, when
// it has run its course, calls Disable, which frees the item.
class ToastDisplayItemController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> toastText;

    void ShowToast(const std::string& value);
    void SetToastText(const std::string& value);
    void Disable();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Short messages asked for over the bus (ShowToast with one string). Toasts
// do not queue: each shows at once on a free item, so several can be up
// together; a new item is made only while every earlier one is showing.
class ToastMgr : public SingletonComponent<ToastMgr> {
public:
    engine::Ref<engine::RectTransform> posSpawnToast;
    std::shared_ptr<const engine::Template> toastDisplayItemTemplate;
    std::vector<engine::Ref<ToastDisplayItemController>> listToastDisplayItem;

    // A post without a string is ignored.
    void ShowToastEventRegisterListener(engine::Component* component,
                                        const std::optional<Varnel::EventParams>& obj);
    void Show(const std::string& mess);
    // The first free item, or a new one.
    ToastDisplayItemController* GetToastDisplayItem();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
