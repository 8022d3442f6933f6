/*
 * Tests the win popup and the skin track inside it at the end of a play. ResultScene adds a placed
 * level and a list of loaded scenes to PopupScene. State such as locked songs, tickets or progress
 * is set before Show, since the popup makes its choices and counts from it. Further steps of time
 * let the count-up, the track and the scene changes finish before they are read. The last part
 * measures screen rectangles, to see that the cover over the reward picture dims nothing else.
 */
#include "engine/scenes/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "game/menus/add_item_effect_manager.h"
#include "game/menus/item_select_song.h"
#include "game/menus/music_tab_bar.h"
#include "game/popups/skin_progress.h"
#include "game/popups/win_popup.h"
#include "toolkit/core/event_dispatcher.h"
#include "toolkit/scenes/scene_load_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "popup_scene.h"

namespace popuptest {
namespace {

// The play scene at its end, with a scene loader whose loads are recorded
// and player state that outlives them, as the game's services do.
struct ResultScene : PopupScene {
    // Made after the base class has filled data; the reference below depends on this member coming
    // first.
    RecordedLoads recorded{*data};
    std::vector<std::string>& loads = recorded.loads;

    ResultScene() { PlaceLevel(); }
    // Every song open except those listed.
    void LockOnly(const std::vector<int>& locked) {
        for (int id = 0; id < GameConfig::TotalLevel; ++id)
            data->UnlockLevel(id);
        for (int id : locked)
            data->LockLevel(id);
    }
    // Replays the end of a play: a popup still up is popped first, so that the push opens it anew
    // and counts another play. The instance may be null, as before the first Show.
    WinPopup* Show() {
        if (WinPopup* showing = WinPopup::Instance();
            showing != nullptr && showing->gameObject()->activeSelf())
            showing->Pop();
        return Push<WinPopup>(eUIName::WinPopup);
    }
    // Hides the button overload of the base class and reads only the object's own flag, not its
    // parents'. For buttons call PopupScene::IsShown by its full name.
    static bool IsShown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeSelf();
    }
};

TEST(WinPopup, CountsThePlayAndCountsTheBestScoreUp) {
    struct Case {
        const char* name;
        int misses;
        bool isLost;
        int noMissCount;
    };
    // Losing does not spoil the no-miss count; only misses do, so a loss with 0 misses still
    // counts 1.
    for (const Case& c : {Case{"no miss", 0, false, 1}, Case{"two misses", 2, false, 0},
                          Case{"lost without a miss", 0, true, 1}, Case{"lost", 3, true, 0}}) {
        SCOPED_TRACE(c.name);
        ResultScene scene;
        scene.data->SetCurrentLevel(5);
        scene.data->listScoreLevel()[5] = 1234;
        // Set before Show, as the counters are compared right after it with no frame between.
        scene.level->judge.missCount = c.misses;
        if (c.isLost)
            scene.controller->gameplayStatus = GameManager::GamePlayState::lose;
        WinPopup* popup = scene.Show();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(scene.data->countAnySong(), 1);
        EXPECT_EQ(scene.data->countAnySongNoMiss(), c.noMissCount);
        EXPECT_EQ(scene.data->VictoryCount(), 1) << "a lost play counts too";
        // Halfway the text must be strictly between 0 and 1234, which proves it counts up instead
        // of jumping; by 1.1 s it has arrived.
        scene.Seconds(0.5);
        const int halfway = std::stoi(popup->textScore->text);
        EXPECT_GT(halfway, 0);
        EXPECT_LT(halfway, 1234);
        scene.Seconds(0.6);
        EXPECT_EQ(popup->textScore->text, "1234");
        EXPECT_FALSE(ResultScene::IsShown(popup->che));
        scene.world.ExpectNoErrors();
    }
}

TEST(WinPopup, CountersSavedAtTheirLargestStayThere) {
    ResultScene scene;
    // One more on the largest int would overflow, which is undefined for signed numbers, so the
    // counters must stop there.
    constexpr int kLargest = std::numeric_limits<int>::max();
    scene.data->SetCountAnySong(kLargest);
    scene.data->SetCountAnySongNoMiss(kLargest);
    scene.data->SetVictoryCount(kLargest);
    ASSERT_NE(scene.Show(), nullptr);
    EXPECT_EQ(scene.data->countAnySong(), kLargest);
    EXPECT_EQ(scene.data->countAnySongNoMiss(), kLargest);
    EXPECT_EQ(scene.data->VictoryCount(), kLargest);
    scene.world.ExpectNoErrors();
}

TEST(WinPopup, NextSongPlaysTheNextSongByItsPrice) {
    enum class Pay { Interstitial, Ticket, AdEarned, AdNotEarned };
    struct Case {
        const char* name;
        int current;
        std::vector<int> locked;
        int tickets;
        Pay pay;
        bool iconTicket;
        bool iconAds;
        int expectedSong; // -1: no song starts
        int ticketsAfter;
    };
    // The song after the current one is played, and its lock sets the price. Open: no reward ad,
    // tickets untouched. Locked: a ticket if one is left, 1 becoming 0, otherwise a rewarded ad.
    // After song 32 comes song 0.
    for (const Case& c : {
             Case{"next is open", 3, {10}, 2, Pay::Interstitial, false, false, 4, 2},
             Case{"last song wraps to the first", 32, {10}, 0, Pay::Interstitial, false, false, 0, 0},
             Case{"every song open", 7, {}, 0, Pay::Interstitial, false, false, 8, 0},
             Case{"locked, a ticket left", 3, {4, 9}, 1, Pay::Ticket, true, false, 4, 0},
             Case{"locked, no ticket, ad earned", 3, {4, 9}, 0, Pay::AdEarned, false, true, 4, 0},
             Case{"locked, no ticket, ad not earned", 3, {4, 9}, 0, Pay::AdNotEarned, false, true, -1, 0},
         }) {
        SCOPED_TRACE(c.name);
        ResultScene scene;
        scene.LockOnly(c.locked);
        scene.data->SetCurrentLevel(c.current);
        scene.data->SetTicket(c.tickets);
        WinPopup* popup = scene.Show();
        EXPECT_EQ(ResultScene::IsShown(popup->iconTicket), c.iconTicket);
        EXPECT_EQ(ResultScene::IsShown(popup->iconAds), c.iconAds);

        popup->nextSongBtn->Press();
        if (c.pay == Pay::AdEarned || c.pay == Pay::AdNotEarned) {
            EXPECT_EQ(scene.rewards.buttonName, "BtnNextSong");
            EXPECT_TRUE(ResultScene::IsShown(popup->che)) << "covered while the ad shows";
            scene.rewards.Answer(c.pay == Pay::AdEarned);
        } else {
            EXPECT_EQ(scene.rewards.asked, 0);
        }
        scene.Seconds(2.0);
        EXPECT_EQ(scene.data->Ticket(), c.ticketsAfter);
        if (c.expectedSong < 0) {
            // An ad that is not earned changes nothing: the song stays, the popup stays up and its
            // cover is lifted for another try.
            EXPECT_TRUE(scene.loads.empty());
            EXPECT_EQ(scene.data->CurrentLevel(), c.current);
            EXPECT_TRUE(scene.IsShowing(eUIName::WinPopup));
            EXPECT_FALSE(ResultScene::IsShown(popup->che)) << "the popup stays usable";
        } else {
            EXPECT_EQ(scene.loads, std::vector<std::string>{SceneLoadManager::nameSceneGamePlay});
            EXPECT_EQ(scene.data->CurrentLevel(), c.expectedSong);
            EXPECT_TRUE(scene.data->CheckLevelUnlock(c.expectedSong));
        }
    }
}

TEST(WinPopup, HomeReplayAndRecordLeadToTheirScenes) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a button before its popup exists.
        engine::Ref<engine::Button> WinPopup::*button;
        std::string scene;
        int currentAfter;
    };
    for (const Case& c : {Case{"home", &WinPopup::homeBtn, SceneLoadManager::nameSceneHome, 6},
                          Case{"replay", &WinPopup::replayBtn, SceneLoadManager::nameSceneGamePlay, 6},
                          Case{"record", &WinPopup::recordBtn, SceneLoadManager::nameSceneRecord, 6}}) {
        SCOPED_TRACE(c.name);
        ResultScene scene;
        scene.data->SetCurrentLevel(6);
        WinPopup* popup = scene.Show();
        (popup->*c.button)->Press();
        scene.Seconds(2.0);
        EXPECT_EQ(scene.loads, std::vector<std::string>{c.scene});
        EXPECT_EQ(scene.data->CurrentLevel(), c.currentAfter);
        EXPECT_EQ(scene.rewards.asked, 0);
    }
}

