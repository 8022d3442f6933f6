/*
 * Advances the reward track when its object is enabled and grants a reward when the track fills.
 * OnEnable calls SetProgress, which adds one play's share unless the game was lost and hands the
 * sum to UpdateProgress. That slides the cover and, for a full track, starts UnlockSequence, which
 * opens the reward panel and moves the stored index on to the next reward. The claim therefore
 * works on the index before the stored one. GameData keeps the index and the percentage between
 * shows.
 */
#include "game/popups/skin_progress.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/sprite.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "ads/api/api.h"
#include "ads/tracking/tracking_manager_custom.h"
#include "game/config/game_config.h"
#include "game/flow/game_manager.h"
#include "game/hud/ui_kit.h"
#include "game/popups/popup_scenes.h"
#include "game/popups/win_popup.h"
#include "game/state/game_data.h"
#include "toolkit/core/event_dispatcher_extension.h"

#include <algorithm>

namespace {

using T = TrackingManagerCustom;

constexpr float kMoveSec = 0.5f;
constexpr float kPanelDelaySec = 1.0f;
constexpr float kNoThanksDelaySec = 3.0f;

// Callers must expect null, which stands for both a missing config and a missing row; the error is
// logged here.
const RewardType* RewardRow(int index) {
    const RewardType* row =
        GameConfig::IsInstanceValid() ? GameConfig::Instance()->GetRewardProgressById(index) : nullptr;
    if (row == nullptr)
        engine::Debug::LogError("Reward track: no reward row " + std::to_string(index) + "; nothing shown");
    return row;
}

void SetShown(engine::GameObject* object, bool value) {
    if (object != nullptr)
        object->SetActive(value);
}

void SetCover(WinPopup* popup, bool value) {
    if (popup != nullptr)
        SetShown(popup->che.Get(), value);
}

// The stored progress, kept in range: a track index of 0..10 and a share of 0..100.
int StoredReward(GameData& data) {
    const int stored = data.CurRewardProgress();
    const int kept = std::clamp(stored, 0, SkinProgress::kRewardCount);
    // The corrected value is written back, so later reads find it in range: a stored 12 becomes 10
    // and a stored -1 becomes 0.
    if (kept != stored) {
        engine::Debug::LogWarning("Reward track: stored reward " + std::to_string(stored) +
                                  " is out of range; " + std::to_string(kept) + " kept");
        data.SetCurRewardProgress(kept);
    }
    return kept;
}

int StoredPercent(GameData& data) {
    const int stored = data.CurPercentProgress();
    const int kept = std::clamp(stored, 0, 100);
    if (kept != stored) {
        engine::Debug::LogWarning("Reward track: stored progress " + std::to_string(stored) +
                                  " is out of range; " + std::to_string(kept) + " kept");
        data.SetCurPercentProgress(kept);
    }
    return kept;
}

// Three plays of 33 % make 99, so anything above 98 reads as 100%, including a raw sum such as
// 133.
std::string PercentText(int p) {
    return std::to_string(p > 98 ? 100 : p) + "%";
}

} // namespace

// The marks run from 50 to 550, five units a percent: 50 % gives 50 + 250 = 300. The marks for 33
// and 66 are a third and two thirds of the way, cut to whole units. Only exact values match, so 34
// would land on the full mark.
float SkinProgress::MarkOf(int percentage) {
    switch (percentage) {
    case 0:
        return 50.0f;
    case 33:
        return 216.0f;
    case 50:
        return 300.0f;
    case 66:
        return 383.0f;
    default:
        return 550.0f;
    }
}

void SkinProgress::Start() {
    UiKit::OnClick(_claimAdsButton, this, &SkinProgress::ClaimClick);
    UiKit::OnClick(_noThanksButton, this, &SkinProgress::NoThanksClick);
    UiKit::OnClick(_continueButton, this, &SkinProgress::ContinueClick);
}

// Every enable counts as a finished play, so switching the object off and on adds another share
// unless the game was lost.
void SkinProgress::OnEnable() {
    SetProgress();
}

