/*
 * Keeps one process-wide HubState behind a mutex and relays events, user properties and ad revenue
 * to the adapters registered in it. A public call reaches State(), which runs Init on first use,
 * then copies the adapter list under the lock and lets CallEach walk the copy with the lock
 * released. The enum-keyed event forms are turned into text and end in the string overloads, which
 * share FanOut. User properties pass through UpdateContext first, so the stored level and play
 * mode can change before adapters are called. Session and date figures bypass HubState and are
 * read afresh from PlayerPrefs and LocalClock.
 */
#include "sdk/analytics/tracking_manager.h"

#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/loop/player_loop.h"

#include "sdk/analytics/firebase_tracking_adapter.h"
#include "sdk/analytics/local_clock.h"
#include "sdk/analytics/session_tracker.h"
#include "sdk/core/varnel_logger.h"
#include "sdk/lifetime/sdk_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <typeindex>

namespace VarnelSDK::Runtime::Analytics {

namespace {

using VarnelDebug::VarnelLogger;

// Guarded by Mutex(). The two adapter lists are independent: an adapter held only in mmpAdapters
// gets revenue and LogMmpEvent calls, but neither LogEvent nor SetUserProperty fan-out.
struct HubState {
    std::vector<std::shared_ptr<TrackingAdapter>> adapters;
    std::vector<std::shared_ptr<MmpAdapter>> mmpAdapters;
    std::shared_ptr<const UlvTrackingSettings> settings;
    std::optional<std::string> location;
    std::optional<std::string> prelocation;
    // Set by Init, so that its registration runs once, while isStarted is set by State() to claim
    // the first use. They are separate because Init itself goes through State().
    bool isInitialized = false;
    bool isStarted = false;
    int level = 0;
    std::optional<std::string> playMode;
};

// Attribution callbacks may arrive off the main thread, so the lists and the
// context are guarded; adapters are always called outside the lock.
std::recursive_mutex& Mutex() {
    // Recursive, because Init loads the settings while holding the lock, and code reached from
    // there may use the hub again on the same thread without deadlocking. The function-local
    // static is built on first call, so the order of static initialisation across source files
    // does not matter.
    static std::recursive_mutex mutex;
    return mutex;
}

// Gives access without starting the hub. ResetTrackingManager depends on this, since going through
// State() would run Init just before the wipe.
HubState& RawState() {
    static HubState state;
    return state;
}

// The hub's state, after its one-time start on first use.
HubState& State() {
    // Callers must take Mutex() themselves before touching the returned reference; the lock used
    // here covers only the start flag.
    HubState& state = RawState();
    bool isFirstUse = false;
    {
        std::lock_guard lock(Mutex());
        isFirstUse = !state.isStarted;
        // The flag has to be set before Init is called: Init calls State() again, and with the
        // flag still false the two would recurse without end. Testing and setting it under one
        // lock also lets just one thread become the first user.
        state.isStarted = true;
    }
    if (isFirstUse) {
        VarnelLogger::LogInfo("Init tracking manager");
        TrackingManager::Init();
    }
    return state;
}

// The copy holds shared ownership, so an adapter stays alive for the whole fan-out even if a reset
// clears the list meanwhile. An adapter registered during a fan-out is first called by the next
// one.
std::vector<std::shared_ptr<TrackingAdapter>> AnalyticsSnapshot() {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return state.adapters;
}

std::vector<std::shared_ptr<MmpAdapter>> MmpSnapshot() {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return state.mmpAdapters;
}

// Rethrowing is the way to look inside an exception_ptr. The pointer must not be null; CallEach
// calls this from within a catch block, where current_exception() refers to the failure being
// handled.
std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Runs call for one adapter; a failure is reported and never escapes.
template <class Adapter>
void CallEach(const std::vector<std::shared_ptr<Adapter>>& adapters,
              const std::function<void(Adapter&)>& call,
              const std::function<void(const std::string&)>& report) {
    // The try block sits inside the loop, so a throw ends the work of one adapter and the loop
    // moves on. The report callback runs outside that protection and must not throw itself.
    for (const auto& adapter : adapters) {
        try {
            call(*adapter);
        } catch (...) {
            report(FailureText(std::current_exception()));
        }
    }
}

void ReportEventFailure(const std::string& message) {
    VarnelLogger::LogError(fmt::format("Error when sending analytic event: {}", message));
}

void ReportPropertyFailure(const std::string& message) {
    VarnelLogger::LogError(fmt::format("Error when setting user property: {}", message));
}

// Only U+0020 is removed, inside the name as well as at its ends: " level start " becomes
// "levelstart", while tabs and line breaks stay.
std::string WithoutBlanks(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

// A null pointer selects the one-argument LogEvent of the adapter. An empty but present collection
// still goes to the overload with parameters, so an adapter can tell the two apart.
template <class Parameters> void FanOut(const std::string& eventName, const Parameters* parameters) {
    const std::string name = WithoutBlanks(eventName);
    CallEach<TrackingAdapter>(
        AnalyticsSnapshot(),
        [&](TrackingAdapter& adapter) {
            if (parameters) {
                adapter.LogEvent(name, *parameters);
            } else {
                adapter.LogEvent(name);
            }
        },
        ReportEventFailure);
}

// A whole decimal number, with optional blanks around it and a sign.
std::optional<int> ParseWholeNumber(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is dropped first: "
    // +12 " is trimmed to "+12" and parsed as 12.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text rejects trailing characters: "12.5" stops at the dot
    // and gives none. A number outside the range of int, such as "3000000000", sets error and
    // gives none too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Context updates shared by both user-property forms. False when the level
// is not a whole number (then nothing changed).
bool UpdateContext(std::string_view key, const std::optional<std::string>& value) {
    if (key == "current_play_mode") {
        TrackingManager::SetPlayMode(value);
    } else if (key == "current_level") {
        // A missing value resets the level to 0, whereas text that does not parse yields none and
        // leaves the stored level alone. Keys other than the two handled here fall through and
        // return true.
        const std::optional<int> level = value ? ParseWholeNumber(*value) : std::optional<int>(0);
        if (!level) {
            engine::Debug::LogError(fmt::format(
                "Analytics: user property current_level needs a whole number, got '{}'; not sent", *value));
            return false;
        }
        TrackingManager::SetLevel(*level);
    }
    return true;
}

// The context is updated before the fan-out, so an adapter that reads Level or PlayMode during its
// SetUserProperty call already sees the new value. True means the value was accepted; an adapter
// that throws is logged and does not change the result.
bool SendUserProperty(const std::string& key, const std::optional<std::string>& value) {
    if (!UpdateContext(key, value)) {
        return false;
    }
    const std::string text = value.value_or("");
    CallEach<TrackingAdapter>(
        AnalyticsSnapshot(), [&](TrackingAdapter& adapter) { adapter.SetUserProperty(key, text); },
        ReportPropertyFailure);
    return true;
}

// Registers unless an adapter of the same concrete class is there already.
template <class Adapter>
bool AddUniqueClass(std::vector<std::shared_ptr<Adapter>>& list, std::shared_ptr<Adapter> adapter) {
    if (!adapter) {
        engine::Debug::LogError("Analytics: an empty adapter was offered; not registered");
        return false;
    }
    // typeid on the dereferenced pointer gives the dynamic class, which is why the null check has
    // to come first. Classes are compared for exact equality, so a class derived from a registered
    // one counts as different and is accepted.
    const std::type_index type(typeid(*adapter));
    const bool isPresent = std::any_of(
        list.begin(), list.end(), [&](const auto& other) { return std::type_index(typeid(*other)) == type; });
    if (isPresent) {
        engine::Debug::LogError("Adapter already added");
        return false;
    }
    list.push_back(std::move(adapter));
    return true;
}

// Registers unless this very adapter is there already.
void AddAdapter(HubState& state, std::shared_ptr<TrackingAdapter> adapter) {
    // Unlike AddUniqueClass, this takes the lock itself, so Init can build the adapter before the
    // lock is held.
    std::lock_guard lock(Mutex());
    if (std::find(state.adapters.begin(), state.adapters.end(), adapter) != state.adapters.end()) {
        engine::Debug::LogError("Adapter already added");
        return;
    }
    state.adapters.push_back(std::move(adapter));
}

// Days (whole, toward zero) from 00:00 of the date "yyyy-MM-dd" to now.
std::optional<int> WholeDaysSince(const std::string& date, const LocalDateTime& now) {
    int year = 0;
    int month = 0;
    int day = 0;
    char tail = 0;
    // The extra %c detects trailing text. A plain date fills three fields, while "2024-03-01x"
    // fills four and is refused.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 || month < 1 ||
        month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    // Days from the civil date, after H. Hinnant's algorithm.
    const auto daysFromCivil = [](int y, int m, int d) {
        // The year is made to begin in March, so January and February belong to the year before
        // and a leap day falls at its very end. The month term then works without a leap-year
        // test: 1 March gives day 0 and 1 April gives (153 + 2) / 5 = 31.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // A 400-year era has 146097 days. The count is not shifted to any particular epoch, which
        // is harmless because the two results are only subtracted from each other.
        return static_cast<long long>(era) * 146097 + doe;
    };
    const long long seconds =
        (daysFromCivil(now.year, now.month, now.day) - daysFromCivil(year, month, day)) * 86400 +
        now.hour * 3600 + now.minute * 60 + now.second;
    return static_cast<int>(seconds / 86400);
}

} // namespace

// The first value for a key wins; a refused call leaves the entries and their order as they were.
// The search is linear.
bool TrackingParamMap::Add(TrackingParam key, TrackingValue value) {
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; })) {
        return false;
    }
    entries.emplace_back(key, std::move(value));
    return true;
}

