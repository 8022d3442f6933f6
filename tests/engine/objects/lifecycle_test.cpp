/*
 * Checks which component callbacks run, and in what order, as objects are created, switched on and
 * off, stepped, destroyed, copied and searched for. The tests build objects inside a testing
 * World, and many attach Recorders that append to one shared journal, which is then compared with
 * an exact list. Clearing the journal between phases makes the next expectation cover only the
 * calls made since. Some calls act at once and others wait for a frame, so the place of each Step
 * between two expectations is part of what is tested.
 */
#include "engine/objects/behaviour.h"
#include "engine/objects/template.h"
#include "engine/objects/test_recorder.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using engine::GameObject;
using engine::Object;
using engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Journal = std::vector<std::string>;

// root -> a -> b, each with a Recorder.
struct Tree {
    // Parents are created before children, and recorders are added in the same order. The objects
    // are active, so AddComponent runs Awake and OnEnable at once and the journal already holds
    // six entries when the constructor returns; tests that want only later calls clear it first.
    explicit Tree(Journal* journal) {
        root = GameObject::Create("root");
        a = GameObject::Create("a", root->transform());
        b = GameObject::Create("b", a->transform());
        for (GameObject* go : {root, a, b})
            recorders.push_back(go->AddComponent<Recorder>(journal));
    }
    GameObject* root;
    GameObject* a;
    GameObject* b;
    // Same order as creation: index 0 is root, 1 is a, 2 is b.
    std::vector<Recorder*> recorders;
};

} // namespace

TEST(BehaviourLifecycle, RunsAwakeEnableAtAddThenStartBeforeFirstUpdate) {
    engine::testing::World world;
    Journal journal;
    GameObject* go = GameObject::Create("p");
    // The true turns on recording of the per-frame callbacks, which the Recorder otherwise leaves
    // out of the journal.
    go->AddComponent<Recorder>(&journal, true);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable"));
    journal.clear();
    // The two frames add up to 0.002 s. A fixed step would put "p.FixedUpdate" in the journal and
    // break the exact list below.
    world.Step(2, 0.001); // short frames: no fixed step yet
    // Start appears once, ahead of the first Update; the second frame adds only Update and
    // LateUpdate.
    EXPECT_THAT(journal, ElementsAre("p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"));
    world.ExpectNoErrors();
}

TEST(BehaviourLifecycle, InactiveOrDisabledComponentsWaitForActivation) {
    engine::testing::World world;
    Journal journal;
    GameObject* go = GameObject::Create("p");
    // The object must be off before the component is added, or AddComponent would run Awake and
    // OnEnable straight away.
    go->SetActive(false);
    Recorder* r = go->AddComponent<Recorder>(&journal, true);
    world.Step(1, 0.001);
    EXPECT_THAT(journal, IsEmpty()) << "an inactive object runs no step";

    // Disabling while the object is still inactive sets up the mixed case: activation then meets
    // an active object with a disabled component, which gets Awake but not OnEnable.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p.Awake")) << "Awake runs even for a disabled behaviour";
    // A frame passes with the component awake but disabled, and neither Start nor Update is
    // called.
    world.Step(1, 0.001);
    EXPECT_THAT(journal, ElementsAre("p.Awake"));

    // Enabling runs OnEnable inside the call, without waiting for a frame.
    r->SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable"));
    // The journal is not cleared from here on, so the list below covers the component's whole
    // life. Switching off and on adds one OnDisable and one OnEnable but no second Awake, and
    // Start comes only with the first frame that finds the component enabled.
    go->SetActive(false);
    go->SetActive(true);
    world.Step(1, 0.001);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start",
                                     "p.Update", "p.LateUpdate"))
        << "Awake and Start run once, OnEnable/OnDisable each time";
    world.ExpectNoErrors();
}

