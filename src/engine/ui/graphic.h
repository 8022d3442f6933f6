#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/objects/behaviour.h"

#include <cstdint>

struct SDL_Renderer;

namespace engine {

class Canvas;
class RectTransform;
class UIBatch;

// What a graphic draws with in one UI pass.
struct UIDrawContext {
    UIBatch& batch;
    SDL_Renderer* renderer;
    std::uint64_t deviceGeneration;
    Matrix4x4 localToScreen; // this graphic's local space to UI screen pixels (y up)
    float canvasScale;       // screen pixels per canvas unit
    float alpha;             // canvas groups above, multiplied
};

// Something the UI draws and hits: a coloured shape in its RectTransform.
// color is the author's colour; the tint (set by selectables' colour
// transitions and toggles' fades) multiplies it without replacing it.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // False: the pointer passes through this graphic to what lies below.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object, or null.
    Canvas* canvas() const;

    Color tint() const { return tintColor; }
    void SetTint(Color value) { tintColor = value; }
    // Moves the tint to target over duration seconds (unscaled time when
    // ignoreTimeScale); with useAlpha false the tint's alpha is left alone.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Sizes the rect to the graphic's own size (an image's sprite), if it has one.
    virtual void SetNativeSize() {}
    // Whether a screen point inside the rect hits this graphic.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Adds this graphic's triangles to the pass.
    virtual void Draw(UIDrawContext& context) = 0;

    void Update() override;

private:
    Color tintColor = Color::white();
    Color fadeFrom = Color::white();
    Color fadeTo = Color::white();
    float fadeDurationSec = 0.0f;
    float fadeElapsedSec = 0.0f;
    bool isFadeUnscaled = true;
    bool isFading = false;
};

} // namespace engine