void TrackingManager::LogEvent(const std::string& eventName) {
    // With a null pointer there is nothing to deduce the parameter type from, so ParameterList is
    // named merely to instantiate the template.
    FanOut<ParameterList>(eventName, nullptr);
}

void TrackingManager::LogEvent(const std::string& eventName, const ParameterMap& parameters) {
    FanOut(eventName, &parameters);
}

void TrackingManager::LogEvent(const std::string& eventName, const ParameterList& parameters) {
    FanOut(eventName, &parameters);
}

void TrackingManager::LogEvent(TrackingEvent trackingEvent) {
    LogEvent(std::string(MemberName(trackingEvent)));
}

void TrackingManager::LogEvent(TrackingEvent trackingEvent, const ParameterMap& parameters) {
    LogEvent(std::string(MemberName(trackingEvent)), parameters);
}

void TrackingManager::LogEvent(TrackingEvent trackingEvent, const ParameterList& parameters) {
    LogEvent(std::string(MemberName(trackingEvent)), parameters);
}

// Stays a list all the way, so repeated keys and their order reach the adapters unchanged, unlike
// in the map forms.
void TrackingManager::LogEvent(TrackingEvent trackingEvent, const TrackingParamList& parameters) {
    ParameterList named;
    named.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        named.emplace_back(std::string(MemberName(key)), value);
    }
    LogEvent(trackingEvent, named);
}

