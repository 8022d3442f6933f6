/*
 * Checks a pool manager by taking instances out and giving them back inside a test world. Tests
 * obtain instances through GetObject and return them with Disable. Free instances wait in
 * DisPoolers, in one queue per key and variant, and are reused from the front; ListObj counts free
 * and handed-out ones together. Tests that provoke errors must allow those messages before the
 * closing ExpectNoErrors.
 */
#include "engine/objects/game_object.h"
#include "engine/objects/template.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/testing/world.h"

#include "toolkit/pool/base_pooling.h"
#include "toolkit/pool/pooling_manager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Varnel::ObjectPool::BasePooling;
using Varnel::ObjectPool::ePoolKey;
using Varnel::ObjectPool::PoolAsset;
using Varnel::ObjectPool::PoolingManager;

// A quarter turn differs from identity, so a test can tell whether the template's rotation was
// applied.
const engine::Quaternion kTemplateRotation = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
// Four zeros are not a valid rotation, which lets this value mean that the caller gave none.
const engine::Quaternion kDefaultRotation(0.0f, 0.0f, 0.0f, 0.0f);

// Pooled component that counts its initialisations, so that a test can see a hand-out run Init
// exactly once. The tests pass no extra arguments to GetObject, hence the check for an empty list.
class Label : public BasePooling {
public:
    int inits = 0;
    void Init(const std::vector<std::any>& args) override {
        EXPECT_TRUE(args.empty());
        ++inits;
    }
};

std::shared_ptr<const engine::Template> LabelTemplate(const std::string& name) {
    // The name is captured by value because the builder runs after this function has returned.
    return std::make_shared<engine::Template>(name, [name] {
        auto root = engine::GameObject::CreateDetached(name);
        root->AddComponent<Label>();
        root->transform()->SetLocalRotation(kTemplateRotation);
        return root;
    });
}

// A pool manager whose asset holds TextStatus in two variants, 10 each.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto asset = std::make_shared<PoolAsset>();
        asset->poolAsset.push_back(
            {"TextStatus", ePoolKey::TextStatus, {LabelTemplate("Perfect"), LabelTemplate("Great")}, 10});
        managerObject = engine::GameObject::Create("PoolingManager");
        // The object stays inactive while the component is added, so the manager starts up only on
        // reactivation, when its asset is already set. Otherwise it would have nothing to prewarm
        // from.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<PoolingManager>();
        manager->Serializers = asset;
        managerObject->SetActive(true);
    }

    // Uses at() so that a missing key or variant throws instead of passing for an empty queue.
    std::size_t Free(ePoolKey key, int variant) const {
        return manager->DisPoolers.at(key).at(variant).size();
    }

    // Asks for the default scale and rotation by passing zeros for both. The cast relies on each
    // template here carrying a Label; a null result stays null.
    Label* Get(int variant, engine::Transform* parent = nullptr,
               engine::Vector3 position = engine::Vector3::zero()) {
        return static_cast<Label*>(manager->GetObject(ePoolKey::TextStatus, parent, position,
                                                      engine::Vector3::zero(), kDefaultRotation, variant));
    }

    engine::testing::World world;
    engine::GameObject* managerObject = nullptr;
    PoolingManager* manager = nullptr;
};

TEST_F(PoolTest, CreationPrewarmsEveryVariantIntoInactiveFreeInstances) {
    // Prewarmed instances sit under a child named after the pool: two variants of ten make twenty
    // children.
    engine::Transform* parent = managerObject->transform()->Find("TextStatusParent");
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->childCount(), 20);
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        EXPECT_FALSE(child->activeSelf());
        EXPECT_TRUE(child->GetComponent<BasePooling>()->IsInPool());
    }
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 10u);
    EXPECT_EQ(Free(ePoolKey::TextStatus, 1), 10u);
    EXPECT_EQ(manager->ListObj.at(ePoolKey::TextStatus).size(), 20u);
    world.ExpectNoErrors();
}

TEST_F(PoolTest, ObjectsGoOutActiveAndComeBackWhenDisabledGrowingWhenShort) {
    std::set<Label*> out;
    // Two more than the ten prewarmed, so the last two requests find the queue empty and must
    // create instances.
    for (int i = 0; i < 12; ++i) {
        Label* label = Get(0);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->gameObject()->activeInHierarchy());
        EXPECT_FALSE(label->IsInPool());
        EXPECT_EQ(label->index, 0);
        EXPECT_EQ(label->gameObject()->name, "Perfect");
        out.insert(label);
    }
    EXPECT_EQ(out.size(), 12u) << "no instance is handed out twice";
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 0u);
    // Twenty prewarmed instances plus the two created on demand.
    EXPECT_EQ(manager->ListObj.at(ePoolKey::TextStatus).size(), 22u);
    EXPECT_EQ(Free(ePoolKey::TextStatus, 1), 10u) << "the other variant is untouched";

    for (Label* label : out)
        label->Disable();
    // The two extra instances join the queue as well, so the pool keeps its grown size.
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 12u);
    for (Label* label : out)
        EXPECT_TRUE(label->IsInPool());

    auto& queue = manager->DisPoolers[ePoolKey::TextStatus][0];
    auto* first = static_cast<Label*>(queue.front().Get());
    // Compared as a difference because this instance has already been handed out before.
    const int initsBefore = first->inits;
    EXPECT_EQ(Get(0), first);
    EXPECT_EQ(first->inits, initsBefore + 1) << "each hand-out initialises once";
    world.ExpectNoErrors();
}

