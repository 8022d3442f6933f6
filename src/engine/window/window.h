#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    // No window: a software renderer draws into an offscreen surface of
    // width x height pixels. Tests, benchmarks and batch runs use this.
    bool headless = false;
    // Window: size in screen points (the drawable may be larger on high-DPI
    // displays). Headless: surface size in pixels.
    int width = 540;
    int height = 960;
    std::string title;
    bool fullScreen = false;
    bool vsync = true;
};

using EventHandler = std::function<void(const SDL_Event&)>;

// The game's one drawing surface and its SDL renderer, plus the SDL event
// pump. In a window the renderer is GPU-backed when the driver offers one
// (software otherwise); headless it is SDL's software renderer on a surface.
// Either way the frame is drawn into a surface or texture that stays readable
// until the next frame begins, so a frame can be captured at any time.
// Main thread only; at most one window is open at a time.
class Window {
public:
    // Logs the SDL error and returns null when the window or its renderer
    // cannot be created.
    static std::unique_ptr<Window> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window, or null. Borrowed: never keep it across frames.
    static Window* main();

    // Changes every time a renderer is created or destroyed; resources that
    // cache renderer objects compare it to know whether theirs are still alive.
    static std::uint64_t deviceGeneration();

    SDL_Renderer* renderer() const { return sdlRenderer; }
    SDL_Window* sdlWindow() const { return window; }
    bool isHeadless() const { return window == nullptr; }
    bool isSoftware() const { return softwareBacked; }
    int pixelWidth() const { return widthPx; }
    int pixelHeight() const { return heightPx; }

    // Handlers see every SDL event the pump takes, in registration order. They
    // may be registered before any window opens. Returns an id for removal.
    static int AddEventHandler(EventHandler handler);
    static void RemoveEventHandler(int id);
    // Called once per quit event (window closed, SIGINT). The application's
    // frame loop plugs its quit in here.
    static void SetQuitHandler(std::function<void()> handler);

    // Takes every pending SDL event and forwards it. Headless runs inject
    // events with SDL_PushEvent and they travel the same way.
    void PumpEvents() { PumpAllEvents(); }
    // The same without a window (events pushed before one opens, tools); does
    // nothing while SDL's event queue is not initialised.
    static void PumpAllEvents();
    bool quitRequested() const { return isQuitRequested; }

    // Makes the frame surface the render target. Every drawing pass of a frame
    // runs between BeginFrame and EndFrame.
    void BeginFrame();
    // Shows the frame (window) or leaves it in the offscreen surface (headless).
    void EndFrame();
    // Wall time the last EndFrame spent handing the frame to the driver
    // (copy to the back buffer and present), milliseconds; 0 headless. Frame
    // statistics subtract it to see the engine's own work.
    double lastPresentMs() const { return presentMs; }
    // The same in processor time of the calling thread (see ThreadCpuSec).
    double lastPresentCpuMs() const { return presentCpuMs; }
    // Points the renderer back at the frame surface (after drawing into a
    // camera's render texture, say).
    void BindFrameTarget();

    // A copy of the last drawn frame, ARGB8888; null after logging on failure.
    SDL_Surface* ReadFrame();

    void SetFullScreen(bool isFullScreen);
    void ToggleFullScreen() { SetFullScreen(!isFullScreenNow); }
    // Headless only: a new offscreen surface of this size (pixels).
    bool ResizeHeadless(int newWidthPx, int newHeightPx);

private:
    Window() = default;
    bool CreateHeadless(int w, int h);
    bool CreateWindowed(const WindowSettings& settings);
    bool RecreateFrameTexture();
    void RefreshSize();
    void HandleOwnEvent(const SDL_Event& event);

    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Surface* offscreen = nullptr;    // headless frame
    SDL_Texture* frameTexture = nullptr; // windowed frame
    bool softwareBacked = false;
    bool isFullScreenNow = false;
    bool isQuitRequested = false;
    bool ownsVideo = false;
    int widthPx = 0;
    int heightPx = 0;
    double presentMs = 0.0;
    double presentCpuMs = 0.0;
};

} // namespace engine
