#include "engine/testing/world.h"

#include "toolkit/general/utility.h"
#include "toolkit/scenes/scene_load_hooks.h"
#include "toolkit/timescale/time_manager.h"
#include "toolkit/ui/displayed_counters.h"

#include <gtest/gtest.h>

namespace {

// State a run leaves behind must be gone in the next world, whether or not
// the new run touches it first.
TEST(ToolkitLifetime, EveryWorldStartsFromCleanToolkitState) {
    engine::testing::ExpectEachWorldStartsClean({
        {"time manager pause", [] { TimeManager::isPause = true; }, [] { return !TimeManager::isPause; }},
        {"displayed counters", [] { DisplayedCounters::Get().coinFake = [] { return 7; }; },
         [] { return !DisplayedCounters::Get().coinFake; }},
        {"utility caches",
         [] {
             Varnel::Utility::sVersionNumber = 7;
             Varnel::Utility::sDeviceUDID = "left over";
         },
         [] { return Varnel::Utility::sVersionNumber == -1 && Varnel::Utility::sDeviceUDID.empty(); }},
        {"scene load hooks", [] { SceneLoadHooks::Get().setIsRecord = [](bool) {}; },
         [] { return !SceneLoadHooks::Get().setIsRecord; }},
    });
}

} // namespace
