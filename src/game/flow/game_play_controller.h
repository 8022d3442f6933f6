#pragma once

#include "engine/objects/ref.h"

#include "game/flow/game_manager.h"

namespace engine {
class FollowCamera;
class GameObject;
class Transform;
} // namespace engine

// The play scene's controller: on its first frame it sets the play up and
// places the current song's level under levelParent, hooked up to the play
// screen, the follow camera and the first-tap tutorial. Its revive also
// revives the level.
class GamePlayController : public GameManager {
public:
    // The play scene's follow camera: the level adds the ball to its targets
    // and clears them; its game camera is what the screens draw with.
    engine::Ref<engine::FollowCamera> followCamera;
    engine::Ref<engine::Transform> levelParent;

    // The registered GameManager, when it is a GamePlayController.
    static GamePlayController* Instance();

    void Revive() override;
    // Called by the ball at the finish.
    void TrackingVictorySong();
    void TrackingBackHome();

    // The level placed by the first frame; none when the song has no playable level.
    engine::GameObject* placedLevel() const { return level.Get(); }
    // The first frame has tried to place the level.
    bool hasPlacedLevel() const { return isLevelTried; }

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> level;
    bool isLevelTried = false;
};
