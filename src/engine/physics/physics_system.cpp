#include "engine/physics/physics_system.h"

#include "engine/loop/player_loop.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"

namespace engine {

namespace {
bool isInstalled = false;
}

void PhysicsSystem::Install() {
    if (isInstalled)
        return;
    isInstalled = true;
    PlayerLoop::AddSystem(LoopPhase::PhysicsStep, "physics",
                          [] { PhysicsWorld::Step(Time::fixedDeltaTime()); });
    PhysicsWorld::gravity(); // creates the physics state, which clears itself at each world reset
}

} // namespace engine
