/*
 * Turns vibration requests into Java calls on the device's vibrator, or into controller rumble
 * where the player activity class is missing. The calls that use the vibrator check for that class
 * first, then run Init, which fills the shared Handles once. The hasVibrationEffect flag set there
 * chooses between building a VibrationEffect and passing plain durations. Vibrate and the three
 * short vibrations have a rumble path; the pattern, cancel and query calls end early without the
 * class.
 */
#include "toolkit/device/vibration.h"

#include "engine/core/log.h"
#include "engine/input/controller_rumble.h"
#include "engine/loop/player_loop.h"
#include "services/java_bridge/android_stand_in.h"
#include "services/java_bridge/java_bridge.h"

#include "toolkit/lifetime/toolkit_state.h"

#include <fmt/format.h>

#include <string>

namespace {

// Android has VibrationEffect from this level on; older devices take only the plain vibrate calls.
constexpr int kFirstEffectApiLevel = 26;
// The engine's default buzz, as long as a phone's stock vibration.
constexpr std::int64_t kDefaultVibrationMs = 400;
// Android's DEFAULT_AMPLITUDE, which leaves the strength to the device.
constexpr int kDefaultAmplitude = -1;

struct Handles {
    services::JavaObject currentActivity;
    services::JavaObject vibrator;
    services::JavaObject context;
    // Meaningful only once initialized is set; it stays false where the activity class is missing.
    bool hasVibrationEffect = false;
    bool initialized = false;
};

Handles& State() {
    static Handles handles;
    return handles;
}

// The API level inside an operating-system description: the two characters
// after "API-" ("Android OS 14 / API-34 (...)" gives 34). 0 when absent.
int ParseApiLevel(const std::string& description) {
    const std::size_t at = description.find("API-");
    if (at == std::string::npos)
        return 0;
    // The 4 skips "API-" itself. A marker at the very end is still a valid start for substr and
    // gives an empty string.
    const std::string digits = description.substr(at + 4, 2);
    int level = 0;
    int count = 0;
    for (char c : digits) {
        // Stopping at the first non-digit lets a one-digit level through: "API-9)" gives 9.
        if (c < '0' || c > '9')
            break;
        level = level * 10 + (c - '0');
        ++count;
    }
    // A marker without digits is logged, while a description with no marker at all gives 0
    // silently.
    if (count == 0) {
        engine::Debug::LogWarning(fmt::format("Vibration: no API level in '{}'; treated as 0", description));
        return 0;
    }
    return level;
}

// Off the phone a connected game controller rumbles instead, as long.
void RumbleController(std::int64_t milliseconds) {
    constexpr float kLowMotor = 0.5f;
    constexpr float kHighMotor = 1.0f;
    engine::ControllerRumble::Play(static_cast<int>(milliseconds), kLowMotor, kHighMotor);
}

} // namespace

void toolkit_state::ResetVibration() {
    // Clearing initialized together with the handles is what makes the next Init look everything
    // up again.
    State() = Handles{};
}

bool Vibration::IsMobilePlatform() {
    return services::JavaBridge::HasClass(services::kPlayerActivityClass);
}

void Vibration::Init() {
    Handles& state = State();
    if (state.initialized)
        return;
    if (IsMobilePlatform()) {
        services::JavaClass player(services::kPlayerActivityClass);
        state.currentActivity = player.CallStaticObject("getContext");
        // The activity has to be fetched first, since both the vibrator and the context are asked
        // from it.
        state.vibrator = state.currentActivity.CallObject("getSystemService", {std::string("vibrator")});
        state.context = state.currentActivity.CallObject("getApplicationContext");
        state.hasVibrationEffect = AndroidVersion() >= kFirstEffectApiLevel;
    }
    // Set without the activity class too: if the class appears after that, Init finds the vibrator
    // only after a reset.
    state.initialized = true;
}

void Vibration::VibrateNormal() {
    if (IsMobilePlatform())
        VibrateAndroid(50);
    else
        RumbleController(50);
}

void Vibration::VibratePop() {
    if (IsMobilePlatform())
        VibrateAndroid(100);
    else
        RumbleController(100);
}

void Vibration::VibratePeek() {
    if (IsMobilePlatform())
        VibrateAndroid(150);
    else
        RumbleController(150);
}

void Vibration::VibrateNope() {
    VibrateAndroid({0, 50, 50, 50}, -1);
}

void Vibration::VibrateAndroid(std::int64_t milliseconds) {
    if (!IsMobilePlatform())
        return;
    // Lets a vibration work without an earlier explicit Init; once the handles are filled this
    // costs only a flag test.
    Init();
    const Handles& state = State();
    if (state.hasVibrationEffect) {
        // createOneShot takes a long and an int, which the 64-bit duration and the int amplitude
        // match.
        services::JavaObject effect =
            services::JavaClass("android.os.VibrationEffect")
                .CallStaticObject("createOneShot", {milliseconds, kDefaultAmplitude});
        state.vibrator.Call("vibrate", {effect});
    } else {
        state.vibrator.Call("vibrate", {milliseconds});
    }
}

void Vibration::VibrateAndroid(const std::vector<std::int64_t>& pattern, int repeat) {
    if (!IsMobilePlatform())
        return;
    Init();
    const Handles& state = State();
    if (state.hasVibrationEffect) {
        services::JavaObject effect = services::JavaClass("android.os.VibrationEffect")
                                          .CallStaticObject("createWaveform", {pattern, repeat});
        state.vibrator.Call("vibrate", {effect});
    } else {
        state.vibrator.Call("vibrate", {pattern, repeat});
    }
}

void Vibration::CancelAndroid() {
    if (!IsMobilePlatform())
        return;
    Init();
    State().vibrator.Call("cancel");
}

bool Vibration::HasVibrator() {
    if (!IsMobilePlatform())
        return false;
    Init();
    // Takes the service name from the Context class and asks for the vibrator afresh, so from Init
    // this needs only the activity.
    const std::optional<std::string> service = services::JavaResult<std::string>(
        services::JavaClass("android.content.Context").GetStatic("VIBRATOR_SERVICE"));
    if (!service)
        return false;
    services::JavaObject vibrator = State().currentActivity.CallObject("getSystemService", {*service});
    // An empty result counts as no vibrator, just as a missing service name does above.
    return services::JavaResult<bool>(vibrator.Call("hasVibrator")).value_or(false);
}

void Vibration::Vibrate() {
    if (IsMobilePlatform())
        VibrateAndroid(kDefaultVibrationMs);
    else
        RumbleController(kDefaultVibrationMs);
}

int Vibration::AndroidVersion() {
    if (!IsMobilePlatform())
        return 0;
    return ParseApiLevel(services::AndroidStandIn::operatingSystem());
}

void Vibration::VibrateIOS(ImpactFeedbackStyle) {}
void Vibration::VibrateIOS(NotificationFeedbackStyle) {}
void Vibration::VibrateIOS_SelectionChanged() {}

void Vibration::Reset() {
    State() = Handles{};
}
