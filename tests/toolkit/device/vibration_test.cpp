/*
 * Follows a haptic request from VibrationManager down to the device, using AndroidStandIn to
 * record what the vibrator was asked to do. The fixture covers Android at a chosen API level; the
 * two plain tests cover a machine without Android, once without a controller backend and once with
 * one that records its pulses. The player's vibration switch is read from fake settings and
 * applies to both routes. Recorded calls pile up, so tests clear them between cases.
 */
#include "engine/input/controller_rumble.h"
#include "engine/objects/game_object.h"
#include "engine/testing/world.h"
#include "services/java_bridge/android_stand_in.h"

#include "toolkit/audio/fake_player_settings.h"
#include "toolkit/device/vibration.h"
#include "toolkit/device/vibration_manager.h"

#include <gtest/gtest.h>

namespace {

using services::AndroidStandIn;
using services::VibratorCall;
using Varnel::HapticType;
using Varnel::VibrationManager;

// A vibration manager on a stand-in Android device of the given API level.
class VibrationTest : public ::testing::Test {
protected:
    // Each fixture test calls this first, since the manager is null until then. The device and the
    // settings are in place before the manager is created, and the step gives the manager its
    // first frame.
    void StartOn(int apiLevel) {
        AndroidStandIn::Install(apiLevel);
        settings = toolkit_testing::FakePlayerSettings::Install();
        manager = engine::GameObject::Create("VibrationManager")->AddComponent<VibrationManager>();
        world.Step();
    }

    const std::vector<VibratorCall>& calls() const { return AndroidStandIn::vibratorCalls(); }

