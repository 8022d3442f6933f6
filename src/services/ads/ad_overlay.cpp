/*
 * Builds the screen side of simulated ads and consent from ordinary canvas objects. Each Show
 * function creates a root with its own canvas, fills it with boxes, labels and buttons, and files
 * the root under a fresh id. Buttons report to a weakly held model that must be owned elsewhere,
 * and a full-screen ad also gets a view component that reads the same model on every Update. A
 * click only informs the model; taking the overlay down is left to a Remove call with the id.
 */
#include "services/ads/ad_overlay.h"

#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/ads/simulated_ad.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace services {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Above every game screen and the scene transition.
constexpr int kOverlaySortingOrder = 900;
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.86f};
constexpr Color kCard{0.07f, 0.06f, 0.15f, 1.0f};
constexpr Color kCardEdge{0.13f, 0.9f, 1.0f, 1.0f};
// ButtonBox paints every button with this, so it also colours "Collapse" and "Accept".
constexpr Color kCloseColour{1.0f, 0.25f, 0.75f, 1.0f};
constexpr Color kRewardColour{0.35f, 1.0f, 0.55f, 1.0f};
constexpr Color kBannerColour{0.12f, 0.1f, 0.24f, 1.0f};

// The overlays on screen by id. Leaked on purpose: ads still alive at exit
// remove their overlay from their destructors, after other statics are gone.
std::map<std::uint64_t, engine::Ref<GameObject>>& Shown() {
    static auto* shown = new std::map<std::uint64_t, engine::Ref<GameObject>>();
    return *shown;
}

std::uint64_t& NextId() {
    static std::uint64_t next = 1;
    return next;
}

// The cast is unchecked, so the object must have been created with a RectTransform, as Box, Label
// and Root do.
RectTransform* Rect(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

GameObject* Box(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                Color color) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    Rect(object)->SetAnchoredPosition(position);
    Rect(object)->SetSizeDelta(size);
    object->AddComponent<engine::Image>()->color = color;
    return object;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                    const std::string& text, int fontSize, Color color = Color{1, 1, 1, 1}) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    Rect(object)->SetAnchoredPosition(position);
    Rect(object)->SetSizeDelta(size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->fontStyle = engine::FontStyle::Bold;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    // Text must not catch clicks, or a caption would cover the button it lies on.
    label->raycastTarget = false;
    return label;
}

GameObject* ButtonBox(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                      const std::string& caption, std::function<void()> onClick) {
    GameObject* object = Box(name, parent, position, size, kCloseColour);
    auto* button = object->AddComponent<engine::Button>();
    // Box has just added this image, so the lookup finds the button's own background.
    button->targetGraphic = object->GetComponent<engine::Image>();
    button->onClick.AddListener(std::move(onClick));
    Label("Text", object->transform(), {0.0f, 0.0f}, size, caption, 48);
    return object;
}