TEST(WinPopup, PriceIconsFollowTicketChangesWhileOpen) {
    ResultScene scene;
    scene.LockOnly({4, 20});
    scene.data->SetCurrentLevel(3);
    scene.data->SetTicket(0);
    WinPopup* popup = scene.Show();
    EXPECT_TRUE(ResultScene::IsShown(popup->iconAds));
    // The next song, 4, is locked; with tickets in hand its price turns from an ad to a ticket
    // while the popup stays open.
    AddItemEffectManager::SetData(ItemResourceType::ticket, 2);
    EXPECT_TRUE(ResultScene::IsShown(popup->iconTicket));
    EXPECT_FALSE(ResultScene::IsShown(popup->iconAds));

    scene.data->UnlockLevel(4); // the next song opens elsewhere
    // This takes the tickets away again, yet song 4 is open by now and costs nothing, so neither
    // icon may return. The icons are read only after this change, not right after the unlock.
    AddItemEffectManager::SetData(ItemResourceType::ticket, -2);
    EXPECT_FALSE(ResultScene::IsShown(popup->iconTicket));
    EXPECT_FALSE(ResultScene::IsShown(popup->iconAds));
}

TEST(WinPopup, SuggestsLockedSongsFirstAndNeverTheSongJustPlayed) {
    struct Case {
        const char* name;
        std::vector<int> locked;
    };
    for (const Case& c : {Case{"none locked", {}}, Case{"one locked", {17}},
                          Case{"many locked", {2, 9, 17, 30}}, Case{"two locked", {9, 30}}}) {
        SCOPED_TRACE(c.name);
        // The picks may differ from one scene to the next, so each row is drawn eight times.
        for (int draw = 0; draw < 8; ++draw) {
            ResultScene scene;
            scene.LockOnly(c.locked);
            scene.data->SetCurrentLevel(5);
            WinPopup* popup = scene.Show();
            const std::vector<int>& shown = popup->ShownSongs();
            ASSERT_EQ(shown.size(), 2u);
            const auto isLocked = [&](int id) {
                return std::find(c.locked.begin(), c.locked.end(), id) != c.locked.end();
            };
            // A single locked song takes the first place and an open one fills the second.
            if (c.locked.size() == 1) {
                EXPECT_EQ(shown[0], c.locked[0]);
                EXPECT_FALSE(isLocked(shown[1]));
            } else {
                EXPECT_NE(shown[0], shown[1]);
                for (int id : shown) {
                    EXPECT_EQ(isLocked(id), !c.locked.empty()) << id;
                    // No id is -1, so this line matters only when nothing is locked. In the other
                    // rows song 5 is open and the line above already rules it out.
                    EXPECT_NE(id, c.locked.empty() ? 5 : -1) << "the song just played";
                }
            }
        }
    }
}

