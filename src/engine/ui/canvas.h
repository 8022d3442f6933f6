#pragma once

#include "engine/objects/behaviour.h"
#include "engine/objects/ref.h"
#include "engine/ui/ui_event.h"

#include <string>
#include <vector>

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas fills the screen: its RectTransform is
// sized to the screen divided by scaleFactor and scaled by it, so its
// children are laid out in canvas units (the reference resolution's pixels
// when a CanvasScaler sets the factor) and drawn in screen pixels.
//
// Drawing order: camera canvases before overlay canvases; within each, lower
// sorting layer first, then lower sortingOrder, then the order in which they
// were enabled. Inside a canvas, tree order: a later sibling draws above and
// is hit before an earlier one. A ScreenSpaceCamera canvas is laid out and
// drawn like an overlay after the world pass (there is no depth between the
// world and the UI here); worldCamera and planeDistance are kept for callers.
// WorldSpace canvases are drawn the same way at their own transform.
class Canvas : public Behaviour {
public:
    Canvas() { MarkKind(ComponentKind::Canvas); }
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    float referencePixelsPerUnit = 100.0f;

    float scaleFactor() const { return scale; }
    // Clamped to at least 0.0001.
    void SetScaleFactor(float value);

    // The outermost enabled canvas above (or at) this one.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Applies scalers, fits root canvases to the screen and runs layout
    // groups, so that rects are current. The UI system runs it before
    // raycasts and before drawing; call it after building UI to read rects
    // within the same frame.
    static void ForceUpdateCanvases();
    // Runs at the start of every UI drawing pass, before layout, so that
    // components fitting the UI to the screen can re-check it once per frame.
    static UIEvent<>& willRenderCanvases();

    // Enabled root canvases in drawing order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    // The sorting layers shared with world renderers (see SortingLayer).
    static void SetSortingLayers(std::vector<std::string> namesInOrder);
    static int SortingLayerValue(const std::string& name);

    void OnEnable() override;
    void OnDisable() override;

private:
    float scale = 1.0f;
    long long enableSerial = 0;
};

} // namespace engine
