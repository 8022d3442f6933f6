#pragma once

namespace engine {

// Where the mix goes. Every device pulls its blocks from AudioSystem::Mix, so what the
// sources do is the same on every device; only who drives the clock differs.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts pulling. False, logged, when the device cannot start; the game then runs
    // silent, with sources standing still.
    virtual bool Open() = 0;
    // Stops pulling; when it returns no mixing of this device is running.
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;

    // Main thread, once per frame, with the frame's real elapsed seconds. A device with
    // its own clock (the sound card's) ignores it.
    virtual void Pull(double elapsedSec) { (void)elapsedSec; }

    // Whether the device mixes each block just before it is heard, on a clock of its own
    // (a sound card), rather than once the time it covers has passed (the virtual device).
    virtual bool mixesAhead() const { return false; }
};

} // namespace engine