TEST(SkinProgress, FillsByFiftyThenThirtyThreeAndGrantsEachRewardOnce) {
    ResultScene scene;
    struct Step {
        int shownPercent;
        int storedPercent;
        int storedReward;
        bool panel;
    };
    // Each row is one finished play, its track read 2.5 s after the popup opened.
    const std::vector<Step> plays = {
        {50, 50, 0, false}, {100, 0, 1, true}, {33, 33, 1, false}, {66, 66, 1, false}, {100, 0, 2, true}};
    // The first reward takes two plays, 50 then 100; the next takes three, 33, 66, 100, the last
    // step going to 100 although 66 + 33 is 99. On reaching 100 the stored percentage returns to 0
    // and the reward index goes up by one, while the text still shows 100.
    for (std::size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        WinPopup* popup = scene.Show();
        SkinProgress* track = popup->skinProgress.Get();
        scene.Seconds(0.3);
        EXPECT_EQ(track->percentText->text, std::to_string(plays[i].shownPercent) + "%");
        scene.Seconds(2.2);
        EXPECT_EQ(scene.data->CurPercentProgress(), plays[i].storedPercent);
        EXPECT_EQ(scene.data->CurRewardProgress(), plays[i].storedReward);
        EXPECT_EQ(track->newRewardPop->activeSelf(), plays[i].panel);
        // The cover follows the shown figure: after a full track it rests at the mark of 100, not
        // at the stored 0.
        EXPECT_FLOAT_EQ(track->DimProgress->localPosition().y, SkinProgress::MarkOf(plays[i].shownPercent));
        EXPECT_FALSE(ResultScene::IsShown(popup->che));
        // The last panel is left open, because the claim below needs it.
        if (plays[i].panel && i + 1 < plays.size()) {
            EXPECT_FALSE(PopupScene::IsShown(track->_noThanksButton));
            scene.Seconds(2.1); // the decline shows 3 s after the panel
            track->_noThanksButton->Press();
            EXPECT_FALSE(track->newRewardPop->activeSelf());
        }
    }

    // The second reward (a step) is on the panel: one claim pays it, once.
    SkinProgress* track = WinPopup::Instance()->skinProgress.Get();
    // Indexes start at 0, so row 1 is the second reward, although the stored index has moved on to
    // 2.
    const RewardType* granted = GameConfig::Instance()->GetRewardProgressById(1);
    ASSERT_NE(granted, nullptr);
    EXPECT_FALSE(scene.data->CheckStepUnlock(granted->idInReward));
    track->_claimAdsButton->Press();
    EXPECT_EQ(scene.rewards.buttonName, "BtnUnlockSkinWithAd");
    scene.rewards.Answer(false);
    EXPECT_FALSE(scene.data->CheckStepUnlock(granted->idInReward)) << "not earned: nothing";
    track->_claimAdsButton->Press();
    scene.rewards.Answer(true);
    EXPECT_TRUE(scene.data->CheckStepUnlock(granted->idInReward));
    EXPECT_TRUE(track->popNotiReward->activeSelf());
    const int asked = scene.rewards.asked;
    track->_claimAdsButton->Press();
    EXPECT_EQ(scene.rewards.asked, asked) << "a claimed reward is not offered again";
    scene.world.ExpectNoErrors();
}

