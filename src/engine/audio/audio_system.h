#pragma once

#include <functional>
#include <memory>
#include <span>

namespace engine {

class AudioDevice;
class AudioPlayback;

// Receives each mixed block (interleaved stereo at the output rate), on the thread that
// mixed it: the sound card's for the real device, the main thread for the virtual one.
// It must not call back into the audio API.
using AudioTap = std::function<void(std::span<const float> interleaved)>;

// The process's audio output: every live source, the device that pulls their mix, and
// the taps that listen to it. There is one output, as there is one sound card.
class AudioSystem {
public:
    // Installs the device (closing the previous one) and opens it. None leaves the game
    // silent. Main thread.
    static bool SetDevice(std::unique_ptr<AudioDevice> device);
    static AudioDevice* device();

    // Main thread, once per frame with the frame's real (unscaled) elapsed seconds: lets a
    // virtual device mix that much, and frees what finished one-shots held.
    static void Update(double elapsedSec);

    // Mixes the next `frames` frames of every source into out (overwritten), then hands
    // them to the taps. Called by devices, on their thread. A sound card's request larger
    // than one mix is made of several calls; all but the first say continuesRequest, so
    // the output knows the frames are heard after the previous call's.
    static void Mix(float* out, int frames, bool continuesRequest = false);

    // Seconds of audio mixed but not heard yet, at this instant: what a sound card still
    // has queued from its recent blocks, in frames of the output rate (a card heard at
    // its own pace, see HeardTimeline). 0 on a device that mixes only time already passed.
    // Main thread, with the audio lock held (so it agrees with the sources' positions).
    static double UnheardSecondsLocked();
    // Real seconds from now until what is mixed next starts to be heard: what a sound
    // card still holds of its last block, at its own pace. 0 on a device that mixes only
    // time already passed. Main thread.
    static double SecondsUntilNextBlock();
    // The pace at which the device takes frames, as a share of the output rate: measured
    // from a sound card's requests (1 until it has been measured), and 1 on a device that
    // mixes only time already passed, whose pace is the frame loop's. Main thread.
    static double DevicePaceRatio();

    // Returns an id for RemoveTap. Any thread.
    static int AddTap(AudioTap tap);
    static void RemoveTap(int id);

    // Hooks audio into the engine: Update runs in the frame's Audio phase with the real
    // time elapsed on the engine's clock, every world reset resets the output (Reset), and
    // Resources::Load<AudioClip> loads clips by resource path. Idempotent; the app and the
    // headless harness call it once at start-up, then install a device (after building a
    // test World, since a world reset closes the device).
    static void Install();

    // Closes the device and drops the taps (between tests, at shutdown). Sources stay
    // registered: they belong to their objects.
    static void Reset();

    // Sources join and leave the mix here (AudioPlayback does it itself).
    static void Register(AudioPlayback* playback);
    static void Unregister(AudioPlayback* playback);
};

} // namespace engine
