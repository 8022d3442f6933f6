/*
 * Adapters that keep what they receive in memory, so a test can compare it afterwards. The
 * overrides turn their arguments into one text with a prefix and pass it to Record, the single
 * place that stores or throws. Id makes otherwise equal adapters separate types and names the one
 * that failed. Base lets the MMP variant reuse the same recording.
 */
#pragma once

#include "sdk/analytics/tracking_adapter.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace analytics_test {

using VarnelSDK::Runtime::Analytics::AdNetworkType;
using VarnelSDK::Runtime::Analytics::ParameterList;
using VarnelSDK::Runtime::Analytics::ParameterMap;

// What one adapter received, as "slot:name" plus the parameters' names and texts.
struct Received {
    // The prefix is event, map, list, property or revenue, so a test can tell which overload was
    // called. A property also carries its value, as in property:session=1.
    std::string call;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// Serves both the map and the list, since both yield name and value pairs. The order is that of
// the container.
template <class Entries> std::vector<std::pair<std::string, std::string>> Texts(const Entries& entries) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [name, value] : entries) {
        texts.emplace_back(name, value.ToText());
    }
    return texts;
}

// Records every call; throws instead when isFailing is set.
template <int Id, class Base = VarnelSDK::Runtime::Analytics::TrackingAdapter>
class RecordingAdapter : public Base {
public:
    void LogEvent(const std::string& name) override { Record({"event:" + name, {}}); }
    void LogEvent(const std::string& name, const ParameterMap& parameters) override {
        Record({"map:" + name, Texts(parameters)});
    }
    void LogEvent(const std::string& name, const ParameterList& parameters) override {
        Record({"list:" + name, Texts(parameters)});
    }
    void SetUserProperty(const std::string& key, const std::string& value) override {
        Record({"property:" + key + "=" + value, {}});
    }

    void Record(Received received) {
        // Throws before storing, so a failing adapter keeps no trace of the call.
        if (isFailing) {
            throw std::runtime_error("adapter " + std::to_string(Id) + " is down");
        }
        calls.push_back(std::move(received));
    }

    bool isFailing = false;
    std::vector<Received> calls;
};

template <int Id>
class RecordingMmpAdapter : public RecordingAdapter<Id, VarnelSDK::Runtime::Analytics::MmpAdapter> {
public:
    void TrackAdRevenue(AdNetworkType source, double revenue, const std::string& adNetwork,
                        const std::string& adUnit, const std::string& placement) override {
        // Forwards the member's name to the text overload, so both overloads record the same form.
        TrackAdRevenue(std::string(MemberName(source)), revenue, adNetwork, adUnit, placement);
    }
    void TrackAdRevenue(const std::string& source, double revenue, const std::string& adNetwork,
                        const std::string& adUnit, const std::string& placement) override {
        // The base class depends on Id, so Record is found only through this->. std::to_string
        // writes six decimals: a revenue of 0.5 is recorded as 0.500000.
        this->Record({"revenue:" + source + "/" + adNetwork + "/" + adUnit + "/" + placement,
                      {{"revenue", std::to_string(revenue)}}});
    }
};

} // namespace analytics_test
