#pragma once

#include <functional>

// What the bound counter texts read from the player state, which the toolkit
// cannot include: the game fills these when its player state registers. An
// empty hook reads as 0. Cleared with the object world. Main thread only.
struct DisplayedCounters {
    // The displayed ticket and diamond counts (they count up to the real
    // balance while a reward flies in).
    std::function<int()> coinFake;
    std::function<int()> diamondFake;
    // The song the player is on, counted from 0.
    std::function<int()> currentLevel;

    static DisplayedCounters& Get();
    static int Read(const std::function<int()>& hook) { return hook ? hook() : 0; }
};
