#pragma once

#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

#include "toolkit/ui/singleton_ui.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

// The earlier victory screen: an arrow sweeps a slider of multipliers
// (x2, x3, x5, x3, x2) and a rewarded ad pays the tickets times the
// multiplier under it, or "No thanks" pays them plain; a bar fills a third
// per win and grants a skin on the third. Leaving it goes home.
class VictoryPopup : public Varnel::UIManager::SingletonUI<VictoryPopup> {
public:
    static constexpr float kArrowSpeed = 500.0f;

    engine::Ref<engine::Button> rewardCoinButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::Text> valueRewardCoinText;
    engine::Ref<engine::Text> valueCoinCollectedValueText;
    engine::Ref<engine::Text> valueDiamondCollectedValueText;
    engine::Ref<engine::GameObject> blockClickObj;
    engine::Ref<engine::RectTransform> arrowRect;
    // The slot bounds along the slider, ascending; six are needed.
    std::vector<float> listLimitPosXSlotSlider;
    std::vector<engine::Ref<engine::Text>> listTextSlotSlider;
    bool arrowMoveLeft = false;
    int valueCoin = 0;
    int valueXCoin = 2;
    int valueDiamond = 0;
    int indexSlotSlider = -1;
    engine::Ref<engine::Image> skinCompleteProgress;
    engine::Ref<engine::Image> skinCompleteFillProgress;
    engine::Ref<engine::Text> progressValueText;

    // The slot and multiplier under x; none outside the bounds.
    struct Slot {
        int index;
        int multiplier;
    };
    std::optional<Slot> SlotAt(float x) const;

    void Pop() override;
    virtual void SetupEnable();
    virtual void RewardCoinButtonClick();
    virtual void NoThanksButtonClick();
    virtual void MoveArrowSliderVFX();
    virtual void StopSlider();
    virtual void CheckIndexArrowMove();
    virtual void CheckSkinVictoryProgress();
    virtual void EffectSkinVictoryProgress(int current, int max);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine DelayShowNoThanks();
    engine::Routine WaitShowEffectSkinProgress(int current, int max);
    // Pays tickets then diamonds, reports each by reason, then leaves.
    void Collect(int tickets, bool isX2);

    engine::Coroutine delayShowNoThanks;
    bool isSliding = false;
};