void TrackingManager::LogEvent(TrackingEvent trackingEvent, const TrackingParamMap& parameters) {
    ParameterMap named;
    for (const auto& [key, value] : parameters.entries) {
        named.Add(std::string(MemberName(key)), value);
    }
    LogEvent(trackingEvent, named);
}

// The whole map is built before anything is sent, so a duplicate found at the last pair still
// means that no adapter has seen the event. Keys clash by text: the member level and the string
// "level" count as the same key.
bool TrackingManager::LogEvent(TrackingEvent trackingEvent, const KeyedParameterList& parameters) {
    ParameterMap named;
    for (const auto& [key, value] : parameters) {
        if (!named.Add(key.Text(), value)) {
            engine::Debug::LogError(
                fmt::format("Analytics: event {} has the parameter '{}' twice; event not sent",
                            MemberName(trackingEvent), key.Text()));
            return false;
        }
    }
    LogEvent(trackingEvent, named);
    return true;
}

bool TrackingManager::SetUserProperty(UserPropertyKey key, const std::optional<std::string>& value) {
    return SendUserProperty(std::string(MemberName(key)), value);
}

bool TrackingManager::SetUserProperty(const std::string& key, const std::optional<std::string>& value) {
    return SendUserProperty(key, value);
}

void TrackingManager::InitSession() {
    SetUserProperty(UserPropertyKey::session_in_day, std::to_string(Session()));
    SetUserProperty(UserPropertyKey::week_day, std::to_string(DayOfWeek()));
    SetUserProperty(UserPropertyKey::session, std::to_string(Session()));
    SetUserProperty(UserPropertyKey::active_day, std::to_string(ActiveDays()));
}

