/*
 * Checks that a service component has one registered instance at a time, and that DontDestroy
 * keeps one set of services across scene loads. Each test opens a World first, builds its objects
 * inside it and steps it so that scheduled destruction takes effect. Instance() returns the
 * registered service or, when there is none, searches for one and registers it, while
 * IsInstanceValid() just reports. The small classes at the top supply the awkward cases: a service
 * that skips registration and a caller that asks too early.
 */
#include "engine/objects/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"

#include "toolkit/core/dont_destroy.h"
#include "toolkit/core/singleton_component.h"

#include <gtest/gtest.h>

namespace testsvc {

class TimeManager : public SingletonComponent<TimeManager> {};

// A service that replaces the creation step: it never registers itself.
class SceneLoader : public SingletonComponent<SceneLoader> {
public:
    void RegisterInstance() override {}
};

class Marker : public engine::Behaviour {};

// Asks for the service from its own creation step, before the service's has run.
class EarlyCaller : public engine::Behaviour {
public:
    // The order of the three reads matters: Instance() registers what it finds, so the "before"
    // answer has to be taken first.
    void Awake() override {
        wasValidBefore = TimeManager::IsInstanceValid();
        found = TimeManager::Instance();
        isValidAfter = TimeManager::IsInstanceValid();
    }
    // Both flags start at the opposite of what the test expects, so an Awake that never ran fails
    // the test.
    bool wasValidBefore = true;
    bool isValidAfter = false;
    // A Ref and not a plain pointer, so that the test can see after a step whether the service was
    // destroyed.
    engine::Ref<TimeManager> found;
};

} // namespace testsvc

namespace {

using engine::GameObject;
using engine::LogLevel;
using testsvc::TimeManager;

TEST(SingletonComponent, SecondInstanceDestroysItsWholeObject) {
    engine::testing::World world;
    GameObject* first = GameObject::Create("First");
    engine::Ref<TimeManager> registered = first->AddComponent<TimeManager>();

    GameObject* second = GameObject::Create("Second");
    engine::Ref<testsvc::Marker> otherComponent = second->AddComponent<testsvc::Marker>();
    engine::Ref<GameObject> child = GameObject::Create("Child", second->transform());
    engine::Ref<TimeManager> duplicate = second->AddComponent<TimeManager>();

    EXPECT_EQ(TimeManager::Instance(), registered.Get());
    // Destruction is only scheduled at this point. The marker, the child and the duplicate go when
    // the world steps, and their Refs then test false.
    EXPECT_TRUE(engine::Ref<GameObject>(second).IsDestroyScheduled());
    world.Step();
    EXPECT_FALSE(duplicate);
    EXPECT_FALSE(otherComponent);
    EXPECT_FALSE(child);
    EXPECT_EQ(TimeManager::Instance(), registered.Get());
    world.ExpectNoErrors();
}

TEST(SingletonComponent, InstanceFindsAServiceWhoseCreationStepHasNotRegisteredIt) {
    engine::testing::World world;
    engine::SceneManager::RegisterScene("Early", [](engine::Scene) {
        // The caller is created before the service, so its Awake runs while the service exists but
        // has not yet registered.
        GameObject::Create("Caller")->AddComponent<testsvc::EarlyCaller>();
        GameObject::Create("Service")->AddComponent<TimeManager>();
    });
    engine::SceneManager::LoadScene("Early");
    auto* caller = engine::FindFirstActive<testsvc::EarlyCaller>();
    ASSERT_NE(caller, nullptr);
    EXPECT_FALSE(caller->wasValidBefore);
    EXPECT_TRUE(caller->found);
    EXPECT_TRUE(caller->isValidAfter);
    // The service's own creation step then saw itself registered and stayed.
    world.Step();
    EXPECT_TRUE(caller->found);

    GameObject::Create("Loader")->AddComponent<testsvc::SceneLoader>();
    // These three lines depend on their order: the first shows that nothing registered, the second
    // makes the search register the loader, and the third sees the result.
    EXPECT_FALSE(testsvc::SceneLoader::IsInstanceValid());
    EXPECT_NE(testsvc::SceneLoader::Instance(), nullptr);
    EXPECT_TRUE(testsvc::SceneLoader::IsInstanceValid());
    world.ExpectNoErrors();
}

TEST(SingletonComponent, AfterTheServiceIsDestroyedInstanceSearchesAgain) {
    engine::testing::World world;
    GameObject* first = GameObject::Create("First");
    first->AddComponent<TimeManager>();
    engine::Object::Destroy(first);
    world.Step();

    GameObject* inactive = GameObject::Create("Inactive");
    // Switched off before the component is added, so the service neither registers itself nor
    // turns up in the search.
    inactive->SetActive(false);
    inactive->AddComponent<TimeManager>();

    // Asked twice on purpose: a failed search is not remembered, so each call searches again and
    // logs its own error.
    EXPECT_EQ(TimeManager::Instance(), nullptr);
    EXPECT_EQ(TimeManager::Instance(), nullptr);
    EXPECT_EQ(world.log().Messages(LogLevel::Error),
              (std::vector<std::string>{"TimeManageris Null", "TimeManageris Null"}));
    world.AllowError("TimeManageris Null");

    engine::Ref<TimeManager> next = GameObject::Create("Next")->AddComponent<TimeManager>();
    EXPECT_EQ(TimeManager::Instance(), next.Get());
    world.ExpectNoErrors();
}

TEST(DontDestroy, ReloadingItsSceneLeavesOnlyTheFirst) {
    engine::testing::World world;
    engine::SceneManager::RegisterScene("Home", [](engine::Scene) {
        GameObject* keeper = GameObject::Create("Services");
        keeper->AddComponent<DontDestroy>();
        // The service hangs below the keeper, so a keeper destroyed as a duplicate takes its own
        // TimeManager with it.
        GameObject::Create("Audio", keeper->transform())->AddComponent<TimeManager>();
        GameObject::Create("HomeScreen");
    });
    engine::SceneManager::LoadScene("Home");
    engine::Ref<DontDestroy> first = DontDestroy::Instance();
    engine::Ref<TimeManager> service = TimeManager::Instance();
    world.Step();

    for (int load = 0; load < 2; ++load) {
        engine::SceneManager::LoadScene("Home");
        // The step lets the duplicate keeper of this load be destroyed before the next load
        // creates another.
        world.Step();
    }
    std::vector<DontDestroy*> keepers = engine::FindObjectsOfType<DontDestroy>(true);
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first.Get());
    EXPECT_EQ(TimeManager::Instance(), service.Get());
    EXPECT_EQ(engine::FindObjectsOfType<TimeManager>(true).size(), 1u);
    world.ExpectNoErrors();
}

} // namespace
