#include "engine/audio/audio_listener.h"
#include "engine/input/controller_rumble.h"
#include "engine/render/sorting_layer.h"
#include "engine/skeleton/skeleton_asset.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

namespace {

// What one run leaves in the engine's caches and switches is gone in the
// next world, whether or not that world touches them first.
TEST(EngineLifetime, EveryWorldStartsFromCleanEngineState) {
    engine::testing::ExpectEachWorldStartsClean({
        {"listener volume", [] { engine::AudioListener::SetVolume(0.25f); },
         [] { return engine::AudioListener::volume() == 1.0f; }},
        {"sorting layers",
         [] {
             engine::SortingLayer::SetLayers({"Back", "Front"});
         },
         [] { return !engine::SortingLayer::Exists("Front"); }},
        {"rumble twin", [] { engine::ControllerRumble::SetBackend([](int, float, float) { return true; }); },
         [] { return !engine::ControllerRumble::Play(10, 0.5f, 0.5f); }},
        {"skeleton assets",
         [] {
             static std::weak_ptr<engine::SkeletonDataAsset> first;
             first = engine::SkeletonDataAsset::Load("Skeletons/Test");
             first.lock()->defaultMix = 0.75f;
         },
         [] { return engine::SkeletonDataAsset::Load("Skeletons/Test")->defaultMix != 0.75f; }},
    });
}

} // namespace
