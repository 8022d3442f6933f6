/*
 * Draws each frame by gathering the world's cameras, renderers and lights once and then drawing
 * that same scene for every camera. World pixels go to a camera's own texture, to a scaled image
 * that is stretched over the window, or straight to the window frame; overlays follow at full
 * size. Renderers record into one shared draw list, which is submitted once per camera. Install
 * hooks this into the player loop, while the process-wide SystemState keeps overlays, statistics
 * and the scaled image between frames.
 */
#include "engine/render/render_system.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/image_resources.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/world_drawer.h"
#include "engine/time/time.h"
#include "engine/window/window.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A scene without a directional light still reads as 3D: a soft key light
// from the upper left, in front.
const LightSample kDefaultKeyLight{
    true, Vector3(0.35f, -0.75f, 0.55f).normalized(), {}, Color::white(), 0.85f, 0.0f};
// Glow of a point light: radius as a share of its range, and the intensity at
// which it reaches full strength.
constexpr float kHaloRadiusPerRange = 0.22f;
constexpr float kHaloFullIntensity = 6.0f;

struct Overlay {
    int id;
    int order;
    RenderSystem::OverlayPass pass;
};

struct SystemState {
    std::vector<Overlay> overlays;
    int nextOverlayId = 1;
    RenderStats stats;
    DrawList drawList;
    // The scaled world image when the render scale is not 1.
    std::unique_ptr<RenderTexture> scaledWorld;
    bool isInstalled = false;
};

SystemState& State() {
    static SystemState state;
    return state;
}

// Raw pointers into the live world, valid only while those components exist: gather it anew for
// each draw and don't keep it.
struct FrameScene {
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<const Light*> haloLights;
    LightingEnvironment env;
};

FrameScene GatherScene() {
    FrameScene scene;
    scene.env.ambient = RenderSettings::ambientLight();
    bool hasDirectional = false;
    detail::VisitWorldComponents(false, [&](Component* c) {
        if (c->IsKind(ComponentKind::Renderer)) {
            if (auto* renderer = static_cast<Renderer*>(c); renderer->isDrawn())
                scene.renderers.push_back(renderer);
        } else if (c->IsKind(ComponentKind::Camera)) {
            scene.cameras.push_back(static_cast<Camera*>(c));
        } else if (c->IsKind(ComponentKind::Light)) {
            auto* light = static_cast<const Light*>(c);
            // Lights at zero or below drop out before hasDirectional is set, so a directional
            // light dimmed to 0 brings in the default key light.
            if (light->intensity <= 0.0f)
                return true;
            LightSample sample;
            sample.color = light->color;
            sample.intensity = light->intensity;
            sample.range = light->range;
            if (light->type == LightType::Directional) {
                sample.isDirectional = true;
                sample.direction = light->transform()->forward().normalized();
                hasDirectional = true;
            } else {
                sample.isDirectional = false;
                sample.position = light->transform()->position();
                if (light->drawHalo)
                    scene.haloLights.push_back(light);
            }
            scene.env.lights.push_back(sample);
        }
        return true;
    });
    if (!hasDirectional)
        scene.env.lights.push_back(kDefaultKeyLight);
    // Stable, so cameras of equal depth keep the order in which the world visit found them.
    std::stable_sort(scene.cameras.begin(), scene.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return scene;
}

// Draws camera into the bound target of targetHeight pixels, with view
// already sized to that target.
void DrawCamera(SDL_Renderer* renderer, const Camera& camera, const CameraView& view, float targetHeight,
                const FrameScene& scene) {
    SystemState& state = State();
    // The view measures y up from the bottom, SDL down from the top. With a target 720 high, a
    // view at pixelY 0 and 360 high gets clip.y = 720 - 0 - 360 = 360, the lower half.
    const SDL_Rect clip{static_cast<int>(std::lround(view.pixelX)),
                        static_cast<int>(std::lround(targetHeight - view.pixelY - view.pixelHeight)),
                        static_cast<int>(std::lround(view.pixelWidth)),
                        static_cast<int>(std::lround(view.pixelHeight))};
    SDL_RenderSetClipRect(renderer, &clip);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        DrawVerticalGradient(renderer, clip, RenderSettings::backgroundTop(),
                             RenderSettings::backgroundMiddle(), RenderSettings::backgroundBottom());
        break;
    case CameraClearFlags::SolidColor: {
        const Color c = camera.backgroundColor;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r8(), c.g8(), c.b8(), 255);
        SDL_RenderFillRect(renderer, &clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        break;
    }
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing:
        break;
    }

    // The list is shared by all cameras, so the previous camera's contents must go first.
    state.drawList.Clear();
    const int defaultLayer = state.drawList.currentSortingLayer();
    WorldDrawer drawer(view, targetHeight, state.drawList, renderer);
    for (Renderer* item : scene.renderers) {
        const int layer = item->gameObject()->layer;
        // Shifting by a layer outside 0..31 would be undefined or overflow the mask, so such
        // objects skip the test and every camera draws them. Layer 5 tests bit value 32.
        if (layer >= 0 && layer < 32 && (camera.cullingMask & (1 << layer)) == 0)
            continue;
        state.drawList.SetSortingLayer(item->sortingLayerValue());
        CallGuarded(
            "Render", [item] { return item->name() + " Render"; }, [&] { item->Render(drawer, scene.env); });
    }
    // Without this the glows would be recorded under the sorting layer of the last renderer drawn.
    state.drawList.SetSortingLayer(defaultLayer);
    for (const Light* light : scene.haloLights) {
        const int layer = light->gameObject()->layer;
        if (layer >= 0 && layer < 32 && (camera.cullingMask & (1 << layer)) == 0)
            continue;
        // Intensity 3 gives 3 / 6 = 0.5, half the light's colour; 6 and above give the full
        // colour.
        const float strength = std::min(1.0f, light->intensity / kHaloFullIntensity);
        const Color glow(light->color.r * strength, light->color.g * strength, light->color.b * strength,
                         1.0f);
        drawer.DrawGlow(light->transform()->position(), light->range * kHaloRadiusPerRange, glow, 0);
    }
    // Summed, not assigned: RenderFrame zeroes the figures at its start, whereas a RenderCamera
    // call adds to those already there.
    state.stats.triangles += state.drawList.triangleCount();
    state.stats.drawCalls += state.drawList.Submit(renderer);
    ++state.stats.cameras;
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Works on a copy, so the camera's own view keeps its full size. At scale 0.5 a 1280x720 view
// becomes 640x360.
CameraView ScaledView(CameraView view, float scale) {
    view.pixelX *= scale;
    view.pixelY *= scale;
    view.pixelWidth *= scale;
    view.pixelHeight *= scale;
    return view;
}

} // namespace

