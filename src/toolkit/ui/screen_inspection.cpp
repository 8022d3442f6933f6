/*
 * Gives the UI inspector a function that lists the screens now on display. The function itself is
 * handed over, not a result, so each call walks the live managers afresh: from manager to layer
 * root, and from there to the root's active children.
 */
#include "toolkit/ui/screen_inspection.h"

#include "engine/driver/ui_dump.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

#include "toolkit/ui/canvas_manager.h"

namespace Varnel::UIManager {
namespace {

std::vector<engine::UiScreenLayer> ShowingLayers() {
    std::vector<engine::UiScreenLayer> layers;
    for (CanvasManager* manager : engine::FindObjectsOfType<CanvasManager>()) {
        for (eUIType type : kAllUITypes) {
            auto root = manager->DictMenu.find(type);
            // A type without a living root gives no layer at all, while a root with no showing
            // screen still gives one with an empty list.
            if (root == manager->DictMenu.end() || !root->second) {
                continue;
            }
            engine::GameObject* layerObject = root->second->gameObject();
            engine::UiScreenLayer layer{ToString(type), layerObject, {}};
            // Sibling order is stack order: a screen brought to the top is the last child.
            for (int i = 0; i < layerObject->childCount(); ++i) {
                engine::GameObject* child = layerObject->GetChildObject(i);
                if (!child || !child->activeInHierarchy()) {
                    continue;
                }
                // Active children that carry no BaseUI are left out.
                if (BaseUI* ui = child->GetComponent<BaseUI>()) {
                    layer.screens.push_back({ToString(ui->uiName), child});
                }
            }
            layers.push_back(std::move(layer));
        }
    }
    return layers;
}

} // namespace

void InstallScreenInspection() {
    engine::UiInspector::SetScreenSource(ShowingLayers);
}

} // namespace Varnel::UIManager
