#pragma once

#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// A modal dialog with one button (ok) or two (yes and no).
class DialogMessage : public SingletonComponent<DialogMessage> {
public:
    engine::Ref<engine::Text> tileText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::GameObject> dialogPanel;
    engine::Ref<engine::GameObject> okObj;
    engine::Ref<engine::GameObject> yesObj;
    engine::Ref<engine::GameObject> noObj;
    std::function<void()> okAction;
    std::function<void()> cancelAction;

    // One button; an earlier cancel callback is cleared so a later close
    // cannot run it.
    void OpenDialog(const std::string& title, const std::string& message, std::function<void()> okAction);
    void OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                    const std::string& yes, std::function<void()> okAction,
                    std::function<void()> cancelAction = {});
    void OnPressOkButton();
    void OnPressCancelButton();
    void OnPressCloseButton();
};
