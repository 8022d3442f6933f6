#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/tween/ease.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class GameObject;
class RectTransform;
} // namespace engine

// Drives a popup's open and close clips through two animator booleans and
// blocks clicks while a clip plays. The clips call the four Start/End events
// (on the animator's object, which must be this one). A popup typically sets
// its end-of-close callback to its own Pop and lets its close button call
// CloseAnimator. Every enable starts open from the default state. Main thread.
class PopupAnimatorController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> blockClickObj;
    engine::Ref<engine::RectTransform> mainContentRect;
    std::function<void()> eventStartAnimOpenPopup;
    std::function<void()> eventEndAnimOpenPopup;
    std::function<void()> eventStartAnimClosePopup;
    std::function<void()> eventEndAnimClosePopup;
    std::string openBool = "open";
    std::string closeBool = "close";

    void OpenAnimator();
    void CloseAnimator();

    // An empty callback clears the slot.
    void SetEventStartAnimOpenPopup(std::function<void()> _callback);
    void SetEventEndAnimOpenPopup(std::function<void()> _callback);
    void SetEventStartAnimClosePopup(std::function<void()> _callback);
    void SetEventEndAnimClosePopup(std::function<void()> _callback);

    // Called by the clips.
    void StartEventAnimOpenPopup();
    void EndEventAnimOpenPopup();
    void StartEventAnimClosePopup();
    void EndEventAnimClosePopup();

    void SetEnableAnimator(bool value);
    // Shakes the content around the centre of its parent.
    void Shake(float duration, engine::Vector2 strength, int vibratio = 10, float randomness = 90.0f,
               engine::Ease easeMove = engine::Ease::InOutQuad);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Back to the default state, evaluated once, then the two booleans.
    void Restart(bool isOpen);
    void SetBlocker(bool isShown);
};