TEST(BehaviourLifecycle, StartRunsOnNextFrameForBehavioursAddedDuringUpdate) {
    engine::testing::World world;
    Journal journal;
    GameObject* spawner = GameObject::Create("spawner");
    // Without recordFrames the host's Update still runs its hook but writes nothing, so the
    // journal shows only the one-time callbacks.
    Recorder* host = spawner->AddComponent<Recorder>(&journal);
    host->onUpdate = [&] {
        // The hook runs every frame; looking the object up by name first keeps it from creating a
        // second "late" in the next one.
        if (GameObject::Find("late") == nullptr)
            GameObject::Create("late")->AddComponent<Recorder>(&journal, true);
    };
    world.Step(1, 0.001);
    // Awake and OnEnable of the new object run inside the spawner's Update. Its Start, Update and
    // LateUpdate are all held back, even though the LateUpdate phase of this same frame is still
    // to come.
    EXPECT_THAT(journal, ElementsAre("spawner.Awake", "spawner.OnEnable", "spawner.Start", "late.Awake",
                                     "late.OnEnable"));
    journal.clear();
    world.Step(1, 0.001);
    EXPECT_THAT(journal, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST(SetActive, RunsEnableAndDisableStepsInTreeOrder) {
    engine::testing::World world;
    Journal journal;
    Tree tree(&journal);
    journal.clear();
    tree.root->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("root.OnDisable", "a.OnDisable", "b.OnDisable"));
    journal.clear();
    // The root is already off, so switching a off changes nothing in effect and writes no entry.
    // The list below would show it, since the journal was cleared just before.
    tree.a->SetActive(false);
    tree.root->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("root.OnEnable")) << "a is off by itself, so a and b stay disabled";
    EXPECT_FALSE(tree.b->activeInHierarchy());
    // activeSelf is the object's own flag, which nobody changed on b; activeInHierarchy also needs
    // every ancestor to be on, and a is not.
    EXPECT_TRUE(tree.b->activeSelf());
}

TEST(SetActive, NestedCallsInsideEnableStepsNeverDoubleCall) {
    struct Case {
        const char* name;
        // Runs inside the OnEnable of the object named by hookOn.
        const char* hookOn;
        std::function<void(Tree&)> hook;
        std::vector<std::string> expected;
    };
    // Each list is the full journal of one root activation. When a turns the root off from its
    // OnEnable, root and a are already enabled and get OnDisable, while b was not reached yet and
    // gets neither call.
    const std::vector<Case> cases = {
        {"parent turns a child off before the walk reaches it",
         "a",
         [](Tree& t) { t.b->SetActive(false); },
         {"root.OnEnable", "a.OnEnable"}},
        {"child turns the root off again",
         "a",
         [](Tree& t) { t.root->SetActive(false); },
         {"root.OnEnable", "a.OnEnable", "root.OnDisable", "a.OnDisable"}},
        {"leaf turns itself off and on",
         "b",
         [](Tree& t) {
             // This runs inside b's own OnEnable, so the pair adds a nested OnDisable and
             // OnEnable. The outer walk must not add a third OnEnable when it resumes.
             t.b->SetActive(false);
             t.b->SetActive(true);
         },
         {"root.OnEnable", "a.OnEnable", "b.OnEnable", "b.OnDisable", "b.OnEnable"}},
        {"root re-enters its own activation",
         "root",
         [](Tree& t) { t.root->SetActive(true); },
         {"root.OnEnable", "a.OnEnable", "b.OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        Journal journal;
        Tree tree(&journal);
        // The tree is built active and then switched off, so the components are already awake and
        // the activation under test can write only enable and disable entries.
        tree.root->SetActive(false);
        journal.clear();
        bool fired = false;
        for (Recorder* r : tree.recorders)
            if (r->gameObject()->name == c.hookOn)
                r->onEnable = [&, r] {
                    if (fired)
                        return;
                    // Set before the hook runs, because the leaf case enters the same OnEnable
                    // again from inside the hook and would otherwise recurse without end.
                    fired = true;
                    c.hook(tree);
                    (void)r;
                };
        tree.root->SetActive(true);
        // Comparing the whole vector catches a doubled call as well as a missing or misplaced one.
        EXPECT_EQ(journal, c.expected);
        world.ExpectNoErrors();
    }
}

TEST(Destroy, TakesEffectAtEndOfFrameAndHandlesTestFalseAfter) {
    engine::testing::World world;
    Journal journal;
    Tree tree(&journal);
    // The handles are taken while the objects are alive. The raw pointers in tree say nothing
    // about lifetime, so only the handles are used for the checks after destruction.
    Ref<GameObject> root = tree.root;
    Ref<Recorder> leaf = tree.recorders[2];
    // Lets Start run now, so that it cannot mix with the teardown entries checked later.
    world.Step(1, 0.01);
    journal.clear();

    // Only schedules the destruction: the handle stays true, IsDestroyScheduled reports the
    // request, and no callback has run yet.
    Object::Destroy(tree.root);
    EXPECT_TRUE(root) << "still alive until the end of the frame";
    EXPECT_TRUE(root.IsDestroyScheduled());
    EXPECT_THAT(journal, IsEmpty());

    world.Step(1, 0.01);
    EXPECT_FALSE(root);
    EXPECT_FALSE(leaf);
    EXPECT_EQ(root.Get(), nullptr);
    // OnDisable goes through the whole tree, parents first, before the first OnDestroy. So b is
    // disabled before root gets OnDestroy.
    EXPECT_THAT(journal, ElementsAre("root.OnDisable", "a.OnDisable", "b.OnDisable", "root.OnDestroy",
                                     "a.OnDestroy", "b.OnDestroy"));
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    world.ExpectNoErrors();
}

TEST(Destroy, ComponentAloneLeavesItsObjectAndSkipsOnDestroyWhenNeverAwake) {
    engine::testing::World world;
    Journal journal;
    GameObject* go = GameObject::Create("p");
    Ref<Recorder> r = go->AddComponent<Recorder>(&journal);
    GameObject* sleeping = GameObject::Create("s");
    // Switched off before its recorder is added, so that recorder never gets Awake.
    sleeping->SetActive(false);
    sleeping->AddComponent<Recorder>(&journal);
    world.Step();
    journal.clear();

    // The first call names a component and must leave "p" in place; the second names an object and
    // takes its components along.
    Object::Destroy(r.Get());
    Object::Destroy(sleeping);
    world.Step();
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(GameObject::Find("p"), nullptr);
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "p.OnDestroy")) << "s never woke, so no OnDestroy";
}

