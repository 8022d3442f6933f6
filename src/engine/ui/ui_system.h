#pragma once

struct SDL_Renderer;

namespace engine {

struct UIStats {
    int graphics = 0;
    int drawCalls = 0;
};

// Wires the UI into the frame: pointer events in pre-update (after input),
// and the canvases drawn in the render system's overlay pass.
class UISystem {
public:
    // Once; later calls do nothing. Also installs Input.
    static void Install();
    // Draws every root canvas onto renderer (screen size from Screen).
    static void Draw(SDL_Renderer* renderer);
    static UIStats lastDrawStats();
};

} // namespace engine
