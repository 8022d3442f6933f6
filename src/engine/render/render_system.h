#pragma once

#include <SDL.h>

#include <functional>

namespace engine {

class Camera;

struct RenderStats {
    int cameras = 0;
    int triangles = 0;
    int drawCalls = 0;
};

// Draws each frame into the open window: every enabled camera, lower depth
// first (cameras with a target texture into it), then the overlay passes (the
// UI) on top at full resolution, then shows the frame. With no camera on the
// screen the backdrop gradient is drawn, so overlays never sit on black.
// Main thread only.
class RenderSystem {
public:
    // One frame. nowSec is the game time trails age by. Without a window it
    // does nothing.
    static void RenderFrame(float nowSec);
    // Draws one camera into its target right now (outside the frame), e.g. to
    // grab a video frame from a camera with a target texture.
    static void RenderCamera(Camera& camera);
    static RenderStats lastFrameStats();

    // Passes drawn after the world, lower order first (ties: registration
    // order), onto the frame at full resolution. The UI draws at order 0.
    // Returns an id for removal.
    using OverlayPass = std::function<void(SDL_Renderer*)>;
    static int AddOverlayPass(int order, OverlayPass pass);
    static void RemoveOverlayPass(int id);

    // Puts RenderFrame into the frame loop's render phase and the window's
    // event pump first into its pre-update phase (once; call it before other
    // pre-update systems, such as input, are added). Quit events then quit
    // the player loop. Also registers the image loaders of Resources.
    static void Install();
    // Drops overlay passes and cached targets (between tests).
    static void Reset();
};

} // namespace engine
