#pragma once

#include <memory>
#include <string_view>

namespace Varnel::UIManager {

// What the screen manager needs from the music player: the menu scene starts
// its music, every other scene stops it. Without a registered player the
// requests go to the scene's AudioManager when there is one, and are dropped
// silently otherwise (a test world, a tool). Register one to send them
// elsewhere. Main thread only.
class MenuMusic {
public:
    virtual ~MenuMusic() = default;
    // variant -1: a random variant of the music.
    virtual void PlayMusic(std::string_view musicName, bool loop, int variant) = 0;
    virtual void StopMusic() = 0;

    // Replaces the registered player; nullptr unregisters. Cleared with the object world.
    static void Register(std::shared_ptr<MenuMusic> player);
    static MenuMusic* Get();
};

} // namespace Varnel::UIManager
