/*
 * Checks a reference that accepts a component only if it implements a given interface, and then
 * hands it back as that interface. A refused component leaves the earlier one in place, and a
 * destroyed one reads as null.
 */
#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "toolkit/helper/inter_f.h"

#include <gtest/gtest.h>

namespace {

class IScoreSource {
public:
    virtual ~IScoreSource() = default;
    virtual int Score() const = 0;
};

class ScoreBoard : public engine::Behaviour, public IScoreSource {
public:
    int Score() const override { return 42; }
};

class Plain : public engine::Behaviour {};

TEST(InterF, HoldsOnlyObjectsOfTheInterface) {
    engine::testing::World world;
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    ScoreBoard* board = holder->AddComponent<ScoreBoard>();
    Plain* plain = holder->AddComponent<Plain>();

    InterF<IScoreSource> ref;
    ref.SetComponent(board);
    ASSERT_NE(ref.Interface(), nullptr);
    EXPECT_EQ(ref.Interface()->Score(), 42);

    ref.SetComponent(plain);
    EXPECT_EQ(ref.Component(), board);
    EXPECT_EQ(world.log().Messages(engine::LogLevel::Error),
              std::vector<std::string>{"Component is not IScoreSource"});

    engine::Object::Destroy(board);
    // The step lets the requested destruction complete before the reference is read.
    world.Step();
    EXPECT_EQ(ref.Interface(), nullptr);
    ref.SetComponent(nullptr);
    EXPECT_EQ(ref.Interface(), nullptr);
    // One of the three errors came from the plain component; the other two were logged after the
    // board was destroyed.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "Component is not IScoreSource"), 3);
    world.AllowError("Component is not IScoreSource");
    world.ExpectNoErrors();
}

} // namespace
