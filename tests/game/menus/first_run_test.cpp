/*
 * Walks a new player through the first-run screens: the category picker with its intro, then the
 * choice of a first song. OpenPicker pushes the picker and waits out the intro, after which the
 * tests fire the buttons' click events directly and read the resulting state. The last test joins
 * both screens and follows the choice into play, checking the unlocked songs and the interstitial
 * on the way.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/menus/first_run_popups.h"
#include "game/menus/item_select_song.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using menutest::eUIName;
using menutest::MenuWorld;

// Returns null if the pushed screen is not the picker, so callers assert on the result before
// using it. The 4 s wait covers the intro, whose tiles are fully in by 3.8 s.
SelectMusicCategoryPopup* OpenPicker(MenuWorld& menus) {
    auto* picker =
        dynamic_cast<SelectMusicCategoryPopup*>(menus.manager->Push(eUIName::SelectMusicCategoryPopup));
    menus.Frames(static_cast<int>(4.0 / MenuWorld::kFrameSec)); // past the intro
    return picker;
}

// Every read also checks that exactly one of the button and the hint is active, so callers test
// that rule at each step.
bool IsContinueShown(SelectMusicCategoryPopup& picker) {
    const bool isShown = picker._continueButton.Get()->gameObject()->activeSelf();
    EXPECT_NE(isShown, picker._textRequest.Get()->activeSelf())
        << "the hint shows exactly when continue does not";
    return isShown;
}

TEST(SelectMusicCategoryPopup, ContinueShowsOnlyWhileACategoryIsChosen) {
    MenuWorld menus;
    SelectMusicCategoryPopup* picker = OpenPicker(menus);
    ASSERT_NE(picker, nullptr);
    ASSERT_GE(picker->musicCategoryItems.size(), 3u);
    EXPECT_FLOAT_EQ(picker->_selectCanvas.Get()->alpha, 1.0f) << "the tiles are in after the intro";
    EXPECT_FLOAT_EQ(picker->_lockingCanvas.Get()->alpha, 0.0f);
    auto tile = [&](int i) { return picker->musicCategoryItems[static_cast<std::size_t>(i)].Get(); };
    EXPECT_FALSE(IsContinueShown(*picker));

    struct Step {
        int tile;
        bool continueShown;
    };
    // Choose and un-choose the same tile; then two tiles, one taken back.
    for (const Step& s :
         {Step{0, true}, Step{0, false}, Step{2, true}, Step{1, true}, Step{2, true}, Step{1, false}}) {
        // Several tiles can be chosen at once, and a click toggles only its own. After tile 0 is
        // chosen and dropped, the chosen set goes {2}, {1, 2}, {1}, {}, so continue stays until
        // the last click.
        SCOPED_TRACE(s.tile);
        tile(s.tile)->_buttonSelect.Get()->onClick.Invoke();
        EXPECT_EQ(IsContinueShown(*picker), s.continueShown);
    }
    EXPECT_FALSE(tile(0)->_isSelected);
    // Frame colour 0 is the look of an unchosen tile, colour 1 that of a chosen one.
    EXPECT_EQ(tile(0)->_frame.Get()->color, tile(0)->_frameColors[0]);
    tile(3)->_buttonSelect.Get()->onClick.Invoke();
    EXPECT_EQ(tile(3)->_frame.Get()->color, tile(3)->_frameColors[1]);
    EXPECT_EQ(tile(3)->_categoryName.Get()->text, GameConfig::Instance()->GetMusicCategoryName(3));
    menus.world.ExpectNoErrors();
}

TEST(SelectMusicCategoryPopup, IntroFadesInThenGivesWayToTheTiles) {
    MenuWorld menus;
    auto* picker =
        dynamic_cast<SelectMusicCategoryPopup*>(menus.manager->Push(eUIName::SelectMusicCategoryPopup));
    ASSERT_NE(picker, nullptr);
    struct Sample {
        double atSec;
        float intro;
        float tiles;
    };
    double now = 0.0;
    for (const Sample& s : {Sample{0.5, 0.0f, 0.0f}, Sample{2.5, 1.0f, 0.0f}, Sample{3.8, 0.0f, 1.0f}}) {
        SCOPED_TRACE(s.atSec);
        // Sample times count from the push, so only the difference is stepped: 0.5 s, then 2.0 s,
        // then 1.3 s. The cast drops any part of a frame.
        menus.Frames(static_cast<int>((s.atSec - now) / MenuWorld::kFrameSec));
        now = s.atSec;
        EXPECT_NEAR(picker->_lockingCanvas.Get()->alpha, s.intro, 1e-4);
        EXPECT_NEAR(picker->_selectCanvas.Get()->alpha, s.tiles, 1e-4);
    }
}

TEST(SelectSongFirstPlay, OpensSongsZeroToTwoAndKeepsOnlyTheOneStarted) {
    for (const int chosen : {0, 1, 2}) {
        SCOPED_TRACE(chosen);
        MenuWorld menus;
        // Starting with no open songs proves that the list {0, 1, 2} checked below comes from
        // these screens.
        menus.Unlocked({});
        SelectMusicCategoryPopup* picker = OpenPicker(menus);
        ASSERT_NE(picker, nullptr);
        picker->musicCategoryItems[1].Get()->_buttonSelect.Get()->onClick.Invoke();
        picker->_continueButton.Get()->onClick.Invoke();
        menus.Frames(30);
        EXPECT_FALSE(menus.manager->IsShowing(eUIName::SelectMusicCategoryPopup));
        ASSERT_TRUE(menus.manager->IsShowing(eUIName::SelectSongFirstPlay));
        EXPECT_EQ(menus.data->ListIDLeveUnLock(), (std::vector<int>{0, 1, 2}));

        auto* pick = SelectSongFirstPlay::Instance();
        ASSERT_NE(pick, nullptr);
        ASSERT_EQ(pick->itemSelectSongs.size(), 3u);
        ItemSelectSong* card = pick->itemSelectSongs[static_cast<std::size_t>(chosen)].Get();
        EXPECT_EQ(card->idSong, chosen);
        card->playButton->Press();
        EXPECT_TRUE(menus.ReachesPlay());
        EXPECT_EQ(menus.data->CurrentLevel(), chosen);
        // The two songs not chosen are locked again once play starts.
        EXPECT_EQ(menus.data->ListIDLeveUnLock(), (std::vector<int>{chosen}));
        EXPECT_EQ(menus.interstitials, (std::vector<AnalyticID::LocationTracking>{
                                           AnalyticID::LocationTracking::select_song_first_time}));
        menus.world.ExpectNoErrors();
    }
}

} // namespace