void SkinProgress::SetProgress() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    const int reward = StoredReward(*data);
    const int stored = StoredPercent(*data);
    // Puts the cover at the stored share without a tween, so that the slide in UpdateProgress
    // starts from there.
    if (reward != kRewardCount)
        UpdateDim(stored);
    if (engine::Text* text = percentText.Get())
        text->text = PercentText(percent);
    SetRewardProgress();
    if (reward == kRewardCount)
        return;
    const GameManager* play = GameManager::Instance();
    const bool isLost = play != nullptr && play->IsGamePlayStatus(GameManager::GamePlayState::lose);
    // The first reward goes 0, 50, 100. Later ones go 0, 33, 66, 99, and UpdateProgress turns 99
    // into 100. After a loss the share stays as stored.
    const int next = isLost ? stored : stored + (reward == 0 ? 50 : 33);
    percent = next;
    UpdateProgress(next);
}

void SkinProgress::SetRewardProgress() {
    GameData* data = GameData::Instance();
    if (data == nullptr)
        return;
    const int reward = StoredReward(*data);
    if (reward == kRewardCount) {
        // Once all ten are granted the parent of skin is hidden, and everything under it goes too.
        engine::Image* picture = skin.Get();
        engine::Transform* group = picture != nullptr ? picture->transform()->parent() : nullptr;
        SetShown(group != nullptr ? group->gameObject() : nullptr, false);
        return;
    }
    // Both pictures go off first, so at most one shows, and none when the row is missing.
    SetShown(skin ? skin->gameObject() : nullptr, false);
    SetShown(step ? step->gameObject() : nullptr, false);
    const RewardType* row = RewardRow(reward);
    if (row == nullptr)
        return;
    engine::Image* picture = (row->typeMode == eTypeReward::Skin ? skin : step).Get();
    if (picture != nullptr) {
        picture->gameObject()->SetActive(true);
        picture->sprite = row->imgReward.Get();
    }
}

void SkinProgress::UpdateDim(int p) {
    if (engine::Transform* cover = DimProgress.Get()) {
        // A slide still running would move the cover away from the mark set here.
        engine::Tweens::Kill(cover);
        engine::Vector3 at = cover->localPosition();
        at.y = MarkOf(p);
        cover->SetLocalPosition(at);
    }
}

void SkinProgress::UpdateProgress(int p) {
    GameData* data = GameData::Instance();
    if (data == nullptr || StoredReward(*data) == kRewardCount)
        return;
    if (p > 98)
        p = 100;
    if (engine::Text* text = percentText.Get())
        text->text = PercentText(p);
    // A partial share is stored at once. A full one is stored only when the cover has arrived, in
    // whenMoved, just before the unlock starts.
    const bool isPartial = p == 33 || p == 50 || p == 66;
    if (isPartial)
        data->SetCurPercentProgress(p);
    // Zero is neither partial nor full: the cover goes to its lowest mark and nothing is stored or
    // unlocked.
    const bool isFull = !isPartial && p != 0;
    // The cover over the win popup stays on through the slide and the panel delay; UnlockSequence
    // takes it off.
    if (isFull)
        SetCover(WinPopup::Instance(), true);

    engine::Ref<SkinProgress> self(this);
    auto whenMoved = [self, p, isFull] {
        SkinProgress* track = self.Get();
        if (track == nullptr || !isFull)
            return;
        if (GameData* live = GameData::Instance())
            live->SetCurPercentProgress(p);
        // The coroutine is started only on an active object. If the track is hidden by now, the
        // stored 100 remains and the next enable fills the track again.
        if (track->gameObject()->activeInHierarchy())
            track->StartCoroutine(track->UnlockSequence());
    };
    engine::Transform* cover = DimProgress.Get();
    // Without a cover there is nothing to wait for, so the end step runs directly and the reward
    // is not lost.
    if (cover == nullptr) {
        whenMoved();
        return;
    }
    engine::Tweens::Kill(cover);
    engine::TweenLocalMoveY(cover, MarkOf(p), kMoveSec).SetEase(engine::Ease::Flash).OnComplete(whenMoved);
}

