/*
 * Checks the home screen against prepared player states, and the looping ball hop on its own small
 * rig. The home tests set up the saved data first and then push the menu through PushHome, because
 * much of what they check is decided as the screen opens. After that they press buttons or step
 * frames and read both the widgets and the player data. The ball test needs no menus and steps a
 * bare world until a given number of hops is done.
 */
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include "game/menus/home_menu_base.h"
#include "game/menus/loop_bounce.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menutest {
namespace {

// The single frame lets the new screen run once before it is read. The result is null if the
// screen pushed is not a HomeMenuBase.
HomeMenuBase* PushHome(MenuWorld& menus) {
    auto* home = dynamic_cast<HomeMenuBase*>(menus.manager->Push(eUIName::HomeMenu));
    menus.Frames(1);
    return home;
}

TEST(HomeMenuBase, NewSongShortcutOffersTheLowestLockedSong) {
    MenuWorld menus;
    std::vector<int> all;
    for (int id = 0; id < GameConfig::TotalLevel; ++id)
        all.push_back(id);
    menus.Unlocked(all);
    HomeMenuBase* home = PushHome(menus);
    EXPECT_FALSE(home->_newSongBtn->gameObject()->activeSelf()) << "every song is open";

    MenuWorld again;
    // Song 3 is open but 2 is not, so the shortcut has to find the gap and not simply offer the
    // song after the highest open one.
    again.Unlocked({0, 1, 3});
    home = PushHome(again);
    ASSERT_TRUE(home->_newSongBtn->gameObject()->activeSelf());
    EXPECT_EQ(home->_newSongText->text, GameConfig::Instance()->GetNameSong(2));

    // Not earned: nothing changes; earned: song 2 opens and its play starts.
    home->_newSongBtn->Press();
    EXPECT_FALSE(again.data->CheckLevelUnlock(2));
    again.rewardEarned = true;
    home->_newSongBtn->Press();
    // Both presses ask for the reward, including the one that was not earned.
    EXPECT_EQ(again.rewardButtons, (std::vector<std::string>{"BtnNewSong", "BtnNewSong"}));
    EXPECT_TRUE(again.data->CheckLevelUnlock(2));
    EXPECT_EQ(again.data->CurrentLevel(), 2);
    EXPECT_TRUE(again.ReachesPlay());
    again.world.ExpectNoErrors();
}

TEST(HomeMenuBase, QuestBadgeShowsForADoneQuestNotYetClaimed) {
    struct Case {
        const char* name;
        int anySong;
        int perfects;
        int noMiss;
        std::vector<bool> claimed;
        bool expectBadge;
    };
    // The claimed flags follow the quests in order: any song played, 400 perfects, a song without
    // a miss. At 400 perfects the badge shows until flag 1 is set. In the last case the first two
    // flags are set but the third quest is done and unclaimed, so the badge still shows.
    for (const Case& c : {Case{"nothing done", 0, 0, 0, {false, false, false}, false},
                          Case{"399 perfects", 0, 399, 0, {false, false, false}, false},
                          Case{"400 perfects", 0, 400, 0, {false, false, false}, true},
                          Case{"400 perfects, claimed", 0, 400, 0, {false, true, false}, false},
                          Case{"a song played", 1, 0, 0, {false, false, false}, true},
                          Case{"a song played, claimed", 1, 0, 0, {true, false, false}, false},
                          Case{"a song without a miss", 0, 0, 1, {true, true, false}, true}}) {
        SCOPED_TRACE(c.name);
        MenuWorld menus;
        menus.data->SetCountAnySong(c.anySong);
        menus.data->SetCountPerfect(c.perfects);
        menus.data->SetCountAnySongNoMiss(c.noMiss);
        menus.data->SetListClaimedQuestNoel(c.claimed);
        HomeMenuBase* home = PushHome(menus);
        EXPECT_EQ(home->notiEventNoel->activeSelf(), c.expectBadge);
    }
}

// The category picker and the seasonal event open by themselves at most once
// per install: not on a second showing of home, not after a restart.
TEST(HomeMenuBase, OncePerInstallScreensOpenOnlyTheFirstTime) {
    MenuWorld menus;
    MenuWorld::StandIn(eUIName::SelectMusicCategoryPopup);
    MenuWorld::StandIn(eUIName::NoelPopup);
    // The tutorial flag and the remote event switch are set before home is pushed, so they are in
    // place on its first entry.
    menus.data->SetIsShowTut(true);
    Varnel::FirebaseService::FirebaseRemote::Instance()->gameRemote.EventNoel = true;
    const auto opened = [&] {
        return std::make_pair(menus.manager->IsShowing(eUIName::SelectMusicCategoryPopup),
                              menus.manager->IsShowing(eUIName::NoelPopup));
    };
    const auto closeBoth = [&] {
        menus.manager->Pop(eUIName::SelectMusicCategoryPopup);
        menus.manager->Pop(eUIName::NoelPopup);
    };

    HomeMenuBase* home = PushHome(menus);
    menus.Frames(12);
    EXPECT_EQ(opened(), std::make_pair(true, true));
    EXPECT_TRUE(menus.data->ShowSelectCategory());
    EXPECT_TRUE(menus.data->isFirstBackHome());

    // Both screens must be closed first, or they would still count as showing and the second check
    // could not tell an old screen from a reopened one.
    closeBoth();
    home->Pop();
    PushHome(menus);
    menus.Frames(12);
    EXPECT_EQ(opened(), std::make_pair(false, false));

    // A restart: the player state is made again from its files.
    closeBoth();
    menus.manager->Pop(eUIName::HomeMenu);
    // The old state is destroyed and a frame passes before the new one is made, so the flags
    // checked next have to come from saved data, not from the old object.
    engine::Object::Destroy(menus.data.Get());
    menus.Frames(1);
    menus.data = engine::GameObject::Create("PlayerState")->AddComponent<GameData>();
    // If this flag had not survived the restart, the picker would be free to open again, so the
    // test stops here.
    ASSERT_TRUE(menus.data->ShowSelectCategory());
    PushHome(menus);
    menus.Frames(12);
    EXPECT_EQ(opened(), std::make_pair(false, false));
    menus.world.ExpectNoErrors();
}

TEST(HomeMenuBase, UnbuiltScreensWaitAndTheTabsSwitchPages) {
    MenuWorld menus;
    HomeMenuBase* home = PushHome(menus);
    // The picker is built: it opened on this first entry and the flag is set.
    EXPECT_TRUE(menus.data->ShowSelectCategory());
    EXPECT_TRUE(menus.manager->IsShowing(eUIName::SelectMusicCategoryPopup));
    // Tab 2 is the skin page and tab 0 the song page; the settings button is hidden while the skin
    // page is up. The skin screen itself only leaves a log line.
    home->_skinShopBtn->Press();
    EXPECT_TRUE(home->listTab[2]->activeSelf());
    EXPECT_FALSE(home->listTab[0]->activeSelf());
    EXPECT_FALSE(home->_settingBtn->gameObject()->activeSelf());
    EXPECT_TRUE(menus.world.log().Contains("SkinPopup waits"));
    home->_selectSongBtn->Press();
    EXPECT_TRUE(home->listTab[0]->activeSelf());
    EXPECT_TRUE(home->_isInHome);

    home->_btnSelectMode->Press();
    EXPECT_TRUE(menus.data->isHardMode());
    home->_btnSelectMode->Press();
    EXPECT_FALSE(menus.data->isHardMode());
    menus.world.ExpectNoErrors();
}

// A save with two entries grows to one entry per song. The stored values keep their places and the
// added ones are 0, as index 32, far past the saved two, shows.
TEST(HomeMenuBase, AnOlderSaveIsPaddedToEverySong) {
    MenuWorld menus;
    menus.data->SetListStarLevel({3, 2});
    menus.data->SetListScoreLevel({90, 40});
    PushHome(menus);
    ASSERT_EQ(menus.data->listStarLevel().size(), static_cast<std::size_t>(GameConfig::TotalLevel));
    EXPECT_EQ(menus.data->listStarLevel()[1], 2);
    EXPECT_EQ(menus.data->listStarLevel()[32], 0);
    EXPECT_EQ(menus.data->listScoreLevel().size(), static_cast<std::size_t>(GameConfig::TotalLevel));
}

// A small row of tubes one unit apart; the ball starts left of the first.
TEST(LoopBounce, AfterTheTwelfthHopTheBallStartsOverWithTheFirstHeight) {
    engine::testing::World world;
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    // The rig stays inactive until its tubes, ball and heights are in place, so the bounce does
    // not start on half-filled lists.
    rig->SetActive(false);
    auto* bounce = rig->AddComponent<LoopBounce>();
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* tube = engine::GameObject::Create("Tube", rig->transform());
        tube->transform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        bounce->listTubeInHome.emplace_back(tube->AddComponent<engine::SpriteRenderer>());
    }
    engine::GameObject* ball = engine::GameObject::Create("Ball", rig->transform());
    ball->transform()->SetPosition({-1.0f, 0.7f, 0.0f});
    bounce->ballInHome = ball->transform();
    // A zero height still hops: the peak is raised above the landing.
    bounce->listHeightStep = {1.0f, 0.0f, 2.0f, 0.5f, 1.5f};
    rig->SetActive(true);

