/*
 * Tests the lose, victory, timed revive and reward popups in a play scene whose scene loads are
 * written to a list. A popup is either pushed by its id or placed from its template under the
 * popup menu. The tests then press buttons, answer the pending ad through the reward desk and step
 * time, and compare tickets, diamonds, unlocks and loads with a table row. Rows that change player
 * state get a fresh scene, so nothing carries over between them.
 */
#include "engine/resources/resources.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/popups/lose_popup.h"
#include "game/popups/revive_popup.h"
#include "game/popups/reward_popup_base.h"
#include "game/popups/victory_popup.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "popup_scene.h"

namespace popuptest {
namespace {

// The play scene with a recording scene loader; the older popups that have
// no id of their own are shown from their templates.
struct OlderScene : PopupScene {
    // PopupScene's constructor has run by now, so data is set. The reference below binds to this
    // member and must stay declared after it.
    RecordedLoads recorded{*data};
    std::vector<std::string>& loads = recorded.loads;
    // Parents the copy to the popup entry of DictMenu instead of going through Push. Null comes
    // back if nothing was placed.
    template <class T> T* Place(const std::string& path) {
        engine::GameObject* placed =
            engine::Object::Instantiate(engine::Resources::LoadTemplate(path),
                                        manager->DictMenu[Varnel::UIManager::eUIType::Popup].Get());
        return placed != nullptr ? placed->GetComponent<T>() : nullptr;
    }
};

TEST(LosePopup, NextPlaysASongForAnEarnedAdLockedOnesFirst) {
    struct Case {
        const char* name;
        std::vector<int> locked;
        bool isEarned;
        bool isLoaded;
    };
    for (const Case& c :
         {Case{"earned, songs locked", {12, 20}, true, true}, Case{"earned, none locked", {}, true, true},
          Case{"not earned", {12, 20}, false, false}}) {
        SCOPED_TRACE(c.name);
        OlderScene scene;
        // Everything is opened first, so the locked set is exactly the row's list whatever the
        // player state starts with.
        for (int id = 0; id < GameConfig::TotalLevel; ++id)
            scene.data->UnlockLevel(id);
        for (int id : c.locked)
            scene.data->LockLevel(id);
        scene.data->SetCurrentLevel(3);
        auto* popup = scene.Push<LosePopup>(eUIName::LosePopup);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->ShownSongs().size(), 2u);
        EXPECT_NE(popup->ShownSongs()[0], popup->ShownSongs()[1]);

        popup->nextSongBtn->Press();
        EXPECT_EQ(scene.rewards.buttonName, "BtnNextSong");
        scene.rewards.Answer(c.isEarned);
        // Two seconds leave room for a load that follows the press with a delay; without an earned
        // ad the list must still be empty.
        scene.Seconds(2.0);
        EXPECT_EQ(scene.loads.size(), c.isLoaded ? 1u : 0u);
        const int current = scene.data->CurrentLevel();
        if (!c.isLoaded) {
            EXPECT_EQ(current, 3);
        } else if (!c.locked.empty()) {
            EXPECT_TRUE(current == 12 || current == 20) << current;
            EXPECT_TRUE(scene.data->CheckLevelUnlock(current));
            // Two songs were locked and the ad opened one, so one is left.
            EXPECT_EQ(scene.data->ListIDLeveLock().size(), 1u);
        }
        scene.world.ExpectNoErrors();
    }
}

TEST(VictoryPopup, TheSlotUnderTheArrowIncludesItsLeftBound) {
    OlderScene scene;
    scene.world.AllowError("RewardPopup");
    auto* popup = scene.Place<VictoryPopup>(PopupTemplates::kVictoryPopup);
    // Six bounds make five slots, slot i running from bound i up to but not including bound i + 1.
    // So 10 falls in slot 1 with multiplier 3, 9.9 still in slot 0, and 50 in none.
    popup->listLimitPosXSlotSlider = {0, 10, 20, 30, 40, 50};
    struct Case {
        float x;
        int slot; // -1: none
        int multiplier;
    };
    for (const Case& c : {Case{-0.1f, -1, 0}, Case{0, 0, 2}, Case{9.9f, 0, 2}, Case{10, 1, 3}, Case{20, 2, 5},
                          Case{35, 3, 3}, Case{49.9f, 4, 2}, Case{50, -1, 0}}) {
        SCOPED_TRACE(c.x);
        const auto slot = popup->SlotAt(c.x);
        ASSERT_EQ(slot.has_value(), c.slot >= 0);
        if (slot) {
            EXPECT_EQ(slot->index, c.slot);
            EXPECT_EQ(slot->multiplier, c.multiplier);
        }
    }
}

TEST(VictoryPopup, ThirdWinFillsTheBarGrantsASkinAndStartsOver) {
    // A stored count past the last win, as an edited save may hold, counts as the last.
    for (int stored : {2, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(stored);
        OlderScene scene;
        scene.world.AllowError("CanvasManager.Instance.Push(eUIName.RewardPopup);");
        const std::vector<int> lockedBefore = scene.data->ListIdSkinLock();
        ASSERT_FALSE(lockedBefore.empty());
        scene.data->SetProgressSkinVictoryCurrentCount(stored);
        auto* popup = scene.Place<VictoryPopup>(PopupTemplates::kVictoryPopup);
        // The count goes back to 0 as the popup is placed; the bar catches up later: 40 frames of
        // 0.02 s bring it to 100% at 0.8 s, and 1.1 s more empties it.
        EXPECT_EQ(scene.data->ProgressSkinVictoryCurrentCount(), 0);
        scene.Frames(40);
        EXPECT_EQ(popup->progressValueText->text, "100%");
        scene.Seconds(1.1);
        EXPECT_EQ(popup->progressValueText->text, "0%");
        EXPECT_EQ(popup->skinCompleteFillProgress->fillAmount(), 0.0f);
        EXPECT_TRUE(scene.data->CheckSkinUnlock(lockedBefore.front()));
        EXPECT_FALSE(popup->blockClickObj->activeSelf());
    }
}

TEST(VictoryPopup, PaysTheMultipliedTicketsForAnEarnedAdOrThePlainOnesOnce) {
    struct Case {
        const char* name;
        bool useAd;
        int ticketsAfter; // valueCoin 20, diamonds 2 (+ 10 bonus for the ad)
        int diamondsAfter;
    };
    for (const Case& c : {Case{"ad at x5", true, 100, 12}, Case{"no thanks", false, 20, 2}}) {
        SCOPED_TRACE(c.name);
        OlderScene scene;
        auto* popup = scene.Place<VictoryPopup>(PopupTemplates::kVictoryPopup);
        // The slider is stopped first, or the frame below could move the arrow off its spot. One
        // unit past bound 2 is slot 2, multiplier 5, so the 20 plain tickets become 100.
        popup->StopSlider();
        popup->arrowRect->SetAnchoredPosition({popup->listLimitPosXSlotSlider[2] + 1.0f, 90});
        scene.Frames(1);
        EXPECT_EQ(popup->valueXCoin, 5);
        EXPECT_EQ(popup->valueRewardCoinText->text, "100");
        if (c.useAd) {
            popup->rewardCoinButton->Press();
            scene.rewards.Answer(true);
        } else {
            scene.Seconds(3.1);
            popup->noThanksButton->Press();
            // A second press must not pay again: 20 tickets, not 40.
            popup->noThanksButton->Press();
        }
        scene.Seconds(1.0);
        EXPECT_EQ(scene.data->Ticket(), c.ticketsAfter);
        EXPECT_EQ(scene.data->Diamond(), c.diamondsAfter);
        EXPECT_EQ(scene.loads, std::vector<std::string>{SceneLoadManager::nameSceneHome});
    }
}

TEST(RevivePopup, DeclineOrTimeoutClosesTheMenuLayerAndAnEarnedAdDoesNot) {
    enum class End { Decline, Timeout, AdEarned };
    struct Case {
        const char* name;
        End end;
        bool isMenuClosed;
    };
    for (const Case& c : {Case{"decline", End::Decline, true}, Case{"timeout", End::Timeout, true},
                          Case{"ad earned", End::AdEarned, false}}) {
        SCOPED_TRACE(c.name);
        OlderScene scene;
        scene.world.AllowError("CanvasManager.Instance.");
        // The menu is put up so that its closing, or staying, can be seen at the end.
        scene.Push<Varnel::UIManager::BaseUI>(eUIName::GamePlayMenu);
        ASSERT_TRUE(scene.IsShowing(eUIName::GamePlayMenu));
        auto* popup = scene.Place<RevivePopup>(PopupTemplates::kTimedRevivePopup);
        ASSERT_NE(popup, nullptr);
        scene.Frames(1); // its first frame wires the buttons
        switch (c.end) {
        case End::Decline:
            scene.Seconds(2.1);
            popup->btnNoThanks->Press();
            break;
        case End::Timeout:
            // Six numbers at a second each end at 6 s. With the frame above this stops at 5.90 s,
            // still on 0, and the next 0.2 s passes the end.
            scene.Seconds(5.88);
            EXPECT_TRUE(popup->gameObject()->activeSelf()) << "5, 4, 3, 2, 1, 0 are shown";
            EXPECT_EQ(popup->waitTimeReviveText->text, "0");
            scene.Seconds(0.2);
            break;
        case End::AdEarned:
            popup->btnRevive->Press();
            // Longer than the whole countdown, so a timer still running would have closed the
            // popup.
            scene.Seconds(10.0);
            EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the timer stands while the ad shows";
            scene.rewards.Answer(true);
            break;
        }
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_EQ(scene.IsShowing(eUIName::GamePlayMenu), !c.isMenuClosed);
    }
}

TEST(RewardPopupBase, PaysOnceAndUnlocksASkinReward) {
    struct Case {
        const char* name;
        ItemResourceType type;
        int value;
        bool isAds;
        int ticketsAfter;
        int diamondsAfter;
    };
    // With isAds the value is paid twice over: 4 diamonds become 8. For a skin the value is the
    // skin's id, so neither currency moves.
    for (const Case& c : {Case{"tickets", ItemResourceType::ticket, 5, false, 5, 0},
                          Case{"diamonds doubled", ItemResourceType::Diamond, 4, true, 0, 8},
                          Case{"skin", ItemResourceType::Skin, 7, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        OlderScene scene;
        auto* popup = scene.Place<RewardPopupBase>(PopupTemplates::kRewardPopup);
        popup->Init({});
        int nexts = 0;
        popup->SetNext([&nexts] { ++nexts; });
        popup->Reward(c.type, c.value, c.isAds);
        // Two calls in a row act like a double press; the payment and the next callback must each
        // happen once.
        popup->GetReward(c.value, c.isAds);
        popup->GetReward(c.value, c.isAds);
        scene.Seconds(1.0); // the close clip
        EXPECT_EQ(scene.data->Ticket(), c.ticketsAfter);
        EXPECT_EQ(scene.data->Diamond(), c.diamondsAfter);
        // Skin 7 must stay locked in the rows that pay a currency.
        EXPECT_EQ(scene.data->CheckSkinUnlock(7), c.type == ItemResourceType::Skin);
        EXPECT_EQ(nexts, 1);
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        scene.world.ExpectNoErrors();
    }
}

} // namespace
} // namespace popuptest
