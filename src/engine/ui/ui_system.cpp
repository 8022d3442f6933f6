/*
 * Connects the canvases to the frame loop and draws them. Install registers a pre-update step that
 * handles pointer events and an overlay pass that calls Draw; Draw walks each root canvas in draw
 * order and lets its graphics submit to one shared batch. The installation flags and the last
 * draw's counts live in a single static state.
 */
#include "engine/ui/ui_system.h"

#include "engine/input/input.h"
#include "engine/loop/player_loop.h"
#include "engine/objects/game_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_tree.h"
#include "engine/window/screen.h"
#include "engine/window/window.h"

namespace engine {

namespace {

struct SystemState {
    bool isLoopInstalled = false;
    int overlayPassId = -1;
    UIStats stats;
};

SystemState& State() {
    static SystemState state;
    return state;
}

} // namespace

void UISystem::Install() {
    Input::Install();
    SystemState& state = State();
    // The loop step and reset hook are added once per process, while the overlay pass below is
    // replaced on every call.
    if (!state.isLoopInstalled) {
        state.isLoopInstalled = true;
        PlayerLoop::AddSystem(LoopPhase::PreUpdate, "UI events", [] {
            // Canvases are updated first, so events are processed after any pending canvas
            // changes.
            Canvas::ForceUpdateCanvases();
            EventSystem::Process();
        });
        ResetHooks::Register("UI events", [] {
            EventSystem::Reset();
            Canvas::willRenderCanvases().RemoveAllListeners();
        });
    }
    // The render system may have dropped its passes (between tests): add ours again.
    if (state.overlayPassId >= 0) {
        RenderSystem::RemoveOverlayPass(state.overlayPassId);
    }
    state.overlayPassId =
        RenderSystem::AddOverlayPass(0, [](SDL_Renderer* renderer) { UISystem::Draw(renderer); });
}

void UISystem::Draw(SDL_Renderer* renderer) {
    // Listeners run before the update, so canvas changes they make can still reach this frame.
    Canvas::willRenderCanvases().Invoke();
    Canvas::ForceUpdateCanvases();
    UIStats stats;
    UIBatch batch(renderer, Screen::height());
    const std::uint64_t generation = Window::deviceGeneration();
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        VisitCanvasTree(*canvas, [&](const UITreeVisit& visit) {
            if (visit.alpha <= 0.0f) {
                return;
            }
            // The batch keeps its clip between graphics, so it is set for each one, including back
            // to none.
            batch.SetClip(visit.clip);
            UIDrawContext context{batch,
                                  renderer,
                                  generation,
                                  visit.graphic->transform()->localToWorldMatrix(),
                                  visit.canvasScale,
                                  visit.alpha};
            visit.graphic->Draw(context);
            ++stats.graphics;
        });
    }
    batch.SetClip(std::nullopt);
    batch.Flush();
    // Read only after Flush, since pending runs are not drawn until then.
    stats.drawCalls = batch.drawCalls();
    State().stats = stats;
}

UIStats UISystem::lastDrawStats() {
    return State().stats;
}

} // namespace engine
