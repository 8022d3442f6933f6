#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace engine

// The fake ad overlay of an editor run: a title, a countdown and a close
// button that appears when the countdown has run out. A full-screen fake
// stops game time and sound while it shows; a banner fake (its object's
// name holds "Banner") touches neither. Closing answers true.
class AdsFake : public engine::Behaviour {
public:
    engine::Ref<engine::Text> titleAds;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Button> closeButton;
    std::function<void(bool)> closeAction;
    int timeToClose = 5;
    float timeScale = 1.0f;

    // Builds the "FullScreenAdsFake" or "BannerAdsFake" template under parent.
    static engine::GameObject* Create(bool isBanner, engine::Transform* parent);

    void Init(const std::string& title, std::function<void(bool)> onClosed, int waitingTime);
    void CloseButton();

protected:
    void Start() override;

private:
    engine::Routine TimeCountDown();
    bool IsBanner() const;
    void ShowClose();
};
