/*
 * Wraps an SDL target texture that is made on demand and remade when the renderer or the window's
 * device generation changes. Users get the handle through NativeTarget, so one from an earlier
 * generation is neither returned nor destroyed. Reading back binds the target for a moment and
 * copies it into a surface, from which a Texture2D can be made.
 */
#include "engine/render/render_texture.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/window/window.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int w, int h) : widthPx(std::max(1, w)), heightPx(std::max(1, h)) {}

RenderTexture::~RenderTexture() {
    if (native != nullptr && generation == Window::deviceGeneration())
        SDL_DestroyTexture(native);
}

SDL_Texture* RenderTexture::NativeTarget(SDL_Renderer* renderer) {
    const std::uint64_t current = Window::deviceGeneration();
    if (native != nullptr && owner == renderer && generation == current)
        return native;
    // With the generation unchanged, it is the renderer that differs; the old texture is destroyed
    // before its pointer is overwritten.
    if (native != nullptr && generation == current)
        SDL_DestroyTexture(native);
    native =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, widthPx, heightPx);
    owner = renderer;
    generation = current;
    if (native == nullptr) {
        // Creation is tried again on every call, but its failure is logged once per object.
        if (!isFailureLogged)
            Debug::LogError("RenderTexture: cannot create a " + std::to_string(widthPx) + "x" +
                            std::to_string(heightPx) + " target: " + SDL_GetError());
        isFailureLogged = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    return native;
}

SDL_Surface* RenderTexture::ReadPixels(SDL_Renderer* renderer) {
    SDL_Texture* target = NativeTarget(renderer);
    if (target == nullptr)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    // SDL_RenderReadPixels reads the bound target, hence the switch here and the switch back
    // below, which runs on failure too.
    SDL_SetRenderTarget(renderer, target);
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (copy != nullptr &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
        Debug::LogError(std::string("RenderTexture: SDL_RenderReadPixels failed: ") + SDL_GetError());
        SDL_FreeSurface(copy);
        copy = nullptr;
    }
    SDL_SetRenderTarget(renderer, previous);
    return copy;
}

std::shared_ptr<const Texture2D> RenderTexture::ToTexture2D(SDL_Renderer* renderer) {
    return Texture2D::FromSurface(ReadPixels(renderer), "RenderTexture");
}

} // namespace engine
