/*
 * Checks how SDK singleton components are found, created and kept unique, and how CircularArray
 * hands out its values in a loop. The singleton tests each open a World, place components in it or
 * leave it empty, and then ask the class for its instance. The ring test needs no world, just a
 * log capture for the errors an empty ring writes.
 */
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "sdk/analytics/circular_array.h"
#include "sdk/analytics/singleton_component.h"

#include <gtest/gtest.h>

namespace sdk_test {

class AdsFacade : public VarnelSDK::Runtime::Singleton::SingletonComponent<AdsFacade> {};

class RemoteReader : public VarnelSDK::Runtime::Singleton::CustomSingleton<RemoteReader> {
public:
    // Counts its calls, so a test can tell one initialisation from one repeated on each lookup.
    void Init() override { ++initCount; }
    int initCount = 0;
};

} // namespace sdk_test

namespace {

using sdk_test::AdsFacade;
using sdk_test::RemoteReader;
using VarnelSDK::Runtime::Core::Utils::CircularArray;

TEST(SdkSingletonComponent, InstanceCreatesAnObjectNamedAfterTheClassWhenThereIsNone) {
    engine::testing::World world;
    // Has to come before Instance(), which creates the object and would turn this answer to true.
    EXPECT_FALSE(AdsFacade::IsInstanceValid());
    AdsFacade* created = AdsFacade::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name, "AdsFacade");
    EXPECT_EQ(AdsFacade::I(), created);
    EXPECT_TRUE(AdsFacade::IsInstanceValid());
    world.ExpectNoErrors();
}

TEST(SdkSingletonComponent, ASecondComponentDestroysItsOwnObject) {
    engine::testing::World world;
    engine::Ref<AdsFacade> first = engine::GameObject::Create("First")->AddComponent<AdsFacade>();
    // Held by Ref because the object is expected to be gone after the step, and a Ref to a
    // destroyed object then tests false.
    engine::Ref<engine::GameObject> secondObject = engine::GameObject::Create("Second");
    engine::Ref<AdsFacade> second = secondObject->AddComponent<AdsFacade>();
    world.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsFacade::Instance(), first.Get());
    world.ExpectNoErrors();
}

TEST(SdkCustomSingleton, InitRunsWhenTheInstanceIsFoundOrCreatedOnly) {
    engine::testing::World world;
    RemoteReader* reader = RemoteReader::Instance();
    EXPECT_EQ(RemoteReader::Instance(), reader);
    EXPECT_EQ(reader->initCount, 1);

    // With the first instance gone, the next lookup has to find the component placed by hand. That
    // component's own count of 1 shows Init runs for a found instance as well.
    engine::Object::Destroy(reader->gameObject());
    world.Step();
    engine::Ref<RemoteReader> placed = engine::GameObject::Create("Placed")->AddComponent<RemoteReader>();
    EXPECT_EQ(RemoteReader::Instance(), placed.Get());
    EXPECT_EQ(placed->initCount, 1);
    world.ExpectNoErrors();
}

TEST(CircularArray, WrapsAroundAndAnEmptyRingGivesNone) {
    struct Case {
        std::vector<int> data;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{{7}, {7, 7, 7}}, Case{{1, 2, 3}, {1, 2, 3, 1, 2}}}) {
        CircularArray<int> ring(c.data);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // No case holds -1, so a missing value shows up as a mismatch.
            got.push_back(ring.GetNextValue().value_or(-1));
        }
        EXPECT_EQ(got, c.expected);
    }

    engine::LogCapture log;
    CircularArray<int> empty({});
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.NextIndex(), std::nullopt);
    EXPECT_EQ(empty.GetNextValue(), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CircularArray is empty"), 2);
}

} // namespace
