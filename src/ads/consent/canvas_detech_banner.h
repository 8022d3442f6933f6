#pragma once

#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include "toolkit/core/event_listener.h"

#include <optional>

namespace engine {
class RectTransform;
}

// Keeps a screen's rectangle clear of the banner while one shows: either by
// moving its anchored position, or by insetting its edges by bottom and top.
// A screen enabled while a banner shows takes its inset at once.
class CanvasDetechBanner : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    float top = 0.0f;
    // The banner strip's height by default.
    float bottom;
    engine::Vector2 anchorPosBanner;
    engine::Vector2 anchorPosNormal;
    bool useForAnchor = false;
    bool keepPosition = false;

    // The last banner state seen by any instance; reset with the object world.
    static bool isShowBanner();

    CanvasDetechBanner();
    void CheckBanner(bool isShow);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBannerShowing(engine::Component* sender, const std::optional<Varnel::EventParams>& param);

    // The offsets the rectangle had before the banner inset it.
    engine::Vector2 normalOffsetMin;
    engine::Vector2 normalOffsetMax;
    bool isInset = false;
};
