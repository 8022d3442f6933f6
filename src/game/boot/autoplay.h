#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

class LevelController;

// Plays a song by itself, for headless runs and tests: it presses the tap key
// (Z) through the engine's input queue, as a player's keyboard would, at a
// chosen offset from each node's time. Perfect taps at the node's time, Great
// 0.3 s early (while the ring is still pink), Random at an offset drawn from
// the seed (some early, some on time, some too late to count), and Miss never
// taps. The first-run tutorial's stop is answered with a tap at once in every
// mode (Miss too), since the game waits there for a tap that never comes.
//
// Lives on a persistent object and looks for the live level every frame.
class Autoplay : public engine::Behaviour {
public:
    enum class Mode { Perfect, Great, Miss, Random };

    static std::optional<Mode> ParseMode(std::string_view text);

    Mode mode = Mode::Perfect;
    std::uint32_t seed = 0;

    // Offsets from the node's time, in song seconds.
    static constexpr float kGreatOffsetSec = -0.3f;
    static constexpr float kRandomEarliestSec = -0.4f;
    static constexpr float kRandomLatestSec = 0.3f;

protected:
    void Start() override;
    void Update() override;

private:
    // The song time at which to tap node k, or none to let it pass.
    std::optional<float> TapTime(const LevelController& level, int node);
    void PressTap();

    std::mt19937 random;
    engine::Ref<LevelController> levelSeen;
    int lastTappedNode = -1;
    // The node whose tap time has been drawn, and that time.
    int plannedNode = -1;
    std::optional<float> plannedAt;
    bool isKeyDown = false;
};