TEST(SkinProgress, HoldsAfterALossHidesWhenDoneAndClampsStoredValues) {
    struct Case {
        const char* name;
        int storedPercent;
        int storedReward;
        bool isLost;
        int shownPercent;
        int percentAfter;
        int rewardAfter;
        bool isTrackShown;
    };
    // A stored index of 14 is cut to 10, where no reward is left and the track hides. A stored -40
    // counts as 0, so one play gives 33. After a loss the track stays at 33. A shownPercent of -1
    // means the text is not read.
    for (const Case& c : {Case{"lost", 33, 2, true, 33, 33, 2, true},
                          Case{"every reward out", 0, 10, false, -1, 0, 10, false},
                          Case{"reward index past the end", 0, 14, false, -1, 0, 10, false},
                          Case{"negative progress", -40, 3, false, 33, 33, 3, true}}) {
        SCOPED_TRACE(c.name);
        ResultScene scene;
        scene.world.AllowError("no reward row");
        scene.data->SetCurPercentProgress(c.storedPercent);
        scene.data->SetCurRewardProgress(c.storedReward);
        if (c.isLost)
            scene.controller->gameplayStatus = GameManager::GamePlayState::lose;
        WinPopup* popup = scene.Show();
        SkinProgress* track = popup->skinProgress.Get();
        scene.Seconds(2.5);
        EXPECT_EQ(scene.data->CurPercentProgress(), c.percentAfter);
        EXPECT_EQ(scene.data->CurRewardProgress(), c.rewardAfter);
        // The track hides as a whole through the parent of the picture, so that is the object to
        // look at.
        EXPECT_EQ(track->skin->transform()->parent()->gameObject()->activeSelf(), c.isTrackShown);
        if (c.shownPercent >= 0) {
            EXPECT_EQ(track->percentText->text, std::to_string(c.shownPercent) + "%");
        }
        EXPECT_FALSE(track->newRewardPop->activeSelf());
    }
}

