/*
 * Tests field copying and field lookup, which rest on fields that types declare by hand, as C++
 * has no such reflection built in. The small components below form a base, an heir and a type with
 * no declaration. The two constants declare the fields of the first two, and from there
 * CopyComponent and ReflectionWrapper find them by type. Fields left undeclared must stay
 * invisible to both.
 */
#include "engine/math/color.h"
#include "engine/objects/behaviour.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"

#include "toolkit/general/field_registry.h"
#include "toolkit/general/utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Varnel::FieldRegistry;
using Varnel::ReflectionWrapper;
using Varnel::Utility;

struct Badge : engine::Behaviour {
    int level = 0;
};

struct NamedBadge : Badge {
    std::string label;
    std::vector<int> marks;
    engine::Color tint = engine::Color::white();
    // Left out of kNamedBadge on purpose, so a copy must keep this default.
    int notDeclared = 0;
};

// Has no declaration at all, which CopyComponent reports as an error.
struct Plain : engine::Behaviour {
    int value = 0;
};

// The tests never use this constant by name. Building it is what makes the fields of Badge known,
// and as a namespace-scope object it is built before the tests run.
const FieldRegistry::Declaration<Badge> kBadge("Badge",
                                               {FieldRegistry::Field("level", &Badge::level, "int")});
// The second type argument names the base, which lets lookups on NamedBadge go on to the fields of
// Badge.
const FieldRegistry::Declaration<NamedBadge, Badge>
    kNamedBadge("NamedBadge", {FieldRegistry::Field("label", &NamedBadge::label, "string"),
                               FieldRegistry::Field("marks", &NamedBadge::marks, "int[]"),
                               FieldRegistry::Field("tint", &NamedBadge::tint, "Color")});

TEST(Utility, CopyComponentCopiesEveryDeclaredFieldOfTheTypeAndItsBases) {
    engine::testing::World world;
    auto* original = engine::GameObject::Create("Original")->AddComponent<NamedBadge>();
    original->level = 7;
    original->label = "gold";
    original->marks = {3, 1, 4};
    original->tint = engine::Color::magenta();
    original->notDeclared = 99;

    // Runs once with an empty destination, where the component must be added, and once with one
    // already present, which must be filled in place. Either way the object ends up with one
    // NamedBadge.
    for (const bool hasOne : {false, true}) {
        SCOPED_TRACE(hasOne ? "onto one it has" : "onto an empty object");
        engine::GameObject* destination = engine::GameObject::Create("Destination");
        NamedBadge* existing = hasOne ? destination->AddComponent<NamedBadge>() : nullptr;
        NamedBadge* copy = Utility::CopyComponent(*original, *destination);
        ASSERT_NE(copy, nullptr);
        if (hasOne) {
            EXPECT_EQ(copy, existing) << "the component it had is reused";
        }
        EXPECT_EQ(destination->GetComponents<NamedBadge>().size(), 1u);
        EXPECT_EQ(copy->level, 7) << "a base's field";
        EXPECT_EQ(copy->label, "gold");
        EXPECT_EQ(copy->marks, (std::vector<int>{3, 1, 4}));
        EXPECT_EQ(copy->tint, engine::Color::magenta());
        EXPECT_EQ(copy->notDeclared, 0) << "only declared fields are copied";
    }
    world.ExpectNoErrors();

    // Placed after the check for no errors, so the copies above cannot hide behind it.
    world.AllowError("declares no fields");
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<Plain>();
    plain->value = 5;
    Plain* plainCopy = Utility::CopyComponent(*plain, *engine::GameObject::Create("Other"));
    ASSERT_NE(plainCopy, nullptr);
    // The component itself is still added to the other object, but no value is carried over: 5
    // stays behind and the default 0 remains.
    EXPECT_EQ(plainCopy->value, 0);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "declares no fields"), 1);
}

TEST(ReflectionWrapper, AnswersFromTheDeclaredFields) {
    const std::type_index named = typeid(NamedBadge);
    ASSERT_NE(ReflectionWrapper::GetField(named, "level"), nullptr);
    // Looked up through the heir, the field still names the base as the type that declared it.
    EXPECT_EQ(ReflectionWrapper::GetField(named, "level")->DeclaringType, std::type_index(typeid(Badge)));
    EXPECT_EQ(ReflectionWrapper::GetField(named, "label")->FieldType, "string");
    EXPECT_EQ(ReflectionWrapper::GetField(named, "notDeclared"), nullptr);
    EXPECT_EQ(ReflectionWrapper::GetField(typeid(Badge), "label"), nullptr)
        << "a base does not see its heirs";

    std::vector<std::string> names;
    for (const Varnel::FieldInfo& field : ReflectionWrapper::GetFields(named)) {
        names.push_back(field.Name);
    }
    // A type's own fields come first, in the order declared, followed by those of its base.
    EXPECT_EQ(names, (std::vector<std::string>{"label", "marks", "tint", "level"}));
    EXPECT_EQ(ReflectionWrapper::GetBaseType(named), std::type_index(typeid(Badge)));
    // Badge derives from Behaviour, but its declaration names no base, so the chain ends here.
    EXPECT_EQ(ReflectionWrapper::GetBaseType(typeid(Badge)), std::nullopt) << "its own base declared nothing";
    EXPECT_TRUE(ReflectionWrapper::GetFields(typeid(Plain)).empty());

    const std::vector<Varnel::MemberInfo> members = ReflectionWrapper::GetMembers(named);
    // Three fields of NamedBadge and one of Badge.
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members.back().Name, "level");
    EXPECT_EQ(members.back().DeclaringType, std::type_index(typeid(Badge)));
}

} // namespace