TEST(Destroy, WithDelayWaitsForScaledTime) {
    engine::testing::World world;
    Ref<GameObject> effect = GameObject::Create("effect");
    Object::Destroy(effect.Get(), 1.0f);
    // Set after Destroy on purpose. The delay of 1 must be counted in scaled time as it passes:
    // 1.9 s at half speed is 0.95, still short, and 0.2 s more makes 1.05.
    engine::Time::SetTimeScale(0.5f);
    world.StepSeconds(1.9);
    EXPECT_TRUE(effect) << "0.95 scaled seconds so far";
    EXPECT_TRUE(effect.IsDestroyScheduled());
    world.StepSeconds(0.2);
    EXPECT_FALSE(effect);
}

TEST(Ref, StaysFalseWhenTheSlotIsReused) {
    engine::testing::World world;
    Ref<GameObject> old = GameObject::Create("old");
    // Takes effect inside the call, so no Step is needed before the handle reads false.
    Object::DestroyImmediate(old.Get());
    // New objects take the freed registry slot.
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 4; ++i)
        fresh.emplace_back(GameObject::Create("new"));
    EXPECT_FALSE(old);
    // WasSet tells a handle whose object is gone from one that never had an object; both read as
    // false.
    EXPECT_TRUE(old.WasSet());
    // A handle to a new object must differ from the old one even where both share a slot, so the
    // slot alone cannot be the identity.
    for (const auto& ref : fresh)
        EXPECT_FALSE(ref == old);
}

TEST(Instantiate, RunsCreationStepsOfWholeTreeInsideTheCall) {
    engine::testing::World world;
    Journal journal;
    // The builder runs on each build and hands over ownership of a detached root. Callbacks of the
    // tree are held back until Instantiate puts it in the world, which is why the journal stays
    // empty during the build.
    auto popup = std::make_shared<const engine::Template>("Popup", [&] {
        auto root = GameObject::CreateDetached("Popup");
        root->AddComponent<Recorder>(&journal);
        GameObject* body = GameObject::Create("Body", root->transform());
        body->AddComponent<Recorder>(&journal);
        GameObject* hidden = GameObject::Create("Hidden", root->transform());
        hidden->SetActive(false);
        hidden->AddComponent<Recorder>(&journal);
        return root;
    });
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* copy = Object::Instantiate(popup, canvas->transform());
    // Each object gets Awake and OnEnable as a pair before the next object's turn. Hidden was
    // switched off by the builder and writes nothing.
    EXPECT_THAT(journal, ElementsAre("Popup.Awake", "Popup.OnEnable", "Body.Awake", "Body.OnEnable"))
        << "nothing ran while the builder built; everything active ran inside Instantiate";
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), canvas->transform());
    EXPECT_EQ(copy->sourceTemplate(), popup);

    journal.clear();
    // This passes the object, not the template. Recorder is a plain Behaviour, a kind that
    // Instantiate cannot copy field by field, so the full list of callbacks and the error-free log
    // show that the builder ran again.
    GameObject* second = Object::Instantiate(copy);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, copy);
    EXPECT_THAT(journal, ElementsAre("Popup.Awake", "Popup.OnEnable", "Body.Awake", "Body.OnEnable"))
        << "a copy of a template build is rebuilt from the template";
    world.ExpectNoErrors();
}

