/*
 * Writes each event to the console as coloured text, with one further line for every parameter.
 * Both overloads that take parameters share one formatter, and Init runs the base adapter's set-up
 * before announcing itself.
 */
#include "sdk/analytics/dummy_tracking_adapter.h"

#include "engine/core/log.h"

namespace VarnelSDK::Runtime::Analytics {

namespace {

const std::string kEventPrefix = "DummyTrackingAdapter LogEvent: <color=#FF00FF>";

// Works for the map and the list alike, since both yield name and value pairs. Lines follow the
// container's own iteration order, and an empty container leaves just the event line.
template <class Entries> std::string EventLine(const std::string& eventName, const Entries& entries) {
    std::string line = kEventPrefix + eventName + "</color>";
    for (const auto& [name, value] : entries) {
        line += "\n<color=#00FF00>" + name + " : " + value.ToText() + "</color>";
    }
    return line;
}

} // namespace

void DummyTrackingAdapter::Init(std::shared_ptr<const UlvTrackingSettings> settings) {
    TrackingAdapter::Init(std::move(settings));
    engine::Debug::Log("<color=#00FFAA>DummyTrackingAdapter Init</color>");
}

void DummyTrackingAdapter::LogEvent(const std::string& eventName) {
    engine::Debug::Log(kEventPrefix + eventName + "</color>");
}

void DummyTrackingAdapter::LogEvent(const std::string& eventName, const ParameterMap& parameters) {
    engine::Debug::Log(EventLine(eventName, parameters));
}

void DummyTrackingAdapter::LogEvent(const std::string& eventName, const ParameterList& parameters) {
    engine::Debug::Log(EventLine(eventName, parameters));
}

} // namespace VarnelSDK::Runtime::Analytics
