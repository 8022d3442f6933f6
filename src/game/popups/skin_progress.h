#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/routines/routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

// The result popup's reward track: a cover over the next reward's picture
// that moves up as finished plays fill the track, 50 % a play for the first
// reward and 33 % a play for each later one. A full track shows the reward
// panel, where a rewarded ad claims the ball or step skin. Ten rewards in
// all; then the track hides. The progress lives in the player state only.
class SkinProgress : public engine::Behaviour {
public:
    static constexpr int kRewardCount = 10;

    // The cover; its local y shows the progress.
    engine::Ref<engine::Transform> DimProgress;
    engine::Ref<engine::Image> skin;
    engine::Ref<engine::Image> step;
    // The last percentage computed.
    int percent = 33;
    engine::Ref<engine::GameObject> newRewardPop;
    engine::Ref<engine::Image> imgReward;
    engine::Ref<engine::Image> iconReward;
    engine::Ref<engine::Button> _claimAdsButton;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Text> percentText;
    engine::Ref<engine::GameObject> popNotiReward;

    // The cover's local y for a percentage: 0, 33, 50 and 66 have their marks,
    // any other value the full mark.
    static float MarkOf(int percentage);

    void SetProgress();
    void SetRewardProgress();
    void UpdateProgress(int p);
    void UpdateDim(int p);
    void ClaimClick();
    void UnlockSkinByAds(int id);
    void NoThanksClick();
    void ContinueClick();

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine UnlockSequence();
    // The reward the claim pays: the one granted last.
    int ClaimedIndex() const;

    bool isWired = false;
    // Set once the granted reward has been claimed; a new grant clears it.
    bool isClaimed = false;
};
