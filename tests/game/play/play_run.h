#pragma once

#include "engine/objects/ref.h"
#include "engine/testing/world.h"

#include "game/level/level_data.h"
#include "game/play/level_controller.h"
#include "game/state/game_data.h"
#include "game/support/even_level.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}
namespace Varnel::FirebaseService {
class FirebaseRemote;
}

namespace playtest {

using leveltest::EvenLevel;

struct RunOptions {
    bool hardMode = false;
    // Lives need the remote switch, which the content's defaults turn on.
    bool lives = false;
    // Create the player state (otherwise the level runs on its own).
    bool playerState = true;
};

// One play in a headless world, one fixed step per 0.02 s frame, with a
// recording stand-in for the heads-up display and the revive popup.
class PlayRun {
public:
    explicit PlayRun(RunOptions options = {});

    // Places the level, runs its set-up frame and starts the song (as the
    // countdown would). dressLevel, when given, adds to the level's tree
    // before it is placed (what a level file cannot carry).
    LevelController& Play(const LevelData& level,
                          std::function<void(engine::GameObject& root)> dressLevel = {});
    // Frames until the song clock has reached timeSec.
    void RunUntil(float timeSec);
    void Frames(int count);
    // A tap by the button, between frames.
    void Tap() { level->ButtonDown(); }
    RingZoom* RingOfNode(int node) const;

    engine::testing::World world;
    engine::Ref<GameData> data;
    engine::Ref<LevelController> level;

    // The judgement's score each time the display was told it rose.
    int hudScore = 0;
    int maxScore = -1;
    std::vector<int> lostIcons;
    int iconResets = 0;
    int revivePopups = 0;
    std::vector<bool> pauses;
    std::vector<TapResult> shownResults;
};

} // namespace playtest