// Revenue is handed on exactly as given, without conversion or a range check. A failing adapter is
// logged as a warning here, not as an error as for events.
void TrackingManager::TrackAdRevenue(AdNetworkType source, double revenue, const std::string& adNetwork,
                                     const std::string& adUnit, const std::string& placement) {
    CallEach<MmpAdapter>(
        MmpSnapshot(),
        [&](MmpAdapter& adapter) { adapter.TrackAdRevenue(source, revenue, adNetwork, adUnit, placement); },
        [](const std::string& message) {
            VarnelLogger::LogWarning(fmt::format("Send tracking ad revenue error: {}", message));
        });
}

void TrackingManager::TrackAdRevenue(const std::string& source, double revenue, const std::string& adNetwork,
                                     const std::string& adUnit, const std::string& placement) {
    CallEach<MmpAdapter>(
        MmpSnapshot(),
        [&](MmpAdapter& adapter) { adapter.TrackAdRevenue(source, revenue, adNetwork, adUnit, placement); },
        [](const std::string& message) {
            VarnelLogger::LogWarning(fmt::format("Send tracking ad revenue error: {}", message));
        });
}

// Bypasses FanOut, so blanks in the name are kept and the analytics adapters are not involved.
void TrackingManager::LogMmpEvent(const std::string& eventName) {
    CallEach<MmpAdapter>(
        MmpSnapshot(), [&](MmpAdapter& adapter) { adapter.LogEvent(eventName); }, ReportEventFailure);
}

// State() runs before the lock is taken, so a first call here starts the hub and the adapters
// registered by Init precede this one. If Init has registered a FirebaseTrackingAdapter, another
// of that class is refused.
bool TrackingManager::AddAnalyticAdapter(std::shared_ptr<TrackingAdapter> adapter) {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return AddUniqueClass(state.adapters, std::move(adapter));
}

bool TrackingManager::AddMmpAdapter(std::shared_ptr<MmpAdapter> adapter) {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return AddUniqueClass(state.mmpAdapters, std::move(adapter));
}

// Calling this as the very first use is fine: State() runs a nested Init that does the work, and
// the outer call then finds isInitialized set and returns.
void TrackingManager::Init() {
    HubState& state = State();
    std::shared_ptr<const UlvTrackingSettings> settings;
    {
        std::lock_guard lock(Mutex());
        if (state.isInitialized) {
            return;
        }
        // Set before loading and never cleared here, so missing settings or a failed adapter are
        // not retried by later calls. Only ResetTrackingManager makes Init run its registration
        // again.
        state.isInitialized = true;
        state.settings = UlvTrackingSettings::Load();
        settings = state.settings;
    }
    // Without settings the hub still gets one analytics adapter, built without a settings
    // argument, and no attribution adapter.
    if (!settings) {
        AddAdapter(state, std::make_shared<FirebaseTrackingAdapter>());
        VarnelLogger::LogWarning("Analytics Settings is not initialized.\n"
                                 "Please open settings file in menu Varnel\\Analytics\\Settings...");
        return;
    }
    if (settings->IsTrackingEnabled(TrackingType::Firebase)) {
        VarnelLogger::LogInfo("Firebase tracking enabled");
        // A std::exception while the adapter is being built is logged and registration continues
        // with the attribution back-end, so the hub can end up with no analytics adapter.
        try {
            AddAdapter(state, std::make_shared<FirebaseTrackingAdapter>(settings));
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string("Error init firebase tracking: ") + e.what());
        }
    }
    if (settings->IsMmpTrackingEnabled(MmpType::AirBridge)) {
        std::lock_guard lock(Mutex());
        // The template argument must be spelled out, because the list and the new pointer would
        // otherwise deduce two different adapter types.
        AddUniqueClass<MmpAdapter>(state.mmpAdapters, std::make_shared<AirBridgeAdapter>());
    }
}