TEST_F(PoolTest, IndexMinusOnePicksAmongVariantsAndAnIndexPicksThatOne) {
    std::set<std::string> random;
    // With two variants picked evenly, sixty draws miss one of them with negligible probability.
    // Returning each label at once keeps the queues from running short.
    for (int i = 0; i < 60; ++i) {
        Label* label = Get(-1);
        random.insert(label->gameObject()->name);
        label->Disable();
    }
    EXPECT_EQ(random, (std::set<std::string>{"Perfect", "Great"}));
    for (int i = 0; i < 15; ++i) {
        Label* label = Get(1);
        EXPECT_EQ(label->gameObject()->name, "Great");
        label->Disable();
    }
    // Only indices 0 and 1 exist. An index past them is an error and does not fall back to a
    // random pick.
    EXPECT_EQ(Get(2), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no variant 2"), 1);
    world.AllowError("no variant 2");
    world.ExpectNoErrors();
}

TEST_F(PoolTest, PlacementFollowsParentPositionScaleAndRotationRules) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    holder->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});

    // The holder is offset by 10 and scaled by 2, which separates world from local values: the
    // position is applied in world space, the scale in local space.
    Label* label = Get(0, holder->transform(), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(label->transform()->parent(), holder->transform());
    EXPECT_EQ(label->transform()->position(), (engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(label->transform()->localScale(), engine::Vector3::one()) << "a zero scale means one";
    EXPECT_TRUE(label->transform()->rotation() == kTemplateRotation)
        << "the default rotation is the template's";

    const engine::Quaternion turned = engine::Quaternion::Euler(30.0f, 0.0f, 0.0f);
    auto* other = manager->GetObject(ePoolKey::TextStatus, nullptr, engine::Vector3::zero(),
                                     {3.0f, 3.0f, 3.0f}, turned, 1);
    EXPECT_EQ(other->transform()->localScale(), (engine::Vector3{3.0f, 3.0f, 3.0f}));
    EXPECT_TRUE(other->transform()->rotation() == turned);
    // As identity also selects the template's rotation, a caller cannot use it to straighten an
    // instance of a turned template.
    auto* identity = manager->GetObject(ePoolKey::TextStatus, nullptr, engine::Vector3::zero(),
                                        engine::Vector3::zero(), engine::Quaternion::identity(), 1);
    EXPECT_TRUE(identity->transform()->rotation() == kTemplateRotation) << "identity counts as zero angles";
    world.ExpectNoErrors();
}

TEST_F(PoolTest, AReleasedObjectKeepsItsParentAndIsTakenHomeWhenThatParentIsHidden) {
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    Label* label = Get(0, panel->transform());
    label->Disable();
    EXPECT_EQ(label->transform()->parent(), panel->transform()) << "release keeps the caller's parent";
    EXPECT_TRUE(label->IsInPool());

    // Take out the nine that were queued before it, so it comes next.
    std::vector<Label*> others;
    for (int i = 0; i < 9; ++i)
        others.push_back(Get(0));
    ASSERT_EQ(manager->DisPoolers[ePoolKey::TextStatus][0].front(), label);

    // With the panel hidden, an instance left under it could not become active in the hierarchy.
    // The next request must therefore move it back to its pool parent, held in parrentTrans.
    panel->SetActive(false);
    Label* again = Get(0);
    EXPECT_EQ(again, label);
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), label->parrentTrans.Get());
    EXPECT_FALSE(again->IsInPool());
    world.ExpectNoErrors();
}

// Being handed out must not depend on the instance becoming active. Under a hidden parent it stays
// inactive in the hierarchy, yet it has to leave the queue, or a second caller would get the same
// one.
TEST_F(PoolTest, AnObjectHandedOutUnderAHiddenParentIsNotHandedOutAgain) {
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    popup->SetActive(false);
    Label* label = Get(0, popup->transform());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->IsInPool());
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 9u);
    // Twelve requests exceed the nine instances left, so this covers both the rest of the queue
    // and newly created ones.
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(Get(0), label);

    // Showing the popup activates an instance that is already out. It must stay usable and still
    // return to the pool through Disable.
    popup->SetActive(true);
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    label->Disable();
    EXPECT_TRUE(label->IsInPool());
    world.ExpectNoErrors();
}

