#pragma once

#include "toolkit/core/singleton_component.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Places a song's level in the scene: the level file at levelPath plus the
// song's number ("Levels/MusicSong_5"), read and checked as it is built, with
// the ball's contacts with the level's triggers wired up.
class LoadLevelManager : public SingletonComponent<LoadLevelManager> {
public:
    static inline const std::string kDefaultLevelPath = "Levels/MusicSong_";
    std::string levelPath = kDefaultLevelPath;

    // Builds the level of the current song (GameData.CurrentLevel; callers
    // pass the same as level) at the origin under parent (the scene root when
    // null). A song without a level file, or one whose file fails its checks,
    // logs why and places nothing: the result is then null.
    engine::GameObject* LoadLevelByTemplate(int level, engine::Transform* parent);
    // Loads the scene "Level_<level>" without the transition overlay.
    void LoadByScene(int level);

    // The resource path of a song's level.
    std::string LevelResourcePath(int level) const { return levelPath + std::to_string(level); }

    // Starts reading the level file of a song about to be played, at the
    // default path, on a worker thread: its build then only waits for what is
    // left of the reading. Main thread only.
    static void PrefetchLevel(int level);
};

// Gives a placed level what its ball needs to meet the triggers: a kinematic
// body and sphere on the ball (which the level moves by its transform) with its
// BallController, and a trigger box on every tagged trigger.
void ArmLevelTriggers(engine::GameObject& levelRoot);
