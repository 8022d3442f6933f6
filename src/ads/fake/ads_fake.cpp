#include "ads/fake/ads_fake.h"

#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/ads/ad_overlay.h"

#include "ads/api/api.h"
#include "ads/managers/ad_sound_and_time.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

constexpr const char* kFullScreenTemplate = "FullScreenAdsFake";
constexpr const char* kBannerTemplate = "BannerAdsFake";

// The cast is unchecked, so it holds only for objects created with a RectTransform, as those in
// this builder are.
RectTransform* Rect(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                    engine::Vector2 size, int fontSize) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    Rect(object)->SetAnchoredPosition(position);
    Rect(object)->SetSizeDelta(size);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // The label must not take pointer hits, or the one drawn over the close button would catch the
    // click meant for it.
    text->raycastTarget = false;
    return text;
}

std::unique_ptr<GameObject> BuildOverlay(bool isBanner) {
    auto root = GameObject::CreateDetached<RectTransform>(isBanner ? kBannerTemplate : kFullScreenTemplate);
    RectTransform* rect = Rect(root.get());
    if (isBanner) {
        // Both anchors sit at y 0 and span x from 0 to 1, so a width delta of 0 means the parent's
        // full width, and the bottom pivot makes the height grow upwards.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 0.0f});
        rect->SetPivot({0.5f, 0.0f});
        rect->SetSizeDelta({0.0f, services::AdOverlay::kBannerHeight});
    } else {
        // Anchors on opposite corners with zero offsets make the overlay cover its whole parent.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
    root->AddComponent<engine::Image>()->color =
        isBanner ? Color{0.2f, 0.2f, 0.2f, 1.0f} : Color{0.1f, 0.1f, 0.1f, 0.95f};
    auto* fake = root->AddComponent<AdsFake>();
    // The full-screen parts are stacked, with the title at 500, the time at 0 and the button at
    // -500; the banner has them in one row, with the button at -420, the title at 0 and the time
    // at 380.
    fake->titleAds =
        Label("Title", root->transform(), {0.0f, isBanner ? 0.0f : 500.0f}, {900.0f, 140.0f}, 64);
    fake->timeText =
        Label("Time", root->transform(), {isBanner ? 380.0f : 0.0f, 0.0f}, {400.0f, 300.0f}, 150);
    GameObject* close = GameObject::Create<RectTransform>("CloseButton", root->transform());
    Rect(close)->SetAnchoredPosition(isBanner ? engine::Vector2{-420.0f, 0.0f}
                                              : engine::Vector2{0.0f, -500.0f});
    Rect(close)->SetSizeDelta({360.0f, isBanner ? 100.0f : 140.0f});
    auto* image = close->AddComponent<engine::Image>();
    image->color = Color{1.0f, 0.25f, 0.75f, 1.0f};
    auto* button = close->AddComponent<engine::Button>();
    button->targetGraphic = image;
    Label("Text", close->transform(), {0.0f, 0.0f}, {360.0f, 100.0f}, 48)->text = "Close";
    fake->closeButton = button;
    return root;
}

} // namespace

GameObject* AdsFake::Create(bool isBanner, engine::Transform* parent) {
    const char* path = isBanner ? kBannerTemplate : kFullScreenTemplate;
    // The builder is registered once for each template name, and later calls reuse it. It captures
    // isBanner by value because it can run after this call has returned.
    if (!engine::Resources::HasTemplate(path)) {
        engine::Resources::RegisterTemplate(path, [isBanner] { return BuildOverlay(isBanner); });
    }
    return engine::Object::Instantiate(engine::Resources::LoadTemplate(path), parent);
}

void AdsFake::Start() {
    if (engine::Button* button = closeButton.Get()) {
        // The listener holds a Ref and looks it up at click time, so a click after the overlay is
        // gone does nothing.
        engine::Ref<AdsFake> self(this);
        button->onClick.AddListener([self] {
            if (AdsFake* fake = self.Get()) {
                fake->CloseButton();
            }
        });
    }
}

bool AdsFake::IsBanner() const {
    // The kind is read from the object's name, so renaming a banner to something without "Banner"
    // would make Init stop the game for it. A substring search still matches if the name gains a
    // suffix.
    return gameObject()->name.find("Banner") != std::string::npos;
}

void AdsFake::Init(const std::string& title, std::function<void(bool)> onClosed, int waitingTime) {
    transform()->SetAsLastSibling();
    closeAction = std::move(onClosed);
    if (engine::Text* text = titleAds.Get()) {
        text->text = title;
    }
    // The scale has to be read before it is set to 0 below, otherwise CloseButton would give back
    // 0 and the game would stay stopped.
    timeScale = AdSoundAndTime::GameTimeScale();
    if (!IsBanner()) {
        AdSoundAndTime::SetListenerVolume(0.0f);
        AdSoundAndTime::SetGameTimeScale(0.0f);
    }
    if (waitingTime > 0) {
        timeToClose = waitingTime;
        if (engine::Button* button = closeButton.Get()) {
            button->gameObject()->SetActive(false);
        }
        if (engine::Text* text = timeText.Get()) {
            text->fontSize = 150;
        }
        StartCoroutine([this]() { return TimeCountDown(); });
    } else {
        // A waiting time of zero or less skips the countdown, so the overlay can be closed at
        // once.
        ShowClose();
    }
}

void AdsFake::ShowClose() {
    if (engine::Button* button = closeButton.Get()) {
        button->gameObject()->SetActive(true);
    }
    if (engine::Text* text = timeText.Get()) {
        // The word needs a smaller font than the digits; Init sets 150 again before a new
        // countdown.
        text->fontSize = 50;
        text->text = "SUCCESSFULLY";
    }
}

// Each number is written before its one-second wait: from 3 the text reads 3, 2, 1, and when the
// value reaches 0 ShowClose replaces the text, so "0" is not displayed.
engine::Routine AdsFake::TimeCountDown() {
    while (true) {
        if (engine::Text* text = timeText.Get()) {
            text->text = std::to_string(timeToClose);
        }
        // The wait runs on real time because Init may have set the game's time scale to 0, where a
        // scaled wait would not end.
        co_await engine::WaitForSecondsRealtime(1.0f);
        --timeToClose;
        if (timeToClose <= 0) {
            ShowClose();
            co_return;
        }
    }
}

void AdsFake::CloseButton() {
    API::ActiveLoading(false);
    AdSoundAndTime::SetListenerVolume(1.0f);
    gameObject()->SetActive(false);
    // The callback is taken out of the field before it runs, so a second CloseButton call finds
    // none and the answer is given once. A callback stored by a new Init during the call is not
    // wiped either.
    std::function<void(bool)> callback = std::move(closeAction);
    closeAction = nullptr;
    if (!IsBanner()) {
        AdSoundAndTime::SetGameTimeScale(timeScale);
    }
    // The callback comes last, so it runs with the overlay hidden and the time scale given back.
    if (callback) {
        callback(true);
    }
}
