/*
 * Plays a popup's open and close animations and reports their progress to callbacks. OpenAnimator
 * and CloseAnimator both restart the animator with two opposite booleans; the clips then call back
 * through named animation events, which switch the click blocker and run the stored callbacks. The
 * end of the close clip clears both booleans, and OnDisable reads the same pair to decide whether
 * a close has to be started.
 */
#include "toolkit/ui/popup_animator_controller.h"

#include "engine/animation/animator.h"
#include "engine/objects/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

namespace {

void Run(const std::function<void()>& callback) {
    if (callback)
        callback();
}

} // namespace

void PopupAnimatorController::Awake() {
    if (!animator)
        animator = GetComponent<engine::Animator>();
    // The handlers capture a raw this, so OnDestroy has to unregister them. The names must match
    // the events set in the clips.
    engine::AnimationEvents::Register(this, "StartEventAnimOpenPopup", [this] { StartEventAnimOpenPopup(); });
    engine::AnimationEvents::Register(this, "EndEventAnimOpenPopup", [this] { EndEventAnimOpenPopup(); });
    engine::AnimationEvents::Register(this, "StartEventAnimClosePopup",
                                      [this] { StartEventAnimClosePopup(); });
    engine::AnimationEvents::Register(this, "EndEventAnimClosePopup", [this] { EndEventAnimClosePopup(); });
}

void PopupAnimatorController::OnDestroy() {
    engine::AnimationEvents::Unregister(this);
}

void PopupAnimatorController::OnEnable() {
    OpenAnimator();
}

void PopupAnimatorController::OnDisable() {
    engine::Animator* live = animator.Get();
    // Starts a close only for a popup that is open and not closing. While a close runs the close
    // boolean is true, and afterwards both are false, so a popup disabled by its own end-of-close
    // callback does not start closing again.
    if (live != nullptr && !live->GetBool(closeBool) && live->GetBool(openBool))
        CloseAnimator();
}

void PopupAnimatorController::Restart(bool isOpen) {
    engine::Animator* live = animator.Get();
    if (live == nullptr)
        return;
    live->Rebind();
    live->Update(0.0f);
    live->SetBool(openBool, isOpen);
    live->SetBool(closeBool, !isOpen);
}

void PopupAnimatorController::OpenAnimator() {
    Restart(true);
}

void PopupAnimatorController::CloseAnimator() {
    Restart(false);
}

void PopupAnimatorController::SetEventStartAnimOpenPopup(std::function<void()> _callback) {
    eventStartAnimOpenPopup = std::move(_callback);
}
void PopupAnimatorController::SetEventEndAnimOpenPopup(std::function<void()> _callback) {
    eventEndAnimOpenPopup = std::move(_callback);
}
void PopupAnimatorController::SetEventStartAnimClosePopup(std::function<void()> _callback) {
    eventStartAnimClosePopup = std::move(_callback);
}
void PopupAnimatorController::SetEventEndAnimClosePopup(std::function<void()> _callback) {
    eventEndAnimClosePopup = std::move(_callback);
}

void PopupAnimatorController::SetBlocker(bool isShown) {
    if (engine::GameObject* blocker = blockClickObj.Get())
        blocker->SetActive(isShown);
}

void PopupAnimatorController::StartEventAnimOpenPopup() {
    Run(eventStartAnimOpenPopup);
    SetBlocker(true);
}

void PopupAnimatorController::EndEventAnimOpenPopup() {
    SetBlocker(false);
    Run(eventEndAnimOpenPopup);
}

void PopupAnimatorController::StartEventAnimClosePopup() {
    Run(eventStartAnimClosePopup);
    SetBlocker(true);
}

void PopupAnimatorController::EndEventAnimClosePopup() {
    // The blocker goes first, so clicks are free again even if the callback hides or destroys the
    // popup.
    SetBlocker(false);
    Run(eventEndAnimClosePopup);
    // The callback may have popped or destroyed the popup (and the animator with it).
    if (engine::Animator* live = animator.Get()) {
        live->SetBool(openBool, false);
        live->SetBool(closeBool, false);
    }
}

void PopupAnimatorController::SetEnableAnimator(bool value) {
    if (engine::Animator* live = animator.Get())
        live->SetEnabled(value);
}

void PopupAnimatorController::Shake(float duration, engine::Vector2 strength, int vibratio, float randomness,
                                    engine::Ease easeMove) {
    engine::RectTransform* content = mainContentRect.Get();
    if (content == nullptr)
        return;
    engine::Tweens::Kill(content);
    // The killed tween may have left the content off centre, and the new shake reads its position
    // through the getter below.
    content->SetAnchoredPosition({0.0f, 0.0f});
    // The tween may outlive the content: once that is gone, the getter yields a zero vector and
    // the setter does nothing. SetTarget below is what lets the next Kill find this tween.
    engine::Ref<engine::RectTransform> target(content);
    engine::Tweens::Shake([target] { return target ? target->anchoredPosition() : engine::Vector2(); },
                          [target](const engine::Vector2& value) {
                              if (engine::RectTransform* rect = target.Get())
                                  rect->SetAnchoredPosition(value);
                          },
                          strength, duration, vibratio, randomness, true)
        .SetEase(easeMove)
        .SetTarget(content);
}
