/*
 * Applies banner changes to one rectangle, with the last known state shared by all instances.
 * Enabling replays that state and then subscribes; each valid BannerShowing event passes through
 * OnBannerShowing to CheckBanner, which updates the shared state and the rectangle.
 */
#include "ads/consent/canvas_detech_banner.h"

#include "engine/objects/game_object.h"
#include "engine/ui/rect_transform.h"
#include "services/ads/ad_overlay.h"

#include "ads/lifetime/ads_lifetime.h"
#include "toolkit/core/event_dispatcher.h"

#include <any>

namespace {

bool& LastBannerState() {
    static bool isShown = false;
    return isShown;
}

} // namespace

CanvasDetechBanner::CanvasDetechBanner() : bottom(services::AdOverlay::kBannerHeight) {}

bool CanvasDetechBanner::isShowBanner() {
    return LastBannerState();
}

void CanvasDetechBanner::Awake() {
    if (!rectTransform) {
        rectTransform = dynamic_cast<engine::RectTransform*>(gameObject()->transform());
    }
}

void CanvasDetechBanner::OnEnable() {
    // Replayed by hand because the event reports later changes only; a screen enabled under a
    // banner would otherwise stay uninset until the next one.
    CheckBanner(LastBannerState());
    Varnel::EventDispatcher::RegisterListener(
        Varnel::EventID::BannerShowing, Varnel::EventListener(this, &CanvasDetechBanner::OnBannerShowing));
}

void CanvasDetechBanner::OnDisable() {
    Varnel::EventDispatcher::RemoveListener(
        Varnel::EventID::BannerShowing, Varnel::EventListener(this, &CanvasDetechBanner::OnBannerShowing));
}

void CanvasDetechBanner::OnBannerShowing(engine::Component* sender,
                                         const std::optional<Varnel::EventParams>& param) {
    (void)sender;
    // The type is tested first because std::any_cast to a value throws on a mismatch. A malformed
    // event leaves the state as it was.
    if (!param || param->empty() || param->front().type() != typeid(bool)) {
        return;
    }
    CheckBanner(std::any_cast<bool>(param->front()));
}

void CanvasDetechBanner::CheckBanner(bool isShow) {
    LastBannerState() = isShow;
    engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    if (useForAnchor) {
        rect->SetAnchoredPosition(isShow ? anchorPosBanner : anchorPosNormal);
        return;
    }
    if (isShow) {
        // Saves the offsets on the first show only. A repeated show would otherwise store the
        // inset edges as the normal ones, and hiding could not give the height back.
        if (!isInset) {
            normalOffsetMin = rect->offsetMin();
            normalOffsetMax = rect->offsetMax();
            isInset = true;
        }
        rect->SetOffsetMin({0.0f, bottom});
        // Negative because offsetMax runs from the upper anchor: top = 20 gives -20.
        rect->SetOffsetMax({0.0f, -top});
    } else if (isInset) {
        // The screen gets its whole height back when the banner leaves.
        rect->SetOffsetMin(normalOffsetMin);
        rect->SetOffsetMax(normalOffsetMax);
        isInset = false;
    }
}

void ads_lifetime::ResetCanvasDetechBanner() {
    LastBannerState() = false;
}
