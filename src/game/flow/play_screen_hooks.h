#pragma once

#include <functional>

class LevelController;

// What the play's flow asks of the play screen (the heads-up display and its
// tutorial overlay), which is built above this library: the play scene's
// set-up fills these in at start-up. An empty hook stands for "no play screen":
// a question answers false or 0 and an action does nothing, which is what a
// level running without its screen (tools, tests) wants. Cleared with the
// object world. Main thread only.
struct PlayScreenHooks {
    // The heads-up display exists (the level-end reports need it).
    std::function<bool()> isShown;
    // Stars won in this play so far, 0 to 3.
    std::function<int()> countStar;
    // Hooks the placed level up to the display: score, maximum score, lives,
    // pause, tap results and effects (the level's PlayLinks).
    std::function<void(LevelController& level)> wireLevel;

    // The first-tap tutorial: the slow-down to a stop (which lets taps in when
    // done), the way back to normal speed, and the song fade.
    std::function<void(bool isShowBtn)> slowMotion;
    std::function<void()> endSlowMotion;
    std::function<void()> fadeVolume;
    // The tutorial's dark screen with its hand and text.
    std::function<void(int alpha)> dark;
    std::function<void()> showText;
    std::function<void(float durationSec)> unDark;
    std::function<void()> disableText;
    std::function<bool()> isDark;

    static PlayScreenHooks& Get();
};
