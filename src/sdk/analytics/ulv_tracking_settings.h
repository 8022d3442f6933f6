#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace VarnelSDK::Runtime::Analytics {

// Flag sets: a value enables every back-end whose bit it has.
enum class TrackingType : std::int32_t {
    None = 0,
    Firebase = 1,
    AppMetrica = 2,
    AppFlyer = 4,
    Dummy = 8,
    Everything = 65535
};
enum class MmpType : std::int32_t { None = 0, Adjust = 1, AirBridge = 2, Everything = 65535 };

struct AdjustSettings {
    std::string appTokenAndroid;
    std::string appTokenIos;
};

// The analytics settings asset, authored as Resources/VarnelAnalyticsSettings.json:
//   {"trackingTypes": ["Firebase"], "mmpTypes": ["Adjust"],
//    "adjustSettings": {"appTokenAndroid": "...", "appTokenIos": "..."}}
// A flag set may also be written as its number.
struct UlvTrackingSettings {
    static constexpr const char* kResourceName = "VarnelAnalyticsSettings";

    TrackingType trackingTypes = TrackingType::None;
    MmpType mmpTypes = MmpType::None;
    AdjustSettings adjustSettings;

    // True when every bit of type is set (so None always is).
    bool IsTrackingEnabled(TrackingType type) const;
    bool IsMmpTrackingEnabled(MmpType type) const;

    // The asset from the resource folder; none, without logging, when there
    // is no such file. A file that does not parse is logged and gives none;
    // unknown flag names and wrong-typed members are logged and skipped.
    static std::shared_ptr<const UlvTrackingSettings> Load();
};

} // namespace VarnelSDK::Runtime::Analytics
