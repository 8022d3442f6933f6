/*
 * Opens the game's single drawing surface, either an SDL window or an offscreen surface, and runs
 * its frames and events. Open builds one of the two and publishes it in a file-level pointer that
 * the static event pump uses. A windowed frame is drawn into a texture, which EndFrame copies to
 * the back buffer and presents; a headless frame stays in its surface. Size changes reach Screen
 * through RefreshSize, or straight from the headless set-up and resize. Event handlers live apart
 * from the window, so they outlast it.
 */
#include "engine/window/window.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/time/clock.h"
#include "engine/window/screen.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

Window* openWindow = nullptr;
std::uint64_t generation = 1;

// Kept for the whole process, so registrations made before Open work and survive a close. Ids
// count up from 1 and are not reused after a removal.
struct HandlerList {
    int nextId = 1;
    std::vector<std::pair<int, EventHandler>> handlers;
    std::function<void()> onQuit;
};

HandlerList& Handlers() {
    static HandlerList list;
    return list;
}

void LogSdlError(const std::string& what) {
    Debug::LogError("Window: " + what + " failed: " + SDL_GetError());
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    if (openWindow != nullptr) {
        Debug::LogError("Window: a window is already open; second window not created");
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach, so the object is made with new and
    // owned at once.
    std::unique_ptr<Window> created(new Window());
    bool isCreated = settings.headless ? created->CreateHeadless(settings.width, settings.height)
                                       : created->CreateWindowed(settings);
    if (!isCreated)
        return nullptr;
    // The draw blend mode is state of the renderer, so ResizeHeadless has to set it again on its
    // replacement.
    SDL_SetRenderDrawBlendMode(created->sdlRenderer, SDL_BLENDMODE_BLEND);
    ++generation;
    // Published only once creation has succeeded, so main() does not show a half-built window. The
    // pointer is borrowed; the caller's unique_ptr owns the window.
    openWindow = created.get();
    return created;
}

Window::~Window() {
    // Teardown runs from dependants to what they rest on: the texture belongs to the renderer, and
    // the renderer draws on the surface or window freed after it.
    if (frameTexture != nullptr)
        SDL_DestroyTexture(frameTexture);
    if (sdlRenderer != nullptr)
        SDL_DestroyRenderer(sdlRenderer);
    if (offscreen != nullptr)
        SDL_FreeSurface(offscreen);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(ownsVideo ? SDL_INIT_VIDEO : SDL_INIT_EVENTS);
    ++generation;
    if (openWindow == this)
        openWindow = nullptr;
}

Window* Window::main() {
    return openWindow;
}

std::uint64_t Window::deviceGeneration() {
    return generation;
}

// Starts only the event subsystem, so injected events can be pumped without a display. The
// clipboard then finds video off and keeps its text in the process.
bool Window::CreateHeadless(int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        LogSdlError("SDL_InitSubSystem(events)");
        return false;
    }
    // One bad side replaces both: 0x600 becomes 540x960, not 540x600.
    if (w < 1 || h < 1) {
        Debug::LogWarning("Window: headless size " + std::to_string(w) + "x" + std::to_string(h) +
                          " is not positive; using 540x960");
        w = 540;
        h = 960;
    }
    offscreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (offscreen == nullptr) {
        LogSdlError("SDL_CreateRGBSurfaceWithFormat");
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return false;
    }
    sdlRenderer = SDL_CreateSoftwareRenderer(offscreen);
    if (sdlRenderer == nullptr) {
        LogSdlError("SDL_CreateSoftwareRenderer");
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return false;
    }
    softwareBacked = true;
    widthPx = w;
    heightPx = h;
    Screen::SetSize(w, h);
    Screen::SetFullScreenFlag(false);
    return true;
}

