#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine {

class Texture2D;

// An offscreen image a camera draws into (Camera::targetTexture) instead of
// the screen: video frames, previews. Its pixels change every frame it is
// drawn, so unlike Texture2D it is not immutable; share it by shared_ptr
// between the camera and whoever reads it. Main thread only.
class RenderTexture {
public:
    RenderTexture(int widthPx, int heightPx);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return widthPx; }
    int height() const { return heightPx; }

    // The renderer's target texture, created on first use; null after
    // logging when the renderer cannot make one.
    SDL_Texture* NativeTarget(SDL_Renderer* renderer);
    // A copy of the pixels (ARGB8888) or null after logging. Leaves the
    // renderer's target as it was.
    SDL_Surface* ReadPixels(SDL_Renderer* renderer);
    // The current pixels as an immutable texture (placeholder on failure).
    std::shared_ptr<const Texture2D> ToTexture2D(SDL_Renderer* renderer);

private:
    int widthPx;
    int heightPx;
    SDL_Renderer* owner = nullptr;
    SDL_Texture* native = nullptr;
    std::uint64_t generation = 0;
    bool isFailureLogged = false;
};

} // namespace engine
