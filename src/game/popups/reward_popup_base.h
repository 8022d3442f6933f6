#pragma once

#include "engine/objects/ref.h"

#include "ads/tracking/analytic_id.h"
#include "game/state/item_resource_type.h"
#include "toolkit/ui/base_ui.h"

#include <functional>
#include <memory>
#include <vector>

class PopupAnimatorController;

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class SkeletonGraphic;
class Text;
struct Sprite;
} // namespace engine

// How a reward was had, for the reports.
enum class TypeGet { None = 0, Free = 1, Coin = 2, Diamond = 3, Ads = 4, Spin = 5 };

// A generic reward screen for tickets, diamonds or a skin: collect it as it
// is, or doubled for a rewarded ad. A reward is paid at most once per show;
// the screen then closes through its clip.
class RewardPopupBase : public Varnel::UIManager::BaseUI {
public:
    engine::Ref<engine::Image> img_reward;
    engine::Ref<engine::GameObject> obj_value;
    engine::Ref<engine::Text> txt_value;
    // 0 ticket, 1 diamond, 2 skin.
    std::vector<std::shared_ptr<const engine::Sprite>> listSprite;
    engine::Ref<engine::SkeletonGraphic> skeGraphic;
    engine::Ref<engine::RectTransform> btn_collectCurrency;
    engine::Ref<engine::Button> btn_collectSkin;
    engine::Ref<engine::Button> btn_collect;
    engine::Ref<engine::Button> btn_collectX2;
    engine::Ref<engine::Button> btn_collectAds;
    engine::Ref<engine::Button> btn_nothanks;
    engine::Ref<PopupAnimatorController> popupAnimatorController;
    int value = 0;
    bool isGained = false;
    int gainValue = 0;
    ItemResourceType itemResourceType = ItemResourceType::None;
    std::function<void()> action;
    Varnel::UIManager::eUIName uiShow = Varnel::UIManager::eUIName::None;

    void Init(const Varnel::UIManager::UIArgs& args) override;
    void Pop() override;
    void Reward(ItemResourceType type, int value, bool isAds);
    void CollectClick();
    void CollectSkinClick();
    void CollectX2Click();
    void CollectAdsClick();
    void NoThanksClick();
    void GetReward(int value, bool isAds);
    void EventEndAnimClosePopup();
    void CloseEvent();
    void SetNext(std::function<void()> callback);
    // Placeholders kept from an earlier placement scheme: each logs and gives
    // the first member of its enumeration.
    AnalyticID::LocationTracking GetRewardPlace();
    AnalyticID::LocationTracking GetScreenPlace(bool isAds);
    TypeGet GetTypeGet();

protected:
    void Awake() override;
    void Start() override;

private:
    void StartClose();
    void ShowRewardedAd();
};