GameObject* Root(const std::string& name) {
    GameObject* root = GameObject::Create<RectTransform>(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kOverlaySortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    // Keeps the overlay across a scene load; it goes when Remove destroys it.
    engine::Object::DontDestroyOnLoad(root);
    return root;
}

// Pins the corners to the parent's corners with no margin, so the object follows the parent's
// size. Any position and size given to Box before this are overridden, which is why callers pass
// empty ones.
void Stretch(GameObject* object) {
    RectTransform* rect = Rect(object);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

// Keeps the countdown, the close button and the reward line in step with the ad.
class SimulatedAdView : public engine::Behaviour {
public:
    std::weak_ptr<AdViewModel> model;
    engine::Ref<engine::Text> countdown;
    engine::Ref<GameObject> closeButton;
    engine::Ref<GameObject> reward;

    void Update() override { Refresh(); }

    void Refresh() {
        // The lock keeps the model alive for the whole refresh. Once the model is gone the overlay
        // simply keeps its last look.
        std::shared_ptr<AdViewModel> ad = model.lock();
        if (!ad) {
            return;
        }
        const double left = ad->SecondsLeft();
        if (engine::Text* text = countdown.Get()) {
            // The settings put no bound on a countdown: the label stops at the largest int.
            const double shown =
                std::min(std::ceil(left), static_cast<double>(std::numeric_limits<int>::max()));
            // Rounds up so that the label never shows 0 while time remains: 4.2 seconds left reads
            // "5", 0.3 reads "1", and at zero the text is empty.
            text->text = left > 0.0 ? std::to_string(static_cast<int>(shown)) : "";
        }
        // The button appears at the moment the countdown text disappears, as both test the same
        // value. SetActive is called only on a change, not on each frame.
        if (GameObject* close = closeButton.Get(); close && close->activeSelf() != (left <= 0.0)) {
            close->SetActive(left <= 0.0);
        }
        if (GameObject* line = reward.Get(); line && line->activeSelf() != ad->IsRewardEarned()) {
            line->SetActive(ad->IsRewardEarned());
        }
    }
};

// Ids start at 1 and are not reused, so 0 never names an overlay and an old id cannot remove a
// newer one.
std::uint64_t Keep(GameObject* root) {
    const std::uint64_t id = NextId()++;
    Shown()[id] = engine::Ref<GameObject>(root);
    return id;
}

// The handler captures a weak pointer, so the overlay does not prolong the model's life and a
// click after its end does nothing. During the call the locked pointer holds the model, even if
// the handler drops its last other owner.
std::function<void()> CloseOf(std::weak_ptr<AdViewModel> model) {
    return [model] {
        if (std::shared_ptr<AdViewModel> ad = model.lock()) {
            ad->OnCloseClicked();
        }
    };
}

std::function<void()> ClickOf(std::weak_ptr<AdViewModel> model) {
    return [model] {
        if (std::shared_ptr<AdViewModel> ad = model.lock()) {
            ad->OnAdClicked();
        }
    };
}

} // namespace

namespace AdOverlay {

std::uint64_t ShowFullScreen(const std::string& title, std::weak_ptr<AdViewModel> model) {
    GameObject* root = Root("SimulatedAd");
    GameObject* shade = Box("Shade", root->transform(), {}, {}, kShade);
    Stretch(shade);
    // The card is 20 units smaller than this box each way and shares its centre, which leaves a
    // 10-unit coloured border on every side.
    GameObject* edge = Box("CardEdge", root->transform(), {0.0f, 0.0f}, {880.0f, 1180.0f}, kCardEdge);
    GameObject* card = Box("Card", edge->transform(), {0.0f, 0.0f}, {860.0f, 1160.0f}, kCard);
    card->AddComponent<engine::Button>()->onClick.AddListener(ClickOf(model));
    Label("Title", card->transform(), {0.0f, 430.0f}, {800.0f, 140.0f}, title, 72);
    Label("Sponsored", card->transform(), {0.0f, 330.0f}, {800.0f, 60.0f}, "Advertisement", 36,
          Color{0.7f, 0.7f, 0.85f, 1.0f});
    auto* view = root->AddComponent<SimulatedAdView>();
    view->model = model;
    view->countdown = Label("Countdown", card->transform(), {0.0f, 40.0f}, {800.0f, 260.0f}, "", 150);
    GameObject* reward = Label("RewardEarned", card->transform(), {0.0f, -200.0f}, {800.0f, 100.0f},
                               "Reward earned", 64, kRewardColour)
                             ->gameObject();
    view->reward = reward;
    GameObject* close = ButtonBox("CloseButton", card->transform(), {0.0f, -420.0f}, {420.0f, 140.0f},
                                  "Close", CloseOf(model));
    view->closeButton = close;
    // Sets the first state at once instead of waiting for Update; otherwise the close button and
    // the reward line, both created active, could show before they are due.
    view->Refresh();
    return Keep(root);
}

std::uint64_t ShowBanner(const std::string& title, bool isTop, bool isExpanded,
                         std::weak_ptr<AdViewModel> model) {
    GameObject* root = Root("SimulatedBanner");
    const float height = isExpanded ? kExpandedBannerHeight : kBannerHeight;
    GameObject* strip = Box("Banner", root->transform(), {}, {}, kBannerColour);
    RectTransform* rect = Rect(strip);
    // Both anchors sit on the same screen edge and span its width, so a size delta of 0 in x means
    // full width. The pivot lies on that edge too, so the height grows inwards: a top strip
    // extends downwards, a bottom one upwards.
    rect->SetAnchorMin({0.0f, isTop ? 1.0f : 0.0f});
    rect->SetAnchorMax({1.0f, isTop ? 1.0f : 0.0f});
    rect->SetPivot({0.5f, isTop ? 1.0f : 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, height});
    strip->AddComponent<engine::Button>()->onClick.AddListener(ClickOf(model));
    GameObject* line = Box("Edge", strip->transform(), {}, {}, kCardEdge);
    // The line goes on the side facing the game, opposite the screen edge: the bottom of a top
    // banner, the top of a bottom one.
    Rect(line)->SetAnchorMin({0.0f, isTop ? 0.0f : 1.0f});
    Rect(line)->SetAnchorMax({1.0f, isTop ? 0.0f : 1.0f});
    Rect(line)->SetSizeDelta({0.0f, 4.0f});
    line->GetComponent<engine::Image>()->raycastTarget = false;
    // An expanded panel is 720 high, 360 either side of its centre. The title moves up to 120,
    // covering 60 to 180, and the button at -180 covers -245 to -115, so the two do not overlap.
    Label("Title", strip->transform(), {0.0f, isExpanded ? 120.0f : 0.0f}, {900.0f, 120.0f}, title, 48);
    if (isExpanded) {
        ButtonBox("CollapseButton", strip->transform(), {0.0f, -180.0f}, {420.0f, 130.0f}, "Collapse",
                  CloseOf(model));
    }
    return Keep(root);
}

// No view component is attached, so there is no countdown and "Accept" can be pressed from the
// start. It reaches the model as OnCloseClicked, the same call the other overlays' close buttons
// make.
std::uint64_t ShowConsent(std::weak_ptr<AdViewModel> model) {
    GameObject* root = Root("SimulatedConsent");
    Stretch(Box("Shade", root->transform(), {}, {}, kShade));
    GameObject* card = Box("Card", root->transform(), {0.0f, 0.0f}, {900.0f, 900.0f}, kCard);
    Label("Title", card->transform(), {0.0f, 300.0f}, {820.0f, 120.0f}, "Your privacy", 72);
    Label("Body", card->transform(), {0.0f, 60.0f}, {820.0f, 300.0f},
          "We and our partners use your data to show ads that suit you.", 44);
    ButtonBox("AcceptButton", card->transform(), {0.0f, -300.0f}, {420.0f, 140.0f}, "Accept", CloseOf(model));
    return Keep(root);
}

// An unknown or already removed id is ignored. The entry is dropped even when its object has
// already been destroyed elsewhere, and Count stops including it immediately.
void Remove(std::uint64_t id) {
    auto it = Shown().find(id);
    if (it == Shown().end()) {
        return;
    }
    if (GameObject* root = it->second.Get()) {
        engine::Object::Destroy(root);
    }
    Shown().erase(it);
}

// Also prunes: entries whose object no longer exists are erased during the count. Erase returns
// the next iterator, so only the other branch advances.
int Count() {
    int live = 0;
    for (auto it = Shown().begin(); it != Shown().end();) {
        if (it->second.Get() == nullptr) {
            it = Shown().erase(it);
        } else {
            ++live;
            ++it;
        }
    }
    return live;
}

} // namespace AdOverlay
} // namespace services