// The screen rectangle of a transform that is a rect.
engine::Rect Bounds(const engine::Transform* transform) {
    return static_cast<const engine::RectTransform*>(transform)->WorldBounds();
}

// The part of an object that is drawn: its rect cut by the masks above it.
engine::Rect DrawnBounds(const engine::Transform* transform) {
    const engine::Rect own = Bounds(transform);
    // No value means that no mask applies, and the full rect is drawn.
    const std::optional<engine::Rect> clip = engine::RectMask2D::ClipFor(transform->gameObject());
    if (!clip)
        return own;
    const float xMin = std::max(own.xMin(), clip->xMin()), yMin = std::max(own.yMin(), clip->yMin());
    const float xMax = std::min(own.xMax(), clip->xMax()), yMax = std::min(own.yMax(), clip->yMax());
    // The max keeps a rect that lies outside its mask from getting a negative size. For x from 0
    // to 10 and a mask from 20 to 30, xMin is 20 and xMax 10, which gives 20 to 20, a width of 0.
    return engine::Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

TEST(SkinProgress, CoverDimsTheRewardPictureAndNothingAroundIt) {
    ResultScene scene;
    WinPopup* popup = scene.Show();
    scene.Seconds(2.5); // the tap counts are in and the cover has moved
    SkinProgress* track = popup->skinProgress.Get();
    MusicTabBar* bar = popup->musicTabBar.Get();
    ASSERT_NE(track, nullptr);
    ASSERT_NE(bar, nullptr);
    const engine::Rect picture = Bounds(track->skin->transform());
    for (const int percent : {0, 33, 50, 66, 100}) {
        SCOPED_TRACE(percent);
        // Sets the cover directly, so each mark is tested without playing up to it.
        track->UpdateDim(percent);
        const engine::Rect cover = DrawnBounds(track->DimProgress.Get());
        EXPECT_GT(cover.height, 0.0f) << "the cover still dims part of the picture";
        // The picture sits in its frame; the cover may dim the frame's edge, no further.
        const float frameEdge = 0.1f * picture.width;
        // For a picture 100 wide the cover may reach 10 past its lower and upper edges.
        EXPECT_GE(cover.yMin(), picture.yMin() - frameEdge);
        EXPECT_LE(cover.yMax(), picture.yMax() + frameEdge);
        for (const engine::Ref<engine::GameObject>& tally : {bar->perfect, bar->great, bar->miss}) {
            // An inactive tally would make the overlap check below say nothing about what is on
            // screen.
            ASSERT_TRUE(tally && tally->activeInHierarchy());
            for (int i = 0; i < tally->transform()->childCount(); ++i)
                EXPECT_FALSE(cover.Overlaps(Bounds(tally->transform()->GetChild(i))))
                    << tally->name << "/" << tally->transform()->GetChild(i)->gameObject()->name
                    << " is dimmed";
        }
    }
    scene.world.ExpectNoErrors();
}

} // namespace
} // namespace popuptest
