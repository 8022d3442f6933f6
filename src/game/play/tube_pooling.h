#pragma once

#include "engine/objects/ref.h"

#include "toolkit/pool/base_pooling.h"

class StepController;

// A pooled tube piece that knows the step it was placed for.
class TubePooling : public Varnel::ObjectPool::BasePooling {
public:
    engine::Ref<::StepController> _stepController;
    ::StepController* StepController() const { return _stepController.Get(); }
};
