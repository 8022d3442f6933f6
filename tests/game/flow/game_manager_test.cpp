/*
 * Drives GameManager through set-up, loss, revive, skip and collecting in a scene that holds just
 * GameData and the manager. Play builds that scene and runs the first frame, after which the
 * manager should be in the playing state. The tests then call the manager, let game time pass
 * where a popup is delayed, and compare the popup counts with the song's record in GameData.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "game/flow/game_manager.h"
#include "game/state/game_data.h"
#include "toolkit/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The popups belong to the menus; here they are only counted.
class CountingGameManager : public GameManager {
public:
    int losePopups = 0;
    int revivePopups = 0;
    void ShowLosePopup() override { ++losePopups; }
    void ShowRevivePopup() override { ++revivePopups; }
};

// A play scene reduced to the player state and the controller, past its first frame.
struct Play {
    // Declared first, so the world exists before the constructor body creates objects in it and is
    // the last member to be destroyed. The two pointers below are plain references into the scene.
    engine::testing::World world;
    GameData* data = nullptr;
    CountingGameManager* manager = nullptr;

    explicit Play(int song = 4) {
        // Without a screen manager the heads-up display cannot be pushed.
        world.AllowError("CanvasManageris Null");
        data = engine::GameObject::Create("Services")->AddComponent<GameData>();
        // The song is chosen before the manager is added, since set-up copies it into currentLevel
        // and counts a play for it.
        data->SetCurrentLevel(song);
        manager = engine::GameObject::Create("GamePlay")->AddComponent<CountingGameManager>();
        world.Step();
    }
    // Reads the record afresh on each call, so a test sees what the manager has saved since.
    const Varnel::SaveData::LevelPlayInfoData& Stats(int song) { return data->GetLevelPlayInfoData(song); }
};

TEST(GameManager, SetUpCountsOnePlayOfTheCurrentSong) {
    Play play(4);
    EXPECT_TRUE(play.manager->IsGamePlayStatus(GameManager::GamePlayState::playing));
    EXPECT_EQ(play.manager->currentLevel, 4);
    EXPECT_EQ(play.manager->gameMode, GameManager::GameModeName::chill);
    EXPECT_EQ(play.Stats(4).playCount, 1);
    EXPECT_EQ(play.data->CurrentSongID_Tut(), 4) << "the first song ever played is remembered";
    play.world.ExpectNoErrors();
}

TEST(GameManager, SongStatisticSavedAtItsLargestStaysThere) {
    Play play(4);
    // A copy, because Stats gives a const reference. The changed record reaches the player state
    // only through SetLevelPlayInfoData.
    Varnel::SaveData::LevelPlayInfoData record = play.Stats(4);
    record.replayCount = std::numeric_limits<int>::max();
    play.data->SetLevelPlayInfoData(record);
    // Would normally add one. At the largest int that addition would overflow, which is undefined
    // for signed numbers, so the count has to stop there.
    play.manager->TrackingReplay(GameManager::LocationTracking::gameplay);
    EXPECT_EQ(play.Stats(4).replayCount, std::numeric_limits<int>::max());
    play.world.ExpectNoErrors();
}

// Measured from the losses, the checks fall at 0.9, 1.1 and 3.1 seconds: no popup, one, and still
// one. The second Lose() must neither add to loseCount nor start a second delay.
TEST(GameManager, SecondLossIsIgnoredAndTheResultOpensOnceAfterTheDelay) {
    Play play;
    play.manager->Lose();
    play.manager->Lose();
    play.world.StepSeconds(0.9);
    EXPECT_EQ(play.manager->losePopups, 0) << "the result waits delayTimeShowLose of game time";
    play.world.StepSeconds(0.2);
    EXPECT_EQ(play.manager->losePopups, 1);
    play.world.StepSeconds(2.0);
    EXPECT_EQ(play.manager->losePopups, 1);
    EXPECT_EQ(play.Stats(4).loseCount, 1);
    EXPECT_FALSE(play.manager->CanCheckGameplay());
    play.world.ExpectNoErrors();
}

TEST(GameManager, OneReviveIsOfferedThenTheNextCheckLoses) {
    Play play;
    int revivePosts = 0;
    // Registered before the first offer, so the single post expected after Revive() also shows
    // that offering a revive posts nothing.
    Varnel::EventDispatcher::RegisterListener(
        Varnel::EventID::PlayerRevive,
        Varnel::EventListener(
            play.manager, "count",
            [&](engine::Component*, const std::optional<Varnel::EventParams>&) { ++revivePosts; }));

    play.manager->CheckRevive();
    play.manager->CheckRevive(); // already offering: nothing more
    play.world.Step();
    EXPECT_TRUE(play.manager->IsGamePlayStatus(GameManager::GamePlayState::revive));
    EXPECT_EQ(play.manager->revivePopups, 1);

    play.manager->Revive();
    EXPECT_TRUE(play.manager->IsGamePlayStatus(GameManager::GamePlayState::playing));
    EXPECT_EQ(revivePosts, 1);

    // The revive has been used, so this check goes to a loss instead of a second offer.
    play.manager->CheckRevive();
    // Long enough to outlast the delay before the lose popup.
    play.world.StepSeconds(1.5);
    EXPECT_TRUE(play.manager->IsGamePlayStatus(GameManager::GamePlayState::lose));
    EXPECT_EQ(play.manager->revivePopups, 1);
    EXPECT_EQ(play.manager->losePopups, 1);
    play.world.ExpectNoErrors();
}

// The skip is still counted for song 32, though the current song does not move on to 33.
TEST(GameManager, SkipAtTheLastSongStaysOnIt) {
    Play play(32);
    play.manager->SkipLevel(GameManager::LocationTracking::gameplay);
    EXPECT_EQ(play.data->CurrentLevel(), 32);
    EXPECT_EQ(play.Stats(32).skipCount, 1);
    play.world.ExpectNoErrors();
}

TEST(GameManager, CollectedResourcesCountTicketsAndDiamondsOnly) {
    struct Case {
        ItemResourceType type;
        int coins;
        int diamonds;
    };
    // Tickets are added to the coin counter and diamonds to their own. Skins and steps change
    // neither, even with an amount of 5.
    for (const Case& c : {Case{ItemResourceType::ticket, 5, 0}, Case{ItemResourceType::Diamond, 0, 5},
                          Case{ItemResourceType::Skin, 0, 0}, Case{ItemResourceType::Step, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new scene for each type, so both counters start from zero.
        Play play;
        play.manager->CollectResources(c.type, 5);
        EXPECT_EQ(play.manager->CoinCollected(), c.coins);
        EXPECT_EQ(play.manager->DiamondCollected(), c.diamonds);
    }
}

} // namespace
