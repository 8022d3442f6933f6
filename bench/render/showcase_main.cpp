// Opens the showcase track in a real window (or headless with --headless),
// animates the ball for a few seconds and saves a screenshot: a manual check
// of the renderer on a real display.
#include "engine/render/frame_capture.h"
#include "engine/render/render_system.h"
#include "engine/testing/showcase_scene.h"
#include "engine/testing/world.h"
#include "engine/window/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

// Returns 0 only when the screenshot was saved; a window that cannot be opened ends the run with 1
// before anything is drawn.
int main(int argc, char** argv) {
    bool isHeadless = false;
    std::string shotPath = "render_showcase.png";
    float seconds = 2.0f;
    // An option without its value is skipped, as is an unknown one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            isHeadless = true;
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            shotPath = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::stof(argv[++i]);
    }
    engine::testing::World world;
    engine::WindowSettings settings;
    settings.headless = isHeadless;
    auto window = engine::Window::Open(settings);
    if (!window)
        return 1;
    std::printf("renderer: %s, %dx%d pixels\n", window->isSoftware() ? "software" : "GPU",
                window->pixelWidth(), window->pixelHeight());
    showcase::Scene scene = showcase::Build();
    // Time comes from the frame index, not a clock: 2 seconds give 120, and the inclusive loop
    // bound draws 121 frames, t = 0 to 2, unless a quit is requested.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int frame = 0; frame <= frames && !window->quitRequested(); ++frame) {
        window->PumpEvents();
        const float t = static_cast<float>(frame) / 60.0f;
        // The ball's time wraps every second: frame 90 places it at 0.5 while the renderer gets
        // 1.5.
        showcase::PlaceBall(scene, std::fmod(t, 1.0f));
        engine::RenderSystem::RenderFrame(t);
        // Rough pacing for a viewer; headless frames need none, as t ignores elapsed time.
        if (!isHeadless)
            SDL_Delay(16);
    }
    const bool isSaved = engine::CaptureFrame(shotPath);
    std::printf("screenshot %s: %s\n", isSaved ? "saved" : "FAILED", shotPath.c_str());
    return isSaved ? 0 : 1;
}
