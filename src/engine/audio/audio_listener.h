#pragma once

namespace engine {

// The ear of the scene: one gain over everything the game plays, applied to
// the final mix. 1 is full volume, 0 silence; values are clamped to [0, 1].
// Set on the main thread, read by the mixer on the sound card's thread.
// Back to 1 at every world reset.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float value);
};

} // namespace engine
