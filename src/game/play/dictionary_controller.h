#pragma once

#include "engine/objects/ref.h"

#include "toolkit/core/singleton_component.h"

#include <unordered_map>

class RingZoom;
class StepController;

// The level's steps and rings by step index, so that the play finds them in
// constant time.
class DictionaryController : public SingletonComponent<DictionaryController> {
public:
    std::unordered_map<int, engine::Ref<RingZoom>> transformToRingZoomScriptMap;
    std::unordered_map<int, engine::Ref<StepController>> transformToStepControllerScript;

    // An index already present is refused with an error and keeps its entry.
    void addToDicRingZoom(int tf, RingZoom* ringzoom);
    void addToDicStepController(int tf, StepController* ringzoom);
    // The entry, or null after a warning.
    RingZoom* GetRingZoomScript(int targetTransform) const;
    StepController* GetStepControllerScript(int targetTransform) const;
    static void DebugDictionary(const std::unordered_map<int, engine::Ref<StepController>>& dictionary);
};
