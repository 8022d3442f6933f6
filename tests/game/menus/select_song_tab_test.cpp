/*
 * Sets up two song rows by hand, without a template, and follows them through locking, previewing
 * and unlocking by ad. Both rows share one MenuWorld and one parent, because starting a preview on
 * one row has to stop the other. Time is stepped by hand, and the ad result comes from the
 * fixture's rewardEarned flag.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/menus/select_song_tab.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menutest {
namespace {

// Two rows side by side, as the result popup's song group holds them.
struct Rows {
    // Built before the constructor body runs, which needs its manager as the parent of the group.
    MenuWorld menus;
    SelectSongTab* rows[2] = {};
    Rows() {
        engine::GameObject* group =
            engine::GameObject::Create<engine::RectTransform>("Group", menus.manager->transform());
        for (SelectSongTab*& row : rows) {
            engine::GameObject* object =
                engine::GameObject::Create<engine::RectTransform>("Row", group->transform());
            // The row stays inactive while its references are filled in and is switched on last,
            // so that code run on activation finds its buttons.
            object->SetActive(false);
            row = object->AddComponent<SelectSongTab>();
            auto make = [&](const char* name) {
                engine::GameObject* child =
                    engine::GameObject::Create<engine::RectTransform>(name, object->transform());
                child->AddComponent<engine::Image>();
                return child;
            };
            row->btnPlay = make("Play")->AddComponent<engine::Button>();
            row->btnAdsPlay = make("AdsPlay")->AddComponent<engine::Button>();
            row->btnReviewSong = make("Review")->AddComponent<engine::Button>();
            row->slider = make("Slider")->GetComponent<engine::Image>();
            row->iconSpine = make("Spine");
            object->SetActive(true);
        }
    }
};

TEST(SelectSongTab, ALockedRowOpensForAnEarnedAdAndAPreviewRunsSixSeconds) {
    Rows rows;
    rows.menus.Unlocked({0, 1, 2});
    rows.rows[0]->SetUp(1);
    rows.rows[1]->SetUp(9);
    EXPECT_TRUE(rows.rows[0]->btnPlay->gameObject()->activeSelf());
    EXPECT_FALSE(rows.rows[0]->btnAdsPlay->gameObject()->activeSelf());
    EXPECT_TRUE(rows.rows[1]->btnAdsPlay->gameObject()->activeSelf());

    rows.rows[0]->btnReviewSong->Press();
    EXPECT_TRUE(rows.rows[0]->isShot);
    rows.rows[1]->btnReviewSong->Press();
    EXPECT_FALSE(rows.rows[0]->isShot) << "one preview at a time";
    EXPECT_TRUE(rows.rows[1]->isShot);
    rows.menus.world.StepSeconds(3.0, MenuWorld::kFrameSec);
    // Three of the six seconds have passed, so the bar should be near half; 0.6 leaves some slack.
    EXPECT_LT(rows.rows[1]->slider->fillAmount(), 0.6f);
    // 3.0 + 3.2 = 6.2 s, just past the end, when the preview stops by itself and the bar is full
    // again.
    rows.menus.world.StepSeconds(3.2, MenuWorld::kFrameSec);
    EXPECT_FALSE(rows.rows[1]->isShot);
    EXPECT_FLOAT_EQ(rows.rows[1]->slider->fillAmount(), 1.0f);

    // rewardEarned is still false here, so the ad closes without a reward and song 9 must stay
    // locked.
    rows.rows[1]->btnAdsPlay->Press();
    EXPECT_FALSE(rows.menus.data->CheckLevelUnlock(9)) << "not earned";
    rows.menus.rewardEarned = true;
    rows.rows[1]->btnAdsPlay->Press();
    EXPECT_TRUE(rows.menus.data->CheckLevelUnlock(9));
    EXPECT_EQ(rows.menus.data->CurrentLevel(), 9);
    EXPECT_TRUE(rows.menus.ReachesPlay());
    rows.menus.world.ExpectNoErrors();
}

} // namespace
} // namespace menutest
