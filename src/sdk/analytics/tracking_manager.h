#pragma once

#include "sdk/analytics/tracking_adapter.h"
#include "sdk/analytics/tracking_names.h"
#include "sdk/analytics/tracking_value.h"
#include "sdk/analytics/ulv_tracking_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VarnelSDK::Runtime::Analytics {

// A parameter key given as an object: an enumeration member (its name) or text.
class TrackingKey {
public:
    TrackingKey(std::string text) : text(std::move(text)) {}
    TrackingKey(const char* text) : text(text ? text : "") {}
    template <class E>
    requires std::is_enum_v<E> && requires(E e) { MemberName(e); }
    TrackingKey(E member) : text(TrackingValue(member).ToText()) {}
    const std::string& Text() const { return text; }

private:
    std::string text;
};

using TrackingParamList = std::vector<std::pair<TrackingParam, TrackingValue>>;
using KeyedParameterList = std::vector<std::pair<TrackingKey, TrackingValue>>;

// A map keyed by TrackingParam, enumerated in insertion order.
struct TrackingParamMap {
    std::vector<std::pair<TrackingParam, TrackingValue>> entries;
    // False when the key is already present.
    bool Add(TrackingParam key, TrackingValue value);
};

// The analytics hub: every event, user property and ad-revenue report passes
// through here and fans out, in registration order, to the analytics adapters
// (events, user properties) or the attribution adapters (revenue). Calls go
// through at once on the calling thread; the hub itself never queues or
// retries. One adapter's failure is logged and the next adapter still runs.
//
// The first use of the hub starts it: it logs "Init tracking manager" and
// runs Init, which reads the settings asset and registers the adapters it
// names. Everything is cleared on a world reset.
class TrackingManager {
public:
    // Event names are stripped of every blank (U+0020) before fan-out. A
    // brace list of parameters names its type (ParameterList,
    // TrackingParamList, KeyedParameterList, ...), as several forms take one.
    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const ParameterMap& parameters);
    static void LogEvent(const std::string& eventName, const ParameterList& parameters);
    static void LogEvent(TrackingEvent trackingEvent);
    static void LogEvent(TrackingEvent trackingEvent, const ParameterMap& parameters);
    static void LogEvent(TrackingEvent trackingEvent, const ParameterList& parameters);
    static void LogEvent(TrackingEvent trackingEvent, const TrackingParamList& parameters);
    static void LogEvent(TrackingEvent trackingEvent, const TrackingParamMap& parameters);
    // Builds a map keyed by each key's text. Two keys with the same text:
    // logged, nothing is sent, false.
    static bool LogEvent(TrackingEvent trackingEvent, const KeyedParameterList& parameters);

    // current_level must be a whole number (none counts as 0); otherwise it is
    // logged, no adapter is called and the answer is false. current_level and
    // current_play_mode also update Level and PlayMode.
    static bool SetUserProperty(UserPropertyKey key, const std::optional<std::string>& value);
    static bool SetUserProperty(const std::string& key, const std::optional<std::string>& value);
    // session_in_day, week_day, session and active_day, in that order.
    static void InitSession();

    static void TrackAdRevenue(AdNetworkType source, double revenue, const std::string& adNetwork,
                               const std::string& adUnit, const std::string& placement);
    static void TrackAdRevenue(const std::string& source, double revenue, const std::string& adNetwork,
                               const std::string& adUnit, const std::string& placement);
    // To the attribution adapters, name unchanged.
    static void LogMmpEvent(const std::string& eventName);

    // False, with the error "Adapter already added", when an adapter of the
    // same class is registered; the lists are then unchanged.
    static bool AddAnalyticAdapter(std::shared_ptr<TrackingAdapter> adapter);
    static bool AddMmpAdapter(std::shared_ptr<MmpAdapter> adapter);
    static void Init();

    static std::vector<std::shared_ptr<TrackingAdapter>> Adapters();
    static std::vector<std::shared_ptr<MmpAdapter>> MmpAdapters();

    // Tracking context. Setting Location moves the old value to Prelocation.
    static std::optional<std::string> Location();
    static void SetLocation(std::optional<std::string> location);
    static std::optional<std::string> Prelocation();
    static int Level();
    static void SetLevel(int level);
    static std::optional<std::string> PlayMode();
    static void SetPlayMode(std::optional<std::string> playMode);

    // Read from the device's local clock and the preference store.
    static int Session();
    static int ActiveDays();
    static int HourOfDay();
    static int DayOfWeek();
    static int DayOfYear();
    static int Year();
    // The settings asset, loaded on first need; none when there is no asset.
    static std::shared_ptr<const UlvTrackingSettings> Settings();
};

} // namespace VarnelSDK::Runtime::Analytics
