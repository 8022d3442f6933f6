#pragma once

#include <optional>

namespace engine {
class GameObject;
}

// The game's start: the scenes, templates and hooks it registers, and the
// services object that lives for the whole run.
namespace GameBoot {

// What the command line may ask of the first play. Applied once the saves are
// loaded, before the play scene is asked for.
struct StartRequest {
    std::optional<int> song; // becomes GameData.CurrentLevel
    bool hard = false;       // turns hard mode on
};

// Registers the scenes "SPL" (start-up), "Home" and "GamePlay", the screens'
// templates, and the hooks that connect the toolkit, the play screen and the
// facade to the game. Scenes, templates and hooks go with every world reset,
// so each run (and each test world) calls this once before loading "SPL".
void Install(StartRequest request = {});

// The persistent services object: the player state, the content registry, the
// remote configuration, the services facade, the scene loader and its
// overlay, sound, pools, time scale and session counting. Made by the start-up
// scene when none lives yet.
engine::GameObject* CreateServicesObject();

// Longest wait, in real seconds, for the saves, the facade and the remote values
// before the start-up scene goes on with whatever it has.
inline constexpr double kMaxStartWaitSec = 3.0;
// Real seconds the start-up banner waits for the ad services before it is asked for anyway.
inline constexpr double kMaxAdsWaitSec = 2.0;

} // namespace GameBoot