TEST_F(PoolTest, APoolUnderAnInactiveObjectHandsOutNothingAndLosesNothing) {
    // An instance under an inactive pool parent could not become active, so the request is refused
    // with an error and the queue keeps all ten entries.
    manager->parentPoolers[ePoolKey::TextStatus]->SetActive(false);
    EXPECT_EQ(Get(0), nullptr);
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 10u);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "sits under an inactive object"), 1);

    manager->parentPoolers[ePoolKey::TextStatus]->SetActive(true);
    Label* label = Get(0);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 9u);
    world.AllowError("sits under an inactive object");
    world.ExpectNoErrors();
}

TEST_F(PoolTest, EnablingAFreeInstanceByHandTakesItOutOfItsQueue) {
    auto& queue = manager->DisPoolers[ePoolKey::TextStatus][0];
    // Snapshot of the queue order as plain pointers, taken before the change so that both orders
    // can be compared.
    std::vector<BasePooling*> before;
    for (const auto& ref : queue)
        before.push_back(ref.Get());
    BasePooling* picked = before[3];

    // Activating the object directly bypasses GetObject, so the pool has to notice it and drop the
    // entry. With index 3 picked out of ten, the order becomes 4 to 9, then 0 to 2.
    picked->gameObject()->SetActive(true);
    EXPECT_FALSE(picked->IsInPool());
    ASSERT_EQ(queue.size(), 9u);
    // The entries that stood before it now follow those that stood after it.
    std::vector<BasePooling*> expected(before.begin() + 4, before.end());
    expected.insert(expected.end(), before.begin(), before.begin() + 3);
    std::vector<BasePooling*> after;
    for (const auto& ref : queue)
        after.push_back(ref.Get());
    EXPECT_EQ(after, expected);

    for (int i = 0; i < 9; ++i)
        EXPECT_NE(Get(0), picked);
    world.ExpectNoErrors();
}

TEST_F(PoolTest, DestroyedFreeInstancesAreSkipped) {
    auto& queue = manager->DisPoolers[ePoolKey::TextStatus][0];
    BasePooling* doomed = queue.front().Get();
    BasePooling* next = queue[1].Get();
    // Destruction is still pending until the world steps, so the doomed instance is at the front
    // of the queue when the next request arrives.
    engine::Object::Destroy(doomed->gameObject());
    EXPECT_EQ(Get(0), next) << "one about to be destroyed is not handed out";
    world.Step();
    // Ten minus the destroyed instance and the one handed out.
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 8u);
    world.ExpectNoErrors();
}

TEST_F(PoolTest, KeysMissingFromTheAssetComeFromThePoolingTable) {
    // The fixture's asset lists only TextStatus, so a request for TextCombo has to load this path.
    // It must be registered before the first request.
    engine::Resources::RegisterTemplate("Pooling/TextCombo", [] {
        auto root = engine::GameObject::CreateDetached("Digit");
        root->AddComponent<Label>();
        return root;
    });
    BasePooling* digit = manager->GetObject(ePoolKey::TextCombo);
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->poolNameString, "TextCombo");
    EXPECT_NE(managerObject->transform()->Find("TextComboParent"), nullptr);
    digit->Disable();
    // One free instance after the return shows that a pool made on request creates no spares.
    EXPECT_EQ(Free(ePoolKey::TextCombo, 0), 1u);
    world.ExpectNoErrors();
}

TEST_F(PoolTest, UnknownKeysAndUnloadableTemplatesLogAndGiveNone) {
    EXPECT_EQ(manager->GetObject(ePoolKey::None), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no pool for 'None'"), 1);
    // This key does have a path in the table, so it fails later than None does: at loading, not at
    // finding the pool.
    EXPECT_EQ(manager->GetObject(ePoolKey::BalloonExplosion), nullptr); // its template is not registered
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "'Pooling/BalloonExplosion', which does not load"),
              1);

    // An object placed by hand, with no key, is not taken into any queue.
    engine::GameObject* stray = engine::GameObject::Create("Stray");
    auto* pooled = stray->AddComponent<Label>();
    pooled->Disable();
    EXPECT_FALSE(pooled->IsInPool());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "is not a pool key"), 1);
    world.AllowError("no pool for 'None'");
    world.AllowError("BalloonExplosion");
    world.AllowError("is not a pool key");
    world.ExpectNoErrors();
}

TEST_F(PoolTest, DisableAfterADelayReturnsTheObjectOnGameTime) {
    Label* label = Get(0);
    label->Disable(0.5f);
    // The two steps stop at 0.4 and 0.6 seconds, well to either side of the 0.5 second delay, so
    // the frame length does not decide the outcome.
    world.StepSeconds(0.4);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    world.StepSeconds(0.2);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_TRUE(label->IsInPool());
    EXPECT_EQ(Free(ePoolKey::TextStatus, 0), 10u);
    world.ExpectNoErrors();
}

} // namespace
