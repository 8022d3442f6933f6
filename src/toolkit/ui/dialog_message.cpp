/*
 * Fills and shows one shared panel and keeps the callbacks until a button is pressed. Each
 * OpenDialog replaces the texts, callbacks and visible buttons of the one before; a press hides
 * the panel and then runs the matching callback.
 */
#include "toolkit/ui/dialog_message.h"

#include "engine/objects/game_object.h"
#include "engine/ui/text.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool isShown) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(isShown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* live = text.Get())
        live->text = value;
}

// The callback runs after the panel is hidden and may open the dialog again.
void RunTaken(std::function<void()> action) {
    // The action is a copy, so a callback that opens the dialog again can replace okAction or
    // cancelAction without destroying the function being run.
    if (action)
        action();
}

} // namespace

void DialogMessage::OpenDialog(const std::string& title, const std::string& message,
                               std::function<void()> ok) {
    SetShown(dialogPanel, true);
    SetText(tileText, title);
    SetText(messageText, message);
    okAction = std::move(ok);
    cancelAction = {};
    SetShown(yesObj, false);
    SetShown(noObj, false);
    SetShown(okObj, true);
}

void DialogMessage::OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                               const std::string& yes, std::function<void()> ok,
                               std::function<void()> cancel) {
    SetShown(dialogPanel, true);
    SetText(tileText, title);
    SetText(messageText, message);
    SetText(noText, no);
    SetText(yesText, yes);
    okAction = std::move(ok);
    // Cancel may be empty; a press then only hides the panel.
    cancelAction = std::move(cancel);
    SetShown(yesObj, true);
    SetShown(noObj, true);
    SetShown(okObj, false);
}

void DialogMessage::OnPressOkButton() {
    SetShown(dialogPanel, false);
    RunTaken(okAction);
}

void DialogMessage::OnPressCancelButton() {
    SetShown(dialogPanel, false);
    RunTaken(cancelAction);
}

void DialogMessage::OnPressCloseButton() {
    // Closing counts as cancelling; in the one-button form no cancel callback is set, so nothing
    // runs.
    OnPressCancelButton();
}