TEST(Instantiate, CopiesPlainTreesAndReportsComponentsThatCannotCopy) {
    struct Speed : engine::CopyableBehaviour<Speed> {
        float value = 1.0f;
    };
    // Derives from plain Behaviour instead of CopyableBehaviour, so Instantiate has no way to copy
    // it.
    struct Opaque : engine::Behaviour {};
    engine::testing::World world;
    GameObject* original = GameObject::Create("Cell");
    original->tag = "Cell";
    original->transform()->SetLocalPosition({1, 2, 3});
    original->AddComponent<Speed>()->value = 7.0f;
    original->AddComponent<Opaque>();
    GameObject::Create("Label", original->transform())->SetActive(false);

    // Instantiating a component copies the whole object it sits on, children included, and returns
    // the matching component of the copy.
    Speed* copiedSpeed = Object::Instantiate(original->GetComponent<Speed>());
    ASSERT_NE(copiedSpeed, nullptr);
    GameObject* copy = copiedSpeed->gameObject();
    EXPECT_NE(copy, original);
    EXPECT_EQ(copiedSpeed->value, 7.0f);
    EXPECT_EQ(copy->tag, "Cell");
    EXPECT_EQ(copy->transform()->localPosition(), engine::Vector3(1, 2, 3));
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
    // The component that cannot be copied is left out with one logged error, and the rest of the
    // copy still goes ahead.
    EXPECT_EQ(copy->GetComponent<Opaque>(), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "cannot be copied"), 1);
}

TEST(Instantiate, MissingTemplateLogsAndGivesNull) {
    engine::testing::World world;
    // The empty pointer is given its full type so that the template overload is chosen.
    EXPECT_EQ(Object::Instantiate(std::shared_ptr<const engine::Template>()), nullptr);
    auto failing = std::make_shared<const engine::Template>(
        "Broken", []() -> std::unique_ptr<GameObject> { throw std::runtime_error("no sprite"); });
    // The builder's exception does not leave Instantiate: the caller gets null and the exception
    // text goes to the log.
    EXPECT_EQ(Object::Instantiate(failing), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "missing template"), 1);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no sprite"), 1);
}

TEST(FindFirstActive, SkipsInactiveAndDisabledAndSearchesThePersistentSet) {
    struct Service : engine::Behaviour {};
    engine::testing::World world;
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Service>();
    off->SetActive(false);
    GameObject* disabled = GameObject::Create("disabled");
    disabled->AddComponent<Service>()->SetEnabled(false);
    EXPECT_EQ(engine::FindFirstActive<Service>(), nullptr);
    // With true the search also returns components that are inactive or disabled, so both of the
    // ones passed over above are counted.
    EXPECT_EQ(engine::FindObjectsOfType<Service>(true).size(), 2u);

    GameObject* kept = GameObject::Create("kept");
    Service* service = kept->AddComponent<Service>();
    // Moves the object out of the normal scene into one named "DontDestroyOnLoad", which the
    // search has to cover too.
    Object::DontDestroyOnLoad(kept);
    EXPECT_EQ(engine::FindFirstActive<Service>(), service);
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
}

TEST(FrameLoop, ExceptionInCallbackIsLoggedWithObjectAndCallbackAndFrameGoesOn) {
    struct Thrower : engine::Behaviour {
        void Update() override { throw std::runtime_error("bad note"); }
    };
    engine::testing::World world;
    Journal journal;
    GameObject::Create("broken")->AddComponent<Thrower>();
    GameObject::Create("fine")->AddComponent<Recorder>(&journal, true);
    world.Step(2, 0.01);
    // Only Updates are counted, so a fixed step falling into these frames would not matter.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fine.Update"), 2);
    const auto errors = world.log().Messages(engine::LogLevel::Error);
    // Two frames give two errors, so a throwing component is called again in the next frame. This
    // is an ASSERT because errors[0] is read below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Update on 'broken'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bad note"), std::string::npos) << errors[0];
}
