/*
 * Turns the JSON settings asset into two flag words and a pair of app tokens, and answers which
 * back-ends those words enable. Load finds and parses the file, then passes each flag member to
 * ReadFlags with the name table that belongs to it and casts the result to the enumeration. A flag
 * member that cannot be read counts as 0, so a bad entry leaves back-ends off without losing the
 * other settings. The two queries are plain bit tests on the stored words.
 */
#include "sdk/analytics/ulv_tracking_settings.h"

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>

#include <string_view>

namespace VarnelSDK::Runtime::Analytics {

namespace {

struct FlagName {
    std::string_view name;
    std::int32_t bits;
};

constexpr FlagName kTrackingFlags[] = {{"None", 0},     {"Firebase", 1}, {"AppMetrica", 2},
                                       {"AppFlyer", 4}, {"Dummy", 8},    {"Everything", 65535}};
constexpr FlagName kMmpFlags[] = {{"None", 0}, {"Adjust", 1}, {"AirBridge", 2}, {"Everything", 65535}};

// The bits of all known names are ORed together, so ["Firebase", "AppFlyer"] gives 1 | 4 = 5. A
// missing or null member gives 0 without a warning.
template <std::size_t N>
std::int32_t ReadFlags(const engine::Json& json, const char* member, const FlagName (&names)[N],
                       std::string_view source) {
    auto it = json.find(member);
    if (it == json.end() || it->is_null()) {
        return 0;
    }
    // A number is taken as it stands and not checked against the name table: 3 means Firebase and
    // AppMetrica, and bits without a name are kept.
    if (it->is_number_integer()) {
        if (engine::NumberFits<std::int32_t>(*it)) {
            return it->get<std::int32_t>();
        }
        engine::Debug::LogWarning(fmt::format(
            "Analytics settings: '{}' {} is out of range ({}); none enabled", member, it->dump(), source));
        return 0;
    }
    std::int32_t bits = 0;
    // A lone string is wrapped in a list, so "Firebase" and ["Firebase"] read the same.
    const engine::Json list = it->is_string() ? engine::Json::array({*it}) : *it;
    if (!list.is_array()) {
        engine::Debug::LogWarning(
            fmt::format("Analytics settings: '{}' is neither a list nor a number ({}); none "
                        "enabled",
                        member, source));
        return 0;
    }
    for (const engine::Json& entry : list) {
        bool isKnown = false;
        if (entry.is_string()) {
            for (const FlagName& flag : names) {
                if (entry.get<std::string>() == flag.name) {
                    bits |= flag.bits;
                    isKnown = true;
                }
            }
        }
        if (!isKnown) {
            engine::Debug::LogWarning(fmt::format("Analytics settings: unknown {} entry {} ({}); skipped",
                                                  member, entry.dump(), source));
        }
    }
    return bits;
}

} // namespace

// With trackingTypes 5, AppFlyer gives 5 & 4 = 4 and is enabled, while Everything gives 5, not
// 65535, and is not.
bool UlvTrackingSettings::IsTrackingEnabled(TrackingType type) const {
    const auto bits = static_cast<std::int32_t>(type);
    return (static_cast<std::int32_t>(trackingTypes) & bits) == bits;
}

bool UlvTrackingSettings::IsMmpTrackingEnabled(MmpType type) const {
    const auto bits = static_cast<std::int32_t>(type);
    return (static_cast<std::int32_t>(mmpTypes) & bits) == bits;
}

std::shared_ptr<const UlvTrackingSettings> UlvTrackingSettings::Load() {
    // A missing file is settled before LoadJson is asked, which keeps that case silent.
    if (!engine::Resources::FindFile(kResourceName, {".json"})) {
        return nullptr;
    }
    const std::optional<engine::Json> json = engine::Resources::LoadJson(kResourceName);
    if (!json || !json->is_object()) {
        return nullptr;
    }
    auto settings = std::make_shared<UlvTrackingSettings>();
    settings->trackingTypes =
        static_cast<TrackingType>(ReadFlags(*json, "trackingTypes", kTrackingFlags, kResourceName));
    settings->mmpTypes = static_cast<MmpType>(ReadFlags(*json, "mmpTypes", kMmpFlags, kResourceName));
    if (auto it = json->find("adjustSettings"); it != json->end()) {
        engine::ReadMember(*it, "appTokenAndroid", settings->adjustSettings.appTokenAndroid, kResourceName);
        engine::ReadMember(*it, "appTokenIos", settings->adjustSettings.appTokenIos, kResourceName);
    }
    return settings;
}

} // namespace VarnelSDK::Runtime::Analytics
