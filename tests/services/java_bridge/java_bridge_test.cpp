#include "engine/testing/world.h"
#include "services/java_bridge/android_stand_in.h"
#include "services/java_bridge/java_bridge.h"

#include <gtest/gtest.h>

namespace {

using services::JavaArgs;
using services::JavaBridge;
using services::JavaClass;
using services::JavaObject;
using services::JavaResult;

// A class with one static method that adds two ints and counts its calls.
struct Adder : services::JavaPeer {
    int calls = 0;
    // Returning nullopt means that no method matches this name and these arguments. The caller
    // then gets no value and the bridge logs an error.
    std::optional<std::any> Call(const std::string& method, const JavaArgs& args) override {
        if (method != "add" || args.size() != 2)
            return std::nullopt;
        // Unpacking gives an empty result when the stored type is not int, so the string "3" is
        // refused and not converted.
        auto a = JavaResult<int>(args[0]);
        auto b = JavaResult<int>(args[1]);
        if (!a || !b)
            return std::nullopt;
        // Counted only once both arguments have been accepted, so refused calls leave the count
        // unchanged.
        ++calls;
        return std::any(*a + *b);
    }
};

TEST(JavaBridge, ClassesAreFoundByJavaNameAndAnswerTheirMethods) {
    engine::testing::World world;
    auto adder = std::make_shared<Adder>();
    JavaBridge::RegisterClass("org.example.Adder", adder);

    JavaClass found("org.example.Adder");
    ASSERT_TRUE(found);
    EXPECT_EQ(JavaResult<int>(found.CallStatic("add", {2, 3})), 5);
    EXPECT_EQ(adder->calls, 1);
    // Checked before the deliberate mistakes below, which do log errors.
    world.ExpectNoErrors();

    // A wrong signature or an unknown method is refused and reported.
    EXPECT_FALSE(found.CallStatic("add", {2, std::string("3")}).has_value());
    EXPECT_FALSE(found.CallStatic("subtract", {2, 3}).has_value());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "has no method"), 2);
    EXPECT_EQ(adder->calls, 1);

    JavaClass missing("org.example.Missing");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.CallStatic("add", {1, 1}).has_value());
    // A default-made JavaObject refers to nothing; calling it gives no value and does not crash.
    EXPECT_FALSE(JavaObject().Call("toString").has_value());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "class org.example.Missing not found"), 1);
    // The errors provoked above are allowed by their prefix, so the final check fails only on
    // others.
    world.AllowError("JavaBridge:");
    world.ExpectNoErrors();
}

// The inner scope ends the first World before the second is built. What the first installed must
// then be gone, including the operating system text.
TEST(JavaBridge, AWorldResetForgetsEveryClass) {
    {
        engine::testing::World world;
        services::AndroidStandIn::Install(30);
        EXPECT_TRUE(JavaBridge::HasClass(services::kPlayerActivityClass));
        EXPECT_EQ(services::AndroidStandIn::operatingSystem(), "Android OS 11 / API-30");
    }
    engine::testing::World world;
    EXPECT_FALSE(JavaBridge::HasClass(services::kPlayerActivityClass));
    EXPECT_FALSE(services::AndroidStandIn::isInstalled());
    EXPECT_EQ(services::AndroidStandIn::operatingSystem(), "");
}

TEST(AndroidStandIn, TheActivityLeadsToARecordingVibrator) {
    engine::testing::World world;
    services::AndroidStandIn::Install(26);
    JavaObject activity = JavaClass(services::kPlayerActivityClass).CallStaticObject("getContext");
    ASSERT_TRUE(activity);
    // The service is chosen by its name argument: "vibrator" gives an object, while the unknown
    // "camera" gives a null one.
    JavaObject vibrator = activity.CallObject("getSystemService", {std::string("vibrator")});
    ASSERT_TRUE(vibrator);
    EXPECT_FALSE(activity.CallObject("getSystemService", {std::string("camera")}));
    EXPECT_TRUE(activity.CallObject("getApplicationContext"));

    // The duration must be a 64-bit integer, since it stands for a Java long, while the amplitude
    // is an int. The recorded call shows both, 80 and 200, carried through the effect object.
    JavaObject effect =
        JavaClass("android.os.VibrationEffect").CallStaticObject("createOneShot", {std::int64_t{80}, 200});
    vibrator.Call("vibrate", {effect});
    vibrator.Call("vibrate", {std::int64_t{20}});
    const auto& calls = services::AndroidStandIn::vibratorCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].durationMs, 80);
    EXPECT_EQ(calls[0].amplitude, 200);
    EXPECT_TRUE(calls[0].isEffect);
    EXPECT_EQ(calls[1].durationMs, 20);

    // An int where a long belongs is the wrong signature, as in Java.
    vibrator.Call("vibrate", {20});
    EXPECT_EQ(calls.size(), 2u);
    world.AllowError("has no method 'vibrate'");
    world.ExpectNoErrors();
}

} // namespace