    int frames = 0;
    // The frame budget of 5000 is shared by all three loops, so a ball that stops hopping fails
    // the checks instead of hanging the test. Hops are tested after each single step, so a loop
    // ends on the very frame its count is reached.
    while (bounce->hops() < 11 && frames++ < 5000)
        world.Step(1, 1.0 / 60.0);
    EXPECT_EQ(bounce->index, 11);
    EXPECT_EQ(bounce->indexHeight, 11 % 5);
    while (bounce->hops() < 12 && frames++ < 5000)
        world.Step(1, 1.0 / 60.0);
    // Both indices restart with the lap. Had the height index simply run on, it would be 12 % 5 =
    // 2 here, and laps would differ in their heights.
    EXPECT_EQ(bounce->index, 0);
    EXPECT_EQ(bounce->indexHeight, 0);
    // The next hop leaves from the start again (it has taken its first step), not from the last tube.
    EXPECT_LT(ball->transform()->position().x, -0.8f);
    while (bounce->hops() < 13 && frames++ < 5000)
        world.Step(1, 1.0 / 60.0);
    // Landed on the first tube, and one frame into the hop towards the second.
    EXPECT_GE(ball->transform()->position().x, 0.0f);
    // Tube 0 is at x 0 and tube 1 at x 1, so a position below 0.5 means the second hop of the lap
    // has barely begun.
    EXPECT_LT(ball->transform()->position().x, 0.5f);
    EXPECT_EQ(bounce->indexHeight, 1);
    world.ExpectNoErrors();
}

} // namespace
} // namespace menutest
