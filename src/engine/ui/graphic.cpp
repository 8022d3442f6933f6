/*
 * Gives every drawn UI element its links to rect and canvas, and a tint that can fade over time.
 * The CrossFade calls only record a start, a target and a clock; Update then advances the tint
 * each frame until the duration has passed.
 */
#include "engine/ui/graphic.h"

#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    for (GameObject* object = gameObject(); object; object = object->parentObject()) {
        if (Canvas* found = object->GetComponent<Canvas>(); found && found->enabled()) {
            return found;
        }
    }
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) {
        target.a = tintColor.a;
    }
    // Applies at once, which also keeps Update from dividing by zero.
    if (duration <= 0.0f) {
        tintColor = target;
        isFading = false;
        return;
    }
    // Starts from the tint as it is now, so interrupting a fade causes no jump.
    fadeFrom = tintColor;
    fadeTo = target;
    fadeDurationSec = duration;
    fadeElapsedSec = 0.0f;
    isFadeUnscaled = ignoreTimeScale;
    isFading = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Copies the current tint, so a colour fade in progress stops at the colour it has reached.
    Color target = tintColor;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    (void)screenPoint;
    return true;
}

void Graphic::Update() {
    if (!isFading) {
        return;
    }
    fadeElapsedSec += isFadeUnscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float t = fadeElapsedSec / fadeDurationSec;
    tintColor = Color::Lerp(fadeFrom, fadeTo, t);
    isFading = t < 1.0f;
}

} // namespace engine
