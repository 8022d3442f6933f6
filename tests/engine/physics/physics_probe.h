#pragma once

#include "engine/objects/behaviour.h"
#include "engine/physics/collider.h"
#include "engine/testing/world.h"

#include <functional>
#include <string>
#include <vector>

// Counts fixed steps and writes trigger contacts into a shared journal as
// "<receiver> enter <other's tag>"; optional hooks let a test act at either.
class PhysicsProbe : public engine::Behaviour {
public:
    explicit PhysicsProbe(std::vector<std::string>* journal = nullptr) : journal(journal) {}

    void FixedUpdate() override {
        if (onFixedUpdate)
            onFixedUpdate(fixedSteps);
        ++fixedSteps;
    }
    void OnTriggerEnter(engine::Collider* other) override {
        Write("enter", other);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerExit(engine::Collider* other) override { Write("exit", other); }

    int fixedSteps = 0;
    std::function<void(int)> onFixedUpdate;
    std::function<void(engine::Collider*)> onEnter;

private:
    void Write(const char* what, const engine::Collider* other) {
        if (journal != nullptr)
            journal->push_back(name() + " " + what + " " + other->tag());
    }

    std::vector<std::string>* journal;
};

// Runs short frames until the probe has seen exactly `steps` more fixed steps.
inline void RunFixedSteps(engine::testing::World& world, const PhysicsProbe& probe, int steps) {
    const int target = probe.fixedSteps + steps;
    for (int frame = 0; probe.fixedSteps < target && frame < steps * 10 + 10; ++frame)
        world.Step(1, 0.005);
}
