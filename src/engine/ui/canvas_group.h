#pragma once

#include "engine/objects/behaviour.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree. Effective values multiply (alpha) or
// combine with "and" (interactable, blocksRaycasts) over every enabled group
// from an object up to the canvas, stopping after a group that
// ignoreParentGroups.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the groups on object and its ancestors.
    static Effect EffectOn(const GameObject* object);
};

} // namespace engine