bool Window::CreateWindowed(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogSdlError("SDL_InitSubSystem(video)");
        return false;
    }
    ownsVideo = true;
    // SDL takes the filter from this hint when a texture is created, so it must be set before the
    // frame texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.width > 0 ? settings.width : 540,
                              settings.height > 0 ? settings.height : 960, flags);
    if (window == nullptr) {
        LogSdlError("SDL_CreateWindow");
        return false;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (settings.vsync)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    sdlRenderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (sdlRenderer == nullptr) {
        Debug::LogWarning(std::string("Window: no GPU renderer (") + SDL_GetError() +
                          "); using the software renderer");
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdlRenderer == nullptr) {
        LogSdlError("SDL_CreateRenderer");
        return false;
    }
    SDL_RendererInfo info{};
    // Asked of the renderer itself, since either attempt above may have made it; if the query
    // fails the flag stays false.
    if (SDL_GetRendererInfo(sdlRenderer, &info) == 0)
        softwareBacked = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    isFullScreenNow = settings.fullScreen;
    Screen::SetFullScreenFlag(isFullScreenNow);
    // This first call also makes the frame texture, as none exists yet.
    RefreshSize();
    return true;
}

// Makes the texture at the stored widthPx by heightPx, so the caller must update those first. The
// old contents are lost. Headless runs draw into their surface and need no texture.
bool Window::RecreateFrameTexture() {
    if (window == nullptr)
        return true;
    if (frameTexture != nullptr)
        SDL_DestroyTexture(frameTexture);
    frameTexture =
        SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, widthPx, heightPx);
    if (frameTexture == nullptr) {
        // Drawing then goes straight to the back buffer; captures are only
        // valid until the frame is shown.
        Debug::LogWarning(std::string("Window: no frame texture (") + SDL_GetError() +
                          "); drawing to the back buffer");
        return false;
    }
    return true;
}

void Window::RefreshSize() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer, &w, &h) != 0) {
        LogSdlError("SDL_GetRendererOutputSize");
        return;
    }
    // A missing texture counts as a change, so a failed creation is tried again at the next
    // refresh even at the same size.
    bool isChanged = w != widthPx || h != heightPx || (window != nullptr && frameTexture == nullptr);
    widthPx = w;
    heightPx = h;
    if (isChanged)
        RecreateFrameTexture();
    Screen::SetSize(w, h);
    if (window != nullptr) {
        float ddpi = 0.0f;
        int display = SDL_GetWindowDisplayIndex(window);
        int pointWidth = 0;
        SDL_GetWindowSize(window, &pointWidth, nullptr);
        // Pixels per screen point, for the fallback density: a 1080-pixel drawable in a 540-point
        // window gives 2, so 192 dpi instead of 96.
        float pixelRatio = pointWidth > 0 ? static_cast<float>(w) / static_cast<float>(pointWidth) : 1.0f;
        if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0.0f)
            ddpi = 96.0f * pixelRatio;
        Screen::SetDpi(ddpi);
    }
}

int Window::AddEventHandler(EventHandler handler) {
    HandlerList& list = Handlers();
    int id = list.nextId++;
    list.handlers.emplace_back(id, std::move(handler));
    return id;
}

void Window::RemoveEventHandler(int id) {
    auto& handlers = Handlers().handlers;
    // An unknown or already removed id matches nothing and is ignored.
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

void Window::SetQuitHandler(std::function<void()> handler) {
    Handlers().onQuit = std::move(handler);
}

// Runs before the registered handlers get the same event, so a handler that reads Screen on a
// resize sees the new size.
void Window::HandleOwnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Nothing clears this flag, so quitRequested() stays true whatever the quit handler does.
        isQuitRequested = true;
        if (Handlers().onQuit)
            Handlers().onQuit();
        break;
    case SDL_WINDOWEVENT:
        // A move to another display can change the density without changing the size, so it
        // refreshes too.
        if (window != nullptr && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                  event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
            RefreshSize();
        // On the desktop, switching to another application is the window
        // losing focus or being minimised; coming back is the reverse. The
        // loop ignores a second notice of the same state.
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            PlayerLoop::SetApplicationPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            PlayerLoop::SetApplicationPaused(false);
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        PlayerLoop::SetApplicationPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        PlayerLoop::SetApplicationPaused(false);
        break;
    case SDL_KEYDOWN:
        // Holding the key sends repeats; without the repeat test the window would keep flipping
        // between modes.
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0 && window != nullptr)
            ToggleFullScreen();
        break;
    default:
        break;
    }
}