// Opens the panel after a delay, then grants the next index. The index is advanced here, not at
// the claim, so declining the ad also moves the track on to the next reward.
engine::Routine SkinProgress::UnlockSequence() {
    co_await engine::WaitForSeconds(kPanelDelaySec);
    GameData* data = GameData::Instance();
    if (data == nullptr)
        co_return;
    const int reward = StoredReward(*data);
    SetShown(newRewardPop.Get(), true);
    SetShown(popNotiReward.Get(), false);
    SetCover(WinPopup::Instance(), false);
    // An index already at 10 has no row of its own, so the last one, 9, is used.
    if (const RewardType* row = RewardRow(std::min(reward, kRewardCount - 1))) {
        for (engine::Image* image : {imgReward.Get(), iconReward.Get()})
            if (image != nullptr)
                image->sprite = row->imgReward.Get();
    }
    // The next reward starts from an empty track. After reward 3 is shown, the index is stored as
    // 4 and ClaimedIndex gives 3 again.
    data->SetCurPercentProgress(0);
    data->SetCurRewardProgress(std::min(reward + 1, kRewardCount));
    isClaimed = false;
    if (engine::Button* claim = _claimAdsButton.Get())
        claim->SetInteractable(true);
    SetShown(_noThanksButton ? _noThanksButton->gameObject() : nullptr, false);
    co_await engine::WaitForSeconds(kNoThanksDelaySec);
    SetShown(_noThanksButton ? _noThanksButton->gameObject() : nullptr, true);
}

// Valid once UnlockSequence has advanced the index: a stored 1 gives row 0 and a stored 10 gives
// row 9. A stored 0 is held at row 0.
int SkinProgress::ClaimedIndex() const {
    const int reward = GameData::IsInstanceValid() ? GameData::Instance()->CurRewardProgress() : 0;
    return std::max(reward - 1, 0);
}

void SkinProgress::ClaimClick() {
    if (isClaimed)
        return;
    const RewardType* row = RewardRow(ClaimedIndex());
    if (row == nullptr)
        return;
    T::TrackingGameScreenButtonClick(T::ButtonName::BtnClaimSkin, T::ScreenName::None, T::ScreenName::None,
                                     row->idInReward);
    UnlockSkinByAds(row->idInReward);
}

void SkinProgress::UnlockSkinByAds(int id) {
    engine::Ref<SkinProgress> self(this);
    API::ShowReward(
        [self, id](bool isEarned) {
            SkinProgress* track = self.Get();
            GameData* data = GameData::Instance();
            // isClaimed is tested again because the ad ends long after the click, and another
            // callback may have paid the reward meanwhile.
            if (!isEarned || track == nullptr || data == nullptr || track->isClaimed)
                return;
            const RewardType* row = RewardRow(track->ClaimedIndex());
            // A missing row is treated as a skin.
            const bool isSkin = row == nullptr || row->typeMode == eTypeReward::Skin;
            if (isSkin)
                data->UnlockSkin(id);
            else
                data->UnlockStep(id);
            T::TrackingSkin(id, isSkin ? T::SkinType::Skin : T::SkinType::Step, T::SkinState::Get);
            Varnel::EventDispatcherExtension::PostEvent(track, Varnel::EventID::UpdateSkin);
            SetShown(track->popNotiReward.Get(), true);
            // One claim per reward.
            track->isClaimed = true;
            if (engine::Button* claim = track->_claimAdsButton.Get())
                claim->SetInteractable(false);
        },
        TrackingManagerCustom::ButtonName::BtnUnlockSkinWithAd);
}

void SkinProgress::NoThanksClick() {
    T::TrackingGameScreenButtonClick(T::ButtonName::BtnCloseSkin);
    SetShown(newRewardPop.Get(), false);
}

void SkinProgress::ContinueClick() {
    T::TrackingGameScreenButtonClick(T::ButtonName::BtnContinue, T::ScreenName::MenuHome);
    PopupScenes::LoadHome();
}
