/*
 * Turns tracking events and user properties into calls on the analytics service. Parameters are
 * converted first, then either sent at once or handed to FirebaseInstance to run later. Both
 * routes end in the same delivery check, which throws on failure. The exception reaches the caller
 * on the direct route, while RunLate catches and logs it on the delayed one.
 */
#include "sdk/analytics/firebase_tracking_adapter.h"

#include "sdk/core/firebase_instance.h"
#include "sdk/core/varnel_logger.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace VarnelSDK::Runtime::Analytics {

namespace {

using Core::FirebaseInstance;
using VarnelDebug::VarnelLogger;

// Keeps the order and number of the entries; a null value is still sent, as the text "none", and
// not dropped.
template <class Entries> std::vector<services::AnalyticsParameter> Convert(const Entries& entries) {
    std::vector<services::AnalyticsParameter> converted;
    for (const auto& [name, value] : entries) {
        converted.push_back({name, FirebaseTrackingAdapter::ConvertValue(value)});
    }
    return converted;
}

// Pending counts as success, so returning normally does not prove that the event has been written
// yet. The text in what completes the message: "event level_up" gives "the analytics service
// refused event level_up".
void ThrowUnlessRecorded(services::AnalyticsDelivery delivery, const std::string& what) {
    switch (delivery) {
    case services::AnalyticsDelivery::Written:
    case services::AnalyticsDelivery::Pending:
        return;
    case services::AnalyticsDelivery::Refused:
        throw std::runtime_error(fmt::format("the analytics service refused {}", what));
    case services::AnalyticsDelivery::WriteFailed:
        throw std::runtime_error(fmt::format("the analytics service could not record {}", what));
    }
}

// Work that waited on the gate has no caller left to tell: log it here.
void RunLate(const std::function<void()>& work) {
    // The runtime_error from ThrowUnlessRecorded is a std::exception, so a failed delivery ends
    // here and does not escape into the gate's callback.
    try {
        work();
    } catch (const std::exception& e) {
        VarnelLogger::LogError(std::string("Error when sending analytic event: ") + e.what());
    }
}

} // namespace

FirebaseTrackingAdapter::FirebaseTrackingAdapter(std::shared_ptr<const UlvTrackingSettings> settings) {
    FirebaseTrackingAdapter::Init(std::move(settings));
}

void FirebaseTrackingAdapter::Init(std::shared_ptr<const UlvTrackingSettings>) {
    if (FirebaseInstance::HasInstance()) {
        return;
    }
    // The callback holds its own copy of the flag handle and not this adapter, so it needs nothing
    // else from the object when it runs.
    FirebaseInstance::TryCall([flag = initSuccessFlag()] { flag->store(true); });
}

void FirebaseTrackingAdapter::LogEvent(const std::string& eventName) {
    // The explicit ParameterList picks the overload; bare braces could mean the map or the list.
    LogEvent(eventName, ParameterList{});
}

void FirebaseTrackingAdapter::LogEvent(const std::string& eventName, const ParameterMap& parameters) {
    // Values are converted before any waiting, so a delayed event carries what the parameters held
    // at the time of the call.
    SendWhenReady(eventName, Convert(parameters));
}

void FirebaseTrackingAdapter::LogEvent(const std::string& eventName, const ParameterList& parameters) {
    SendWhenReady(eventName, Convert(parameters));
}

void FirebaseTrackingAdapter::SendWhenReady(const std::string& eventName,
                                            std::vector<services::AnalyticsParameter> parameters) {
    VarnelLogger::LogInfo(fmt::format("Firebase Log event: {}", eventName));
    if (FirebaseInstance::HasInstance()) {
        Send(eventName, std::move(parameters));
        return;
    }
    // The outer lambda copies the name and parameters because the caller's references may be gone
    // when it runs. The inner one can capture by reference, as RunLate calls it before returning.
    FirebaseInstance::TryCall([eventName, parameters] { RunLate([&] { Send(eventName, parameters); }); });
}

void FirebaseTrackingAdapter::SetUserProperty(const std::string& key, const std::string& value) {
    const std::string sent = value.empty() ? "none" : value;
    // One body serves both routes, capturing copies so that it can outlive this call.
    auto work = [key, sent] {
        ThrowUnlessRecorded(services::AnalyticsService::SetUserProperty(key, sent),
                            fmt::format("user property {}", key));
    };
    if (FirebaseInstance::HasInstance()) {
        work();
        return;
    }
    FirebaseInstance::TryCall([work] { RunLate(work); });
}

services::AnalyticsValue FirebaseTrackingAdapter::ConvertValue(const TrackingValue& value) {
    // Has one overload per stored alternative, so a new alternative in TrackingValue needs a
    // decision here. Widening a float is exact but exposes its rounding: 0.1f arrives as about
    // 0.10000000149.
    struct Visitor {
        services::AnalyticsValue operator()(std::monostate) const { return std::string("none"); }
        services::AnalyticsValue operator()(const std::string& text) const { return text; }
        services::AnalyticsValue operator()(std::int32_t v) const { return std::int64_t{v}; }
        services::AnalyticsValue operator()(std::int64_t v) const { return v; }
        services::AnalyticsValue operator()(float v) const { return double{v}; }
        services::AnalyticsValue operator()(double v) const { return v; }
        // Ignores the flag itself and returns the text made beforehand by ToText, so true is sent
        // as "True".
        services::AnalyticsValue operator()(bool) const { return text; }
        services::AnalyticsValue operator()(const TrackingValue::Member& member) const { return member.name; }
        std::string text;
    };
    return std::visit(Visitor{value.ToText()}, value.storageValue());
}

void FirebaseTrackingAdapter::Send(const std::string& eventName,
                                   std::vector<services::AnalyticsParameter> parameters) {
    ThrowUnlessRecorded(services::AnalyticsService::LogEvent(eventName, parameters),
                        fmt::format("event {}", eventName));
}

} // namespace VarnelSDK::Runtime::Analytics