void Window::PumpAllEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Looked up again for each event, so the pump follows whichever window is open at that
        // moment. With none open, a quit still reaches its handler.
        if (openWindow != nullptr) {
            openWindow->HandleOwnEvent(event);
        } else if (event.type == SDL_QUIT && Handlers().onQuit) {
            Handlers().onQuit();
        }
        // A snapshot, so a handler may remove itself or register another.
        auto snapshot = Handlers().handlers;
        // A handler removed during this event still receives it from the copy, and one added now
        // starts with the next event.
        for (auto& [id, handler] : snapshot)
            if (handler)
                handler(event);
    }
}

void Window::BindFrameTarget() {
    // A null texture selects the renderer's default target: the offscreen surface when headless,
    // the back buffer in a window.
    SDL_SetRenderTarget(sdlRenderer, frameTexture);
}

void Window::BeginFrame() {
    BindFrameTarget();
}

void Window::EndFrame() {
    if (window == nullptr)
        return;
    // Only the copy and the present are timed. With vsync the wall time can include waiting for
    // the display, which is why processor time is taken separately.
    const auto start = std::chrono::steady_clock::now();
    const double startCpuSec = ThreadCpuSec();
    if (frameTexture != nullptr) {
        // The back buffer must be the target before the texture can be copied onto it. After the
        // present the texture is bound again, so later draws and reads land on it.
        SDL_SetRenderTarget(sdlRenderer, nullptr);
        SDL_RenderCopy(sdlRenderer, frameTexture, nullptr, nullptr);
    }
    SDL_RenderPresent(sdlRenderer);
    if (frameTexture != nullptr)
        SDL_SetRenderTarget(sdlRenderer, frameTexture);
    presentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    presentCpuMs = (ThreadCpuSec() - startCpuSec) * 1000.0;
}

// The caller owns the returned surface and frees it with SDL_FreeSurface. The previous target is
// put back on success and on failure, so a capture may be taken while a render texture is bound.
SDL_Surface* Window::ReadFrame() {
    SDL_Texture* previous = SDL_GetRenderTarget(sdlRenderer);
    BindFrameTarget();
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (copy == nullptr) {
        LogSdlError("SDL_CreateRGBSurfaceWithFormat");
    } else if (SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels,
                                    copy->pitch) != 0) {
        LogSdlError("SDL_RenderReadPixels");
        SDL_FreeSurface(copy);
        copy = nullptr;
    }
    SDL_SetRenderTarget(sdlRenderer, previous);
    return copy;
}

void Window::SetFullScreen(bool isFullScreen) {
    if (window == nullptr)
        return;
    if (SDL_SetWindowFullscreen(window, isFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogSdlError("SDL_SetWindowFullscreen");
        return;
    }
    // Recorded only after SDL accepts the change, so ToggleFullScreen flips from the real state.
    isFullScreenNow = isFullScreen;
    Screen::SetFullScreenFlag(isFullScreen);
    RefreshSize();
}

// Builds the new surface and renderer before touching the old pair, so a failure returns false
// with the current frame still usable. On success the old frame is gone.
bool Window::ResizeHeadless(int newWidthPx, int newHeightPx) {
    if (window != nullptr || newWidthPx < 1 || newHeightPx < 1)
        return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, newWidthPx, newHeightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        LogSdlError("SDL_CreateRGBSurfaceWithFormat");
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        LogSdlError("SDL_CreateSoftwareRenderer");
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(offscreen);
    sdlRenderer = renderer;
    offscreen = surface;
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
    // Textures made by the old renderer died with it; the new number tells caches to rebuild
    // theirs.
    ++generation;
    widthPx = newWidthPx;
    heightPx = newHeightPx;
    Screen::SetSize(newWidthPx, newHeightPx);
    return true;
}

} // namespace engine
