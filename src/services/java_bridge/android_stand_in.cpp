/*
 * Plays the Android side of vibration on a desktop. Install puts C++ peers into JavaBridge under
 * their Java names; calls then travel from the player activity class to its activity, to the
 * vibrator service and on to Record, which stores them and rumbles a controller for a vibration.
 * API level, vibrator flag and call list sit in one DeviceState that the peers read on every use.
 * Being installed depends on both that state and the bridge's class table, so clearing either one
 * ends it.
 */
#include "services/java_bridge/android_stand_in.h"

#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "services/java_bridge/java_bridge.h"
#include "services/lifetime/services_state.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace services {

namespace {

// Install and the world reset both clear this by assigning a fresh DeviceState, so a new field
// needs a default that suits a new device.
struct DeviceState {
    bool isInstalled = false;
    int apiLevel = 0;
    bool hasVibrator = true;
    std::vector<VibratorCall> calls;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Android's version names by API level, for the description only.
int AndroidVersionOf(int apiLevel) {
    if (apiLevel >= 29)
        return apiLevel - 19; // 29 is Android 10, 34 is Android 14
    if (apiLevel >= 26)
        return 8;
    return 7;
}

// Buzzes the first attached game controller, when SDL's controller support
// runs (the game starts it with its input); silent otherwise.
void Rumble(std::int64_t durationMs) {
    if (durationMs <= 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    // The opened controller is kept between calls. One that was unplugged is closed first, so that
    // the loop below can look for another; while one is still attached, the loop does not run.
    static SDL_GameController* controller = nullptr;
    if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int i = 0; controller == nullptr && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            controller = SDL_GameControllerOpen(i);
    if (controller == nullptr)
        return;
    // Capped at 10 seconds, which also keeps the 64-bit length from wrapping in SDL's 32-bit
    // argument: 60'000 becomes 10'000.
    const auto ms = static_cast<Uint32>(std::min<std::int64_t>(durationMs, 10'000));
    if (SDL_GameControllerRumble(controller, 0x7FFF, 0xFFFF, ms) != 0)
        engine::Debug::LogWarning(
            fmt::format("AndroidStandIn: the controller does not rumble ({})", SDL_GetError()));
}

// Timings alternate off, on, off, on, so only odd indices count: {0, 100, 50, 200} gives 100 + 200
// = 300. Negative entries add nothing, and an empty pattern gives 0.
std::int64_t OnTimeOf(const std::vector<std::int64_t>& pattern) {
    std::int64_t total = 0;
    for (std::size_t i = 1; i < pattern.size(); i += 2)
        total += std::max<std::int64_t>(pattern[i], 0);
    return total;
}

VibratorCall MakeCall(std::string method, std::int64_t durationMs = 0) {
    VibratorCall call;
    call.method = std::move(method);
    call.durationMs = durationMs;
    return call;
}

// Rumble comes first because the call is moved into the list afterwards. A waveform rumbles as one
// unbroken buzz of its total on-time.
void Record(VibratorCall call) {
    if (call.method == "vibrate")
        Rumble(call.durationMs);
    State().calls.push_back(std::move(call));
}

// Carries the shape of a created effect to VibratorPeer, which recognises it by dynamic_cast. The
// shape's method name stays empty until the effect is vibrated.
class EffectPeer : public JavaPeer {
public:
    explicit EffectPeer(VibratorCall shape) : shape(std::move(shape)) {}
    std::optional<std::any> Call(const std::string&, const JavaArgs&) override { return std::nullopt; }
    VibratorCall shape;
};

// Creating an effect records nothing; only passing it to vibrate does. Arguments must hold the
// exact types: a length given as an int instead of a std::int64_t yields nullopt, which the bridge
// logs as a missing method.
class VibrationEffectClass : public JavaPeer {
public:
    std::optional<std::any> Call(const std::string& method, const JavaArgs& args) override {
        if (method == "createOneShot" && args.size() == 2) {
            auto ms = JavaResult<std::int64_t>(args[0]);
            auto amplitude = JavaResult<int>(args[1]);
            if (!ms || !amplitude)
                return std::nullopt;
            VibratorCall shape;
            shape.durationMs = *ms;
            shape.amplitude = *amplitude;
            return Effect(std::move(shape));
        }
        if (method == "createWaveform" && args.size() == 2) {
            auto pattern = JavaResult<std::vector<std::int64_t>>(args[0]);
            auto repeat = JavaResult<int>(args[1]);
            if (!pattern || !repeat)
                return std::nullopt;
            VibratorCall shape;
            shape.pattern = *pattern;
            shape.durationMs = OnTimeOf(*pattern);
            shape.repeat = *repeat;
            return Effect(std::move(shape));
        }
        return std::nullopt;
    }

private:
    // Both factory methods end here, so isEffect is set in one place and tells these calls from
    // the plain vibrate overloads in the record.
    static std::any Effect(VibratorCall shape) {
        shape.isEffect = true;
        return JavaObject("android.os.VibrationEffect", std::make_shared<EffectPeer>(std::move(shape)));
    }
};

class VibratorPeer : public JavaPeer {
public:
    std::optional<std::any> Call(const std::string& method, const JavaArgs& args) override {
        if (method == "hasVibrator" && args.empty())
            return std::any(State().hasVibrator);
        if (method == "cancel" && args.empty()) {
            Record(MakeCall("cancel"));
            return std::any();
        }
        // The vibrate overloads are told apart by argument count, then by the type held: one
        // std::int64_t is a one-shot, one JavaObject an effect, two arguments a pattern with its
        // repeat index.
        if (method != "vibrate")
            return std::nullopt;
        if (args.size() == 1) {
            if (auto ms = JavaResult<std::int64_t>(args[0])) {
                Record(MakeCall("vibrate", *ms));
                return std::any();
            }
            // A VibrationEffect exists from API level 26 only, and only
            // created effects are accepted.
            if (auto effect = JavaResult<JavaObject>(args[0]); effect && State().apiLevel >= 26) {
                // An empty handle has a null Peer(), and dynamic_cast of null gives null, so it is
                // refused just like an object of another class.
                if (auto* peer = dynamic_cast<EffectPeer*>(effect->Peer())) {
                    // Copied rather than moved, since the caller may vibrate the same effect
                    // again.
                    VibratorCall call = peer->shape;
                    call.method = "vibrate";
                    Record(std::move(call));
                    return std::any();
                }
            }
            return std::nullopt;
        }
        if (args.size() == 2) {
            auto pattern = JavaResult<std::vector<std::int64_t>>(args[0]);
            auto repeat = JavaResult<int>(args[1]);
            if (!pattern || !repeat)
                return std::nullopt;
            VibratorCall call = MakeCall("vibrate", OnTimeOf(*pattern));
            call.pattern = *pattern;
            call.repeat = *repeat;
            Record(std::move(call));
            return std::any();
        }
        return std::nullopt;
    }
};

class ActivityPeer : public JavaPeer {
public:
    std::optional<std::any> Call(const std::string& method, const JavaArgs& args) override {
        if (method == "getSystemService" && args.size() == 1) {
            auto name = JavaResult<std::string>(args[0]);
            if (!name)
                return std::nullopt;
            if (*name == "vibrator")
                return std::any(JavaObject("android.os.Vibrator", vibrator));
            return std::any(JavaObject()); // Android answers null for an unknown service
        }
        // The application context is a new peer around the same vibrator, so a vibration through
        // either context lands in the same record.
        if (method == "getApplicationContext" && args.empty())
            return std::any(JavaObject("android.app.Application", std::make_shared<ActivityPeer>(vibrator)));
        return std::nullopt;
    }

    explicit ActivityPeer(std::shared_ptr<VibratorPeer> vibrator) : vibrator(std::move(vibrator)) {}

private:
    std::shared_ptr<VibratorPeer> vibrator;
};

class PlayerActivityClass : public JavaPeer {
public:
    explicit PlayerActivityClass(std::shared_ptr<ActivityPeer> activity) : activity(std::move(activity)) {}
    std::optional<std::any> Call(const std::string& method, const JavaArgs& args) override {
        if (method == "getContext" && args.empty())
            return std::any(JavaObject(kPlayerActivityClass, activity));
        return std::nullopt;
    }

private:
    std::shared_ptr<ActivityPeer> activity;
};

class ContextClass : public JavaPeer {
public:
    std::optional<std::any> Call(const std::string&, const JavaArgs&) override { return std::nullopt; }
    // The value must match the name ActivityPeer compares with in getSystemService; change both
    // together.
    std::optional<std::any> Get(const std::string& field) override {
        if (field == "VIBRATOR_SERVICE")
            return std::any(std::string("vibrator"));
        return std::nullopt;
    }
};

} // namespace

// State is replaced first, so a SetHasVibrator made before Install is lost and must be repeated
// after it.
void AndroidStandIn::Install(int apiLevel) {
    DeviceState& state = State();
    state = DeviceState{};
    state.isInstalled = true;
    state.apiLevel = apiLevel;
    auto vibrator = std::make_shared<VibratorPeer>();
    auto activity = std::make_shared<ActivityPeer>(vibrator);
    JavaBridge::RegisterClass(kPlayerActivityClass, std::make_shared<PlayerActivityClass>(activity));
    JavaBridge::RegisterClass("android.content.Context", std::make_shared<ContextClass>());
    // Below 26 the class is removed, not merely left out, because an earlier install may have
    // registered it: Install(34) and then Install(25) must end without it.
    if (apiLevel >= 26)
        JavaBridge::RegisterClass("android.os.VibrationEffect", std::make_shared<VibrationEffectClass>());
    else
        JavaBridge::UnregisterClass("android.os.VibrationEffect");
}

bool AndroidStandIn::isInstalled() {
    return State().isInstalled && JavaBridge::HasClass(kPlayerActivityClass);
}

std::string AndroidStandIn::operatingSystem() {
    if (!isInstalled())
        return {};
    const int level = State().apiLevel;
    return fmt::format("Android OS {} / API-{}", AndroidVersionOf(level), level);
}

// Refers to the live list: later vibrations, clearing, Install and a reset all change it, so copy
// it to compare before and after.
const std::vector<VibratorCall>& AndroidStandIn::vibratorCalls() {
    return State().calls;
}
void AndroidStandIn::ClearVibratorCalls() {
    State().calls.clear();
}
void AndroidStandIn::SetHasVibrator(bool value) {
    State().hasVibrator = value;
}

} // namespace services

// Clears the device state only; the registered classes are dropped by ResetJavaBridge.
void services_state::ResetAndroidStandIn() {
    services::State() = services::DeviceState{};
}