    engine::testing::World world;
    std::shared_ptr<toolkit_testing::FakePlayerSettings> settings;
    // Belongs to its game object in the world, so the pointer is good only while that object
    // lives.
    VibrationManager* manager = nullptr;
};

TEST_F(VibrationTest, HapticTypesBuzzTheirLengthAsOneShotEffects) {
    StartOn(34);
    struct Case {
        HapticType type;
        std::int64_t expectedMs;
    };
    for (const Case& c :
         {Case{HapticType::Sort, 50}, Case{HapticType::Medium, 100}, Case{HapticType::Hard, 150}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Cleared for each case, so the single call found below can only come from this type.
        AndroidStandIn::ClearVibratorCalls();
        manager->Vibrate(c.type);
        ASSERT_EQ(calls().size(), 1u);
        EXPECT_EQ(calls()[0].method, "vibrate");
        EXPECT_EQ(calls()[0].durationMs, c.expectedMs);
        EXPECT_TRUE(calls()[0].isEffect);
        // -1 is Android's default amplitude, which leaves the strength to the device.
        EXPECT_EQ(calls()[0].amplitude, -1);
    }
    AndroidStandIn::ClearVibratorCalls();
    manager->Vibrate(HapticType::None);
    EXPECT_TRUE(calls().empty());
    world.ExpectNoErrors();
}

TEST_F(VibrationTest, TheVibrationSwitchSilencesEveryType) {
    StartOn(34);
    // Switched off after the manager has started, so the manager has to honour the setting at the
    // time of the call.
    settings->vibrate = false;
    for (HapticType type : {HapticType::Sort, HapticType::Medium, HapticType::Hard})
        manager->Vibrate(type);
    EXPECT_TRUE(calls().empty());
    world.ExpectNoErrors();
}

// Android gained vibration effects with API level 26. On level 25 the same requests must go out as
// a bare duration or a bare pattern, so isEffect stays false.
TEST_F(VibrationTest, BeforeApiLevel26TheVibratorTakesPlainDurationsAndPatterns) {
    StartOn(25);
    EXPECT_EQ(Vibration::AndroidVersion(), 25);
    manager->Vibrate(HapticType::Hard);
    Vibration::VibrateNope();
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_FALSE(calls()[0].isEffect);
    EXPECT_EQ(calls()[0].durationMs, 150);
    EXPECT_FALSE(calls()[1].isEffect);
    // A pattern alternates pauses and buzzes, starting with a pause: wait 0, buzz 50, wait 50,
    // buzz 50. A repeat of -1 plays it once.
    EXPECT_EQ(calls()[1].pattern, (std::vector<std::int64_t>{0, 50, 50, 50}));
    EXPECT_EQ(calls()[1].repeat, -1);
    world.ExpectNoErrors();
}

TEST_F(VibrationTest, WaveformsCancelAndTheVibratorQuery) {
    StartOn(34);
    EXPECT_EQ(Vibration::AndroidVersion(), 34);
    // The second argument is the index in the pattern from which it repeats, here the 100 ms buzz.
    Vibration::VibrateAndroid({0, 100, 30, 200}, 1);
    Vibration::CancelAndroid();
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_TRUE(calls()[0].isEffect);
    EXPECT_EQ(calls()[0].pattern, (std::vector<std::int64_t>{0, 100, 30, 200}));
    EXPECT_EQ(calls()[0].repeat, 1);
    // The recorded duration adds up the buzzes alone: 100 + 200, without the 30 ms pause between
    // them.
    EXPECT_EQ(calls()[0].durationMs, 300);
    EXPECT_EQ(calls()[1].method, "cancel");
    EXPECT_TRUE(Vibration::HasVibrator());
    // Changed between two queries, so HasVibrator has to ask the device again and may not keep its
    // first answer.
    AndroidStandIn::SetHasVibrator(false);
    EXPECT_FALSE(Vibration::HasVibrator());
    world.ExpectNoErrors();
}

// No Android device is installed here, so the version reads 0 and each call must return without a
// record or a logged error.
TEST(Vibration, OffTheDeviceEveryCallDoesNothingQuietly) {
    engine::testing::World world;
    toolkit_testing::FakePlayerSettings::Install();
    auto* manager = engine::GameObject::Create("VibrationManager")->AddComponent<VibrationManager>();
    world.Step();
    manager->Vibrate(HapticType::Hard);
    Vibration::VibrateNope();
    Vibration::Vibrate();
    Vibration::CancelAndroid();
    EXPECT_FALSE(Vibration::HasVibrator());
    EXPECT_EQ(Vibration::AndroidVersion(), 0);
    EXPECT_TRUE(AndroidStandIn::vibratorCalls().empty());
    world.ExpectNoErrors();
}

TEST(Vibration, OnTheDesktopHapticsRumbleAConnectedGameController) {
    engine::testing::World world;
    auto settings = toolkit_testing::FakePlayerSettings::Install();
    struct Pulse {
        int durationMs;
        float low, high;
    };
    std::vector<Pulse> pulses;
    // Takes the place of the real controller output. Returning true reports the pulse as played.
    engine::ControllerRumble::SetBackend([&pulses](int durationMs, float low, float high) {
        pulses.push_back({durationMs, low, high});
        return true;
    });
    auto* manager = engine::GameObject::Create("VibrationManager")->AddComponent<VibrationManager>();
    world.Step();
    struct Case {
        HapticType type;
        int expectedMs; // 0: no pulse
    };
    for (const Case& c : {Case{HapticType::Sort, 50}, Case{HapticType::Medium, 100},
                          Case{HapticType::Hard, 150}, Case{HapticType::None, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        pulses.clear();
        manager->Vibrate(c.type);
        // None expects 0 ms, which stands for no pulse at all, not for a pulse of zero length.
        ASSERT_EQ(pulses.size(), c.expectedMs > 0 ? 1u : 0u);
        if (!pulses.empty()) {
            EXPECT_EQ(pulses[0].durationMs, c.expectedMs);
            // Checks that the pulse can be felt and leaves the exact strength open.
            EXPECT_GT(pulses[0].high, 0.0f);
        }
    }
    pulses.clear();
    settings->vibrate = false;
    manager->Vibrate(HapticType::Hard);
    EXPECT_TRUE(pulses.empty()) << "the vibration switch silences the controller too";
    EXPECT_TRUE(AndroidStandIn::vibratorCalls().empty());
    world.ExpectNoErrors();
}

} // namespace