std::vector<std::shared_ptr<TrackingAdapter>> TrackingManager::Adapters() {
    return AnalyticsSnapshot();
}

std::vector<std::shared_ptr<MmpAdapter>> TrackingManager::MmpAdapters() {
    return MmpSnapshot();
}

std::optional<std::string> TrackingManager::Location() {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return state.location;
}

void TrackingManager::SetLocation(std::optional<std::string> location) {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    // The old value has to be moved out before the new one is stored. After setting "menu" and
    // then "shop", Prelocation is "menu"; setting "shop" again makes both "shop", as equal values
    // are not skipped.
    state.prelocation = std::move(state.location);
    state.location = std::move(location);
}

std::optional<std::string> TrackingManager::Prelocation() {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return state.prelocation;
}

int TrackingManager::Level() {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return state.level;
}

void TrackingManager::SetLevel(int level) {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    state.level = level;
}

std::optional<std::string> TrackingManager::PlayMode() {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    return state.playMode;
}

void TrackingManager::SetPlayMode(std::optional<std::string> playMode) {
    HubState& state = State();
    std::lock_guard lock(Mutex());
    state.playMode = std::move(playMode);
}

int TrackingManager::Session() {
    return engine::PlayerPrefs::GetInt(SessionTracker::SessionCountKey, 0);
}

// Counting starts at 00:00 of the first-open date, so the number rises at local midnight and not
// 24 hours after the first launch: opened at 23:50, it is already 1 ten minutes later. An empty or
// unreadable stored date gives 0.
int TrackingManager::ActiveDays() {
    const LocalDateTime now = LocalClock::Now();
    const std::string firstOpen = engine::PlayerPrefs::GetString(SessionTracker::FirstOpenDateKey, "");
    if (firstOpen.empty()) {
        return 0;
    }
    const std::optional<int> days = WholeDaysSince(firstOpen, now);
    if (!days) {
        engine::Debug::LogWarning(
            fmt::format("Analytics: stored first-open date '{}' is not a date; active days "
                        "counted from today",
                        firstOpen));
        return 0;
    }
    return *days;
}

int TrackingManager::HourOfDay() {
    return LocalClock::Now().hour;
}

int TrackingManager::DayOfWeek() {
    return LocalClock::Now().dayOfWeek;
}

int TrackingManager::DayOfYear() {
    return LocalClock::Now().dayOfYear;
}

int TrackingManager::Year() {
    return LocalClock::Now().year;
}

std::shared_ptr<const UlvTrackingSettings> TrackingManager::Settings() {
    HubState& state = State();
    {
        std::lock_guard lock(Mutex());
        if (state.settings) {
            return state.settings;
        }
    }
    // Reached when the start left no settings, and repeated on each call until a load succeeds.
    // Settings found this late are only stored; the adapters they name are not registered.
    std::shared_ptr<const UlvTrackingSettings> loaded = UlvTrackingSettings::Load();
    std::lock_guard lock(Mutex());
    // Checked again because the load ran outside the lock. If two threads loaded at once, the
    // first stored object wins and both callers get that same one.
    if (!state.settings) {
        state.settings = loaded;
    }
    return state.settings;
}

} // namespace VarnelSDK::Runtime::Analytics

void sdk_state::ResetTrackingManager() {
    using namespace VarnelSDK::Runtime::Analytics;
    std::lock_guard lock(Mutex());
    // Replacing the whole struct also clears isStarted and isInitialized, so the next use starts
    // the hub afresh, reloading the settings and registering adapters again. Adapters added by
    // hand must be added again.
    RawState() = HubState{};
}
