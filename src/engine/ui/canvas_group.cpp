/*
 * Gates a UI subtree by walking from an object up through its parents and folding each enabled
 * group on the way into one Effect, which starts fully opaque and open.
 */
#include "engine/ui/canvas_group.h"

#include "engine/objects/game_object.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
    Effect effect;
    for (const GameObject* current = object; current; current = current->parentObject()) {
        bool isStopping = false;
        for (const CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            // Nested fades multiply: 0.5 under 0.5 gives 0.25.
            effect.alpha *= group->alpha;
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            isStopping = isStopping || group->ignoreParentGroups;
        }
        // Tested only after the inner loop, so every group on the stopping object still counts.
        if (isStopping) {
            break;
        }
    }
    return effect;
}

} // namespace engine
