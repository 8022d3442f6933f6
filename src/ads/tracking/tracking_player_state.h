#pragma once

#include <functional>

// What the analytics events read of the player state: songs started so far and
// the selected ball and step skins. The game registers its player state at
// start-up; until then (and with none registered) every value is 0.
class TrackingPlayerState {
public:
    struct Source {
        std::function<int()> playCount;
        std::function<int()> skinSelectedID;
        std::function<int()> stepSelectedID;
    };

    // Cleared on every world reset.
    static void SetSource(Source source);

    static int PlayCount();
    static int SkinSelectedID();
    static int StepSelectedID();
};
