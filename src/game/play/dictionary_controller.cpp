/*
 * Registers a level's rings and steps in two maps keyed by step index and looks them up again.
 * Both add methods share one helper, which leaves an existing entry alone and logs the second
 * attempt. Both lookups can return null, so a caller must test the result.
 */
#include "game/play/dictionary_controller.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"

#include "game/play/ring_zoom.h"
#include "game/play/step_controller.h"

#include <string>

namespace {
template <class T>
void AddEntry(std::unordered_map<int, engine::Ref<T>>& map, int key, T* value, const char* kind) {
    // emplace changes nothing when the key exists and says so in its second result, so no separate
    // lookup is needed.
    if (!map.emplace(key, engine::Ref<T>(value)).second) {
        engine::Debug::LogError(std::string("DictionaryController: ") + kind + " " + std::to_string(key) +
                                " is already registered; the first entry kept");
    }
}
} // namespace

void DictionaryController::addToDicRingZoom(int tf, RingZoom* ringzoom) {
    AddEntry(transformToRingZoomScriptMap, tf, ringzoom, "ring");
}

void DictionaryController::addToDicStepController(int tf, StepController* ringzoom) {
    AddEntry(transformToStepControllerScript, tf, ringzoom, "step");
}

RingZoom* DictionaryController::GetRingZoomScript(int targetTransform) const {
    auto it = transformToRingZoomScriptMap.find(targetTransform);
    // An entry does not keep its object alive: the key may still be found while its Ref is empty,
    // which counts as not found.
    if (it == transformToRingZoomScriptMap.end() || !it->second) {
        engine::Debug::LogWarning("Không tìm thấy RingZoom cho Transform được chỉ định.");
        return nullptr;
    }
    return it->second.Get();
}

StepController* DictionaryController::GetStepControllerScript(int targetTransform) const {
    auto it = transformToStepControllerScript.find(targetTransform);
    if (it == transformToStepControllerScript.end() || !it->second) {
        engine::Debug::LogWarning("Không tìm thấy StepController cho Transform được chỉ định.");
        return nullptr;
    }
    return it->second.Get();
}

void DictionaryController::DebugDictionary(
    const std::unordered_map<int, engine::Ref<StepController>>& dictionary) {
    // Lines come out in the map's own order, not by step index.
    for (const auto& [key, value] : dictionary) {
        const StepController* step = value.Get();
        engine::Debug::LogError("Key: " + std::to_string(key) + ", Value: " +
                                (step != nullptr ? step->gameObject()->name + " (StepController)" : "null"));
    }
}
