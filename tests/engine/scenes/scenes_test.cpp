/*
 * Drives scene loading, activation and unloading, then checks the result through the active scene,
 * the scene count, object lookups and a journal of callbacks. Scenes are registered as builder
 * functions, which run when the scene is loaded and create its objects. Recorder components write
 * lines such as "HomeRoot.Awake" into the test's journal, so the order of events can be compared
 * as well as the outcome. Where a journal is used it is declared before the World, so it outlives
 * the world and the recorders that point to it.
 */
#include "engine/objects/behaviour.h"
#include "engine/objects/test_recorder.h"
#include "engine/routines/routine.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::SceneManager;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Each builder makes a single root object named after its scene, such as "HomeRoot". The name is
// captured as a pointer, which stays valid after the loop because it points to a string literal;
// the journal must outlive each later load.
void RegisterScenes(Journal* journal) {
    for (const char* name : {"Home", "GamePlay"}) {
        SceneManager::RegisterScene(name, [journal, name](engine::Scene) {
            GameObject::Create(std::string(name) + "Root")->AddComponent<Recorder>(journal);
        });
    }
}

} // namespace

TEST(SceneManager, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    Journal journal;
    engine::testing::World world;
    RegisterScenes(&journal);
    SceneManager::LoadScene("Home");
    // Created while Home is the active scene, so without the DontDestroyOnLoad mark below it would
    // belong to what the next load replaces.
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>(&journal);
    engine::Object::DontDestroyOnLoad(keeper);
    // Held as a Ref because the object is destroyed by the load; the Ref then tests false, where a
    // raw pointer could not be checked.
    Ref<GameObject> homeRoot = GameObject::Find("HomeRoot");
    ASSERT_TRUE(homeRoot);
    // Drops the Awake and OnEnable lines of the setup, so the list below holds the second load
    // alone.
    journal.clear();

    SceneManager::LoadScene("GamePlay");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_FALSE(homeRoot);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // The old scene is torn down completely before the new one wakes, and the keeper adds no line
    // at all: it is neither disabled nor woken again.
    EXPECT_THAT(journal, ElementsAre("HomeRoot.OnDisable", "HomeRoot.OnDestroy", "GamePlayRoot.Awake",
                                     "GamePlayRoot.OnEnable"));
    world.ExpectNoErrors();
}

TEST(SceneManager, AdditiveLoadKeepsTheActiveSceneAndLoadedFiresAfterEnable) {
    Journal journal;
    engine::testing::World world;
    RegisterScenes(&journal);
    // Added before the first load so that both loads are reported.
    SceneManager::AddSceneLoaded([&](engine::Scene scene, LoadSceneMode mode) {
        journal.push_back("loaded " + scene.name() +
                          (mode == LoadSceneMode::Additive ? " additive" : " single"));
    });
    SceneManager::LoadScene("Home");
    SceneManager::LoadScene("GamePlay", LoadSceneMode::Additive);
    EXPECT_THAT(journal,
                ElementsAre("HomeRoot.Awake", "HomeRoot.OnEnable", "loaded Home single", "GamePlayRoot.Awake",
                            "GamePlayRoot.OnEnable", "loaded GamePlay additive"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST(SceneManager, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Journal journal;
    engine::testing::World world;
    RegisterScenes(&journal);
    SceneManager::LoadScene("Home");
    auto op = SceneManager::LoadSceneAsync("GamePlay");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, so none of the ten steps below can activate the scene.
    op->allowSceneActivation = false;
    world.Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("GamePlayRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");

    op->allowSceneActivation = true;
    // One frame is enough to finish once activation is allowed.
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    EXPECT_NE(GameObject::Find("GamePlayRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("HomeRoot"), nullptr);
}

TEST(SceneManager, LoadFromACallbackWaitsForTheEndOfTheFrame) {
    Journal journal;
    engine::testing::World world;
    RegisterScenes(&journal);
    SceneManager::LoadScene("Home");
    auto* loader = GameObject::Find("HomeRoot")->GetComponent<Recorder>();
    bool requested = false;
    loader->onUpdate = [&] {
        // Update would run again on later frames; the flag keeps it to one load request.
        if (requested)
            return;
        requested = true;
        SceneManager::LoadScene("GamePlay");
        // The caller's own object is still whole for the rest of its callback.
        journal.push_back("still in " + SceneManager::GetActiveScene().name() + " as " + loader->name());
    };
    // This single step covers both the callback and the load it asked for. The journal line proves
    // that Home was still active just after LoadScene returned.
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "still in Home as HomeRoot"), 1);
}

TEST(SceneManager, UnknownSceneLogsAndLoadsNothing) {
    engine::testing::World world;
    SceneManager::LoadScene("Level_99");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Level_99"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Level_99"), nullptr);
    // One error from each of the three calls, all naming the scene.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "'Level_99'"), 3);
}

TEST(SceneManager, AsyncUnloadRemovesTheSceneOnTheNextFrame) {
    Journal journal;
    engine::testing::World world;
    RegisterScenes(&journal);
    SceneManager::LoadScene("Home");
    SceneManager::LoadScene("GamePlay", LoadSceneMode::Additive);
    auto op = SceneManager::UnloadSceneAsync("GamePlay");
    ASSERT_NE(op, nullptr);
    // The request alone removes nothing; the scene stays valid until the next frame.
    EXPECT_TRUE(SceneManager::GetSceneByName("GamePlay").IsValid());
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(SceneManager::GetSceneByName("GamePlay").IsValid());
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Home"), nullptr) << "the last scene stays";
}

TEST(SceneManager, ObjectsLaterInTheSceneAreFoundBeforeTheirAwake) {
    struct Service : engine::Behaviour {
        bool awake = false;
        void Awake() override { awake = true; }
    };
    struct Client : engine::Behaviour {
        Service* found = nullptr;
        // Starts true so that the final check also fails if Awake never runs.
        bool foundWasAwake = true;
        void Awake() override {
            found = engine::FindFirstActive<Service>();
            foundWasAwake = found && found->awake;
        }
    };
    engine::testing::World world;
    SceneManager::RegisterScene("Home", [](engine::Scene) {
        // The client comes first on purpose: if objects went live one at a time, its Awake would
        // find no service.
        GameObject::Create("client")->AddComponent<Client>();
        GameObject::Create("service")->AddComponent<Service>();
    });
    SceneManager::LoadScene("Home");
    auto* client = GameObject::Find("client")->GetComponent<Client>();
    EXPECT_EQ(client->found, GameObject::Find("service")->GetComponent<Service>());
    EXPECT_FALSE(client->foundWasAwake) << "the whole scene is live before the first Awake runs";
}
