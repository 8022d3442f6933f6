/*
 * Saves the window's frame as a PNG, either at once or at a set time of the run. An argument
 * string is parsed into a request, and Install wraps that in a ScheduledScreenshot checked at the
 * end of each frame. When its time has come it calls CaptureFrame, and the outcome goes to the
 * callback.
 */
#include "engine/render/frame_capture.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/time/time.h"
#include "engine/window/window.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace engine {

bool CaptureFrame(const std::string& path) {
    Window* window = Window::main();
    if (window == nullptr) {
        Debug::LogError("Capture: no window is open (file='" + path + "'); nothing saved");
        return false;
    }
    if (path.empty()) {
        Debug::LogError("Capture: empty file path; nothing saved");
        return false;
    }
    // Passing an error code keeps create_directories from throwing; a folder that could not be
    // made surfaces as a failed PNG write further down.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    SDL_Surface* frame = window->ReadFrame();
    if (frame == nullptr)
        return false;
    // The frame is opaque; saving its alpha would make viewers show garbage
    // wherever a pass left alpha below 255.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    // Released before the null check, so the source surface is freed whether or not the conversion
    // worked.
    SDL_FreeSurface(frame);
    if (opaque == nullptr) {
        Debug::LogError("Capture: SDL_ConvertSurfaceFormat failed (file='" + path + "'): " + SDL_GetError());
        return false;
    }
    int result = IMG_SavePNG(opaque, path.c_str());
    SDL_FreeSurface(opaque);
    if (result != 0) {
        Debug::LogError("Capture: cannot write PNG (file='" + path + "'): " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<ScreenshotRequest> ParseScreenshotArgument(const std::string& argument) {
    ScreenshotRequest request;
    std::string::size_type at = argument.rfind('@');
    request.path = argument.substr(0, at);
    if (at != std::string::npos) {
        const std::string seconds = argument.substr(at + 1);
        try {
            std::size_t used = 0;
            request.atSeconds = std::stof(seconds, &used);
            // stof stops at the first character it cannot use, so "2s" reads as 2 with one
            // character used; comparing lengths rejects it. It also accepts "nan" and "inf", hence
            // the finite check. Its own exceptions, for empty or out-of-range text, end in the
            // same handler.
            if (used != seconds.size() || !std::isfinite(request.atSeconds) || request.atSeconds < 0.0f)
                throw std::invalid_argument(seconds);
        } catch (const std::exception&) {
            Debug::LogError("Capture: bad screenshot time '" + seconds + "' (argument='" + argument +
                            "'); no screenshot");
            return std::nullopt;
        }
    }
    if (request.path.empty()) {
        Debug::LogError("Capture: screenshot argument '" + argument + "' has no path; no screenshot");
        return std::nullopt;
    }
    return request;
}

bool ScheduledScreenshot::AfterFrame(float elapsedSec) {
    // The small tolerance lets a time just short of the target through despite float rounding.
    // With atSeconds 0 the first call captures.
    if (done || elapsedSec + 1e-6f < request.atSeconds)
        return false;
    // Set before the capture, so a failed one is not tried again on the next frame.
    done = true;
    saved = CaptureFrame(request.path);
    if (saved)
        Debug::Log("Capture: screenshot saved to " + request.path);
    return true;
}

void ScheduledScreenshot::Install(ScreenshotRequest request, std::function<void(bool isSaved)> onDone) {
    // Shared, so copies of the callback use one done flag. The system stays registered after the
    // capture, but AfterFrame then returns false, so onDone runs once.
    auto shot = std::make_shared<ScheduledScreenshot>(std::move(request));
    PlayerLoop::AddSystem(LoopPhase::EndOfFrame, "screenshot", [shot, onDone = std::move(onDone)] {
        if (shot->AfterFrame(Time::unscaledTime()) && onDone)
            onDone(shot->isSaved());
    });
}

} // namespace engine