void RenderSystem::RenderFrame(float nowSec) {
    Window* window = Window::main();
    if (window == nullptr)
        return;
    SystemState& state = State();
    state.stats = RenderStats{};
    SDL_Renderer* renderer = window->renderer();
    window->BeginFrame();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    FrameScene scene = GatherScene();
    // Trails advance once per frame, before any camera draws, so several cameras show the same
    // trail; RenderCamera doesn't advance them. A trail that isn't drawn is not in the list and
    // doesn't advance either.
    for (Renderer* item : scene.renderers)
        if (item->IsKind(ComponentKind::TrailRenderer))
            static_cast<TrailRenderer*>(item)->Advance(nowSec);

    const float scale = GraphicsSettings::currentRenderPipeline()->renderScale();
    const bool isScaled = std::fabs(scale - 1.0f) > 1e-3f;
    const int frameW = window->pixelWidth(), frameH = window->pixelHeight();
    // At least one pixel: a width of 4 at scale 0.1 would round to 0.
    const int scaledW = std::max(1, static_cast<int>(std::lround(frameW * scale)));
    const int scaledH = std::max(1, static_cast<int>(std::lround(frameH * scale)));
    SDL_Texture* scaledTarget = nullptr;
    if (isScaled) {
        if (!state.scaledWorld || state.scaledWorld->width() != scaledW ||
            state.scaledWorld->height() != scaledH)
            state.scaledWorld = std::make_unique<RenderTexture>(scaledW, scaledH);
        scaledTarget = state.scaledWorld->NativeTarget(renderer);
        // If the target can't be created, scaledTarget stays null and the cameras below draw
        // straight into the window at full size.
        if (scaledTarget != nullptr) {
            SDL_SetRenderTarget(renderer, scaledTarget);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
    }

    bool isScreenDrawn = false;
    for (Camera* camera : scene.cameras) {
        if (camera->targetTexture) {
            SDL_Texture* target = camera->targetTexture->NativeTarget(renderer);
            // A texture camera whose target can't be made is skipped; like every texture camera it
            // leaves isScreenDrawn as it was.
            if (target == nullptr)
                continue;
            // The texture isn't cleared here, so unless the camera's clear flags fill it, earlier
            // pixels stay under the new ones.
            SDL_SetRenderTarget(renderer, target);
            DrawCamera(renderer, *camera, camera->view(), static_cast<float>(camera->targetTexture->height()),
                       scene);
            continue;
        }
        isScreenDrawn = true;
        if (scaledTarget != nullptr) {
            // Bound again for each camera because a texture camera in between may have moved the
            // target.
            SDL_SetRenderTarget(renderer, scaledTarget);
            DrawCamera(renderer, *camera, ScaledView(camera->view(), scale), static_cast<float>(scaledH),
                       scene);
        } else {
            window->BindFrameTarget();
            DrawCamera(renderer, *camera, camera->view(), static_cast<float>(frameH), scene);
        }
    }
    window->BindFrameTarget();
    if (isScreenDrawn && scaledTarget != nullptr) {
        // NativeTarget sets alpha blending on a new texture; the world image must replace the
        // frame's pixels instead, whatever alpha the drawing left in it.
        SDL_SetTextureBlendMode(scaledTarget, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, scaledTarget, nullptr, nullptr);
    }
    if (!isScreenDrawn) {
        const SDL_Rect all{0, 0, frameW, frameH};
        DrawVerticalGradient(renderer, all, RenderSettings::backgroundTop(),
                             RenderSettings::backgroundMiddle(), RenderSettings::backgroundBottom());
    }

    // A snapshot: a pass may add or remove passes.
    std::vector<Overlay> overlays = state.overlays;
    for (const Overlay& overlay : overlays) {
        // Rebound before each pass, so one that switches targets doesn't redirect the next.
        window->BindFrameTarget();
        CallGuarded("Render", "overlay pass " + std::to_string(overlay.id), [&] { overlay.pass(renderer); });
    }
    window->EndFrame();
}

// Gathers the scene afresh and ignores the render scale, even when drawing to the window. The
// earlier render target is bound again at the end; the early returns come before it is changed.
void RenderSystem::RenderCamera(Camera& camera) {
    Window* window = Window::main();
    if (window == nullptr)
        return;
    SDL_Renderer* renderer = window->renderer();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    FrameScene scene = GatherScene();
    float targetHeight = static_cast<float>(window->pixelHeight());
    if (camera.targetTexture) {
        SDL_Texture* target = camera.targetTexture->NativeTarget(renderer);
        if (target == nullptr)
            return;
        SDL_SetRenderTarget(renderer, target);
        targetHeight = static_cast<float>(camera.targetTexture->height());
    } else {
        window->BindFrameTarget();
    }
    DrawCamera(renderer, camera, camera.view(), targetHeight, scene);
    SDL_SetRenderTarget(renderer, previous);
}

RenderStats RenderSystem::lastFrameStats() {
    return State().stats;
}

int RenderSystem::AddOverlayPass(int order, OverlayPass pass) {
    SystemState& state = State();
    const int id = state.nextOverlayId++;
    // upper_bound finds the place after all equal orders: adding order 0 to 0, 0, 5 inserts at
    // index 2, which keeps ties in registration order.
    auto at = std::upper_bound(state.overlays.begin(), state.overlays.end(), order,
                               [](int value, const Overlay& o) { return value < o.order; });
    state.overlays.insert(at, Overlay{id, order, std::move(pass)});
    return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
    std::erase_if(State().overlays, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::Install() {
    SystemState& state = State();
    // The flag is not cleared by Reset, so the loop systems are added once however often tests
    // reset.
    if (state.isInstalled)
        return;
    state.isInstalled = true;
    PlayerLoop::AddSystem(LoopPhase::PreUpdate, "window events", [] { Window::PumpAllEvents(); });
    PlayerLoop::AddSystem(LoopPhase::Render, "render", [] { RenderFrame(Time::time()); });
    ResetHooks::Register("render", [] { RenderSettings::Reset(); });
    RegisterImageLoaders();
    Window::SetQuitHandler([] { PlayerLoop::Quit(); });
}

// nextOverlayId keeps counting, so an id handed out before a reset can't remove a pass added after
// it.
void RenderSystem::Reset() {
    SystemState& state = State();
    state.overlays.clear();
    state.scaledWorld.reset();
    state.stats = RenderStats{};
    RenderSettings::Reset();
}

} // namespace engine
