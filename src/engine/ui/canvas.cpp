/*
 * Tracks the enabled canvases, orders the root ones for drawing, and fits and lays them out.
 * ForceUpdateCanvases drives the pass: for each root the scaler runs first, then the rect is
 * fitted to the screen, then the layout groups beneath it run, each step building on the one
 * before. Canvases join and leave the shared list as they are enabled and disabled, and nested
 * ones are filtered out when the roots are collected.
 */
#include "engine/ui/canvas.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"
#include "engine/render/sorting_layer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace engine {

namespace {

std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

long long& EnableCounter() {
    static long long counter = 0;
    return counter;
}

// Lays out the groups under root, parents before their children (a parent
// sizes the rects its children's groups fill). Only the first enabled group of
// an object counts, as an object can be laid out one way only.
void RunLayouts(const Canvas& root, const std::vector<LayoutGroup*>& active) {
    std::vector<std::pair<int, LayoutGroup*>> under;
    for (LayoutGroup* group : active) {
        int depth = 0;
        const Transform* at = group->transform();
        // The climb ends at the root, or at null when the group belongs to another hierarchy and
        // is dropped. A group on the root itself has depth 0, one on its direct child depth 1.
        while (at != nullptr && at != root.transform()) {
            at = at->parent();
            ++depth;
        }
        if (at != nullptr)
            under.emplace_back(depth, group);
    }
    // Stable, so groups at the same depth keep the order they had in the active list.
    std::stable_sort(under.begin(), under.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, group] : under) {
        LayoutGroup* first = nullptr;
        for (LayoutGroup* candidate : group->gameObject()->GetComponents<LayoutGroup>()) {
            if (candidate->enabled()) {
                first = candidate;
                break;
            }
        }
        if (first == group)
            group->SetLayout();
    }
}

// Makes the scaled rect cover the screen exactly. On a 1920x1080 screen with scale 2, the size
// becomes 960x540 and the local scale 2; a pivot of (0.5, 0.5) puts the position at (960, 540), so
// the rect starts at the origin. World-space canvases keep their own placement.
void FitToScreen(Canvas& canvas) {
    RectTransform* rect = canvas.rectTransform();
    if (!rect || canvas.renderMode == RenderMode::WorldSpace) {
        return;
    }
    const float scale = canvas.scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector3 wantedScale(scale, scale, scale);
    // Here and below, a value is written only when it differs, so an unchanged screen causes no
    // setter calls.
    if (!(rect->localScale() == wantedScale)) {
        rect->SetLocalScale(wantedScale);
    }
    const Vector2 wantedSize = screen / scale;
    if (!(rect->sizeDelta() == wantedSize)) {
        rect->SetSizeDelta(wantedSize);
    }
    const Vector2 pivot = rect->pivot();
    const Vector3 wantedPosition(screen.x * pivot.x, screen.y * pivot.y, 0.0f);
    if (!(rect->localPosition() == wantedPosition)) {
        rect->SetLocalPosition(wantedPosition);
    }
}

} // namespace

UIEvent<>& Canvas::willRenderCanvases() {
    static UIEvent<> event;
    return event;
}

void Canvas::SetScaleFactor(float value) {
    // FitToScreen divides by the scale, so zero and negative values are raised to a small positive
    // one.
    scale = std::max(value, 0.0001f);
}

// Climbs to the very top instead of stopping at the first match, so the outermost enabled canvas
// wins. Disabled ancestors are passed over: with A enabled, B disabled below it and C below B, C's
// root is A. Without an enabled ancestor the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* object = gameObject() ? gameObject()->parentObject() : nullptr; object;
         object = object->parentObject()) {
        if (auto* canvas = object->GetComponentOfKind<Canvas>(ComponentKind::Canvas);
            canvas && canvas->enabled()) {
            root = canvas;
        }
    }
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

// Null when the object has a plain Transform, so callers must check.
RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::OnEnable() {
    // Enabling again takes a higher number, which moves the canvas behind its equals in the draw
    // order.
    enableSerial = ++EnableCounter();
    EnabledCanvases().push_back(Ref<Canvas>(this));
    if (!rectTransform()) {
        Debug::LogWarning(
            fmt::format("UI: canvas on '{}' has no RectTransform; it lays out nothing", gameObject()->name));
    }
}

void Canvas::OnDisable() {
    auto& canvases = EnabledCanvases();
    // Dead references are swept out in the same pass.
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [this](const Ref<Canvas>& ref) { return !ref || ref.Get() == this; }),
                   canvases.end());
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    auto& canvases = EnabledCanvases();
    canvases.erase(
        std::remove_if(canvases.begin(), canvases.end(), [](const Ref<Canvas>& ref) { return !ref; }),
        canvases.end());
    // Each root's layer is looked up once, not once per comparison.
    struct Root {
        Canvas* canvas;
        int layer;
    };
    std::vector<Root> found;
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* canvas = ref.Get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            found.push_back(Root{canvas, SortingLayerValue(canvas->sortingLayerName)});
        }
    }
    // Overlay canvases come last whatever their layer: an overlay on layer 0 still follows a
    // world-space canvas on layer 5. Within each of the two sets, layer decides, then
    // sortingOrder, then the order of enabling.
    std::stable_sort(found.begin(), found.end(), [](const Root& x, const Root& y) {
        const Canvas* a = x.canvas;
        const Canvas* b = y.canvas;
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay)
            return !aOverlay;
        if (x.layer != y.layer)
            return x.layer < y.layer;
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->enableSerial < b->enableSerial;
    });
    std::vector<Canvas*> roots;
    roots.reserve(found.size());
    for (const Root& root : found)
        roots.push_back(root.canvas);
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    // Collected once and shared by all roots. These are raw pointers, so no group may be destroyed
    // before the pass ends.
    const std::vector<LayoutGroup*> groups = LayoutGroup::ActiveGroups();
    for (Canvas* canvas : RootCanvasesInDrawOrder()) {
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
            // Has to precede FitToScreen, which reads the scale factor; a change made later would
            // not show until the next pass.
            scaler->Handle();
        }
        FitToScreen(*canvas);
        if (!groups.empty())
            RunLayouts(*canvas, groups);
    }
}

// Layer values are looked up by name each time the roots are collected, so a new order applies
// from the next collection.
void Canvas::SetSortingLayers(std::vector<std::string> namesInOrder) {
    SortingLayer::SetLayers(std::move(namesInOrder));
}

int Canvas::SortingLayerValue(const std::string& name) {
    return SortingLayer::GetLayerValueFromName(name);
}

} // namespace engine
