/*
 * Turns single JSON values into record fields and judges whether the result may be used. For each
 * member present, ParseRecord calls Read, which checks the kind and fills the field, then Refusal,
 * which looks at the stored value; when either turns it down, LogRejected writes the warning and
 * ParseRecord itself reads the previous value back. Nothing here keeps state between calls.
 */
#include "game/remote/remote_record_json.h"

#include "engine/core/log.h"

#include <array>
#include <cmath>

namespace Varnel::FirebaseService::remote_json {

namespace {

template <class T> bool ReadList(const nlohmann::json& value, std::vector<T>& field) {
    if (!value.is_array())
        return false;
    // Items go into a scratch list, so [1, "a"] fails on its second item and leaves field as it
    // was.
    std::vector<T> items(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!Read(value[i], items[i]))
            return false;
    field = std::move(items);
    return true;
}

} // namespace

bool Read(const nlohmann::json& value, bool& field) {
    if (!value.is_boolean())
        return false;
    field = value.get<bool>();
    return true;
}

bool Read(const nlohmann::json& value, int& field) {
    if (!engine::IsWholeNumberOf<int>(value))
        return false;
    field = value.get<int>();
    return true;
}

bool Read(const nlohmann::json& value, float& field) {
    // Whole numbers pass too, so 30 reads as 30.0; the range is left to Refusal.
    if (!value.is_number())
        return false;
    field = value.get<float>();
    return true;
}

bool Read(const nlohmann::json& value, std::string& field) {
    if (!value.is_string())
        return false;
    field = value.get<std::string>();
    return true;
}

bool Read(const nlohmann::json& value, std::vector<int>& field) {
    return ReadList(value, field);
}

bool Read(const nlohmann::json& value, std::vector<std::string>& field) {
    return ReadList(value, field);
}

namespace {

bool IsPriceOrCount(std::string_view field) {
    // Names are matched exactly and without regard to the record, so the one Cost entry covers
    // skins, tubes and steps; a new price field not listed here would accept negatives.
    static constexpr std::array<std::string_view, 11> kNames = {
        "Cost",          "ListAdsTarget", "BonusDiamondRewardAds", "CountShowBeforeInter",
        "dailyCoinDay1", "dailyCoinDay2", "dailyCoinDay3",         "dailyCoinDay4",
        "dailyCoinDay5", "dailyCoinDay6", "dailyCoinDay7"};
    for (std::string_view name : kNames)
        if (name == field)
            return true;
    return false;
}

} // namespace

std::string Refusal(std::string_view field, int value) {
    return IsPriceOrCount(field) && value < 0 ? "is negative" : "";
}

// One bad item refuses the whole list: for Cost, [100, -5] makes ParseRecord keep the entire
// previous list.
std::string Refusal(std::string_view field, const std::vector<int>& values) {
    for (int v : values)
        if (!Refusal(field, v).empty())
            return "is negative";
    return {};
}

// Every float of the remote records is a time or an interval in seconds.
std::string Refusal(std::string_view, float value) {
    constexpr float kLongestSec = 86400.0f;
    // The finite test is needed for NaN, which makes both comparisons false.
    if (!std::isfinite(value) || value < 0.0f || value > kLongestSec)
        return "is not a time between 0 and 86400 s";
    return {};
}

// Links are opened by the platform: only web and store addresses may reach it.
std::string Refusal(std::string_view field, const std::string& value) {
    if (field.find("Link") == std::string_view::npos || value.empty())
        return {};
    for (std::string_view scheme : {"http://", "https://", "market://", "itms-apps://"})
        if (value.starts_with(scheme))
            return {};
    return "is not an http(s) or store link";
}

void LogRejected(std::string_view key, std::string_view field, std::string_view why) {
    engine::Debug::LogWarning("FirebaseRemote: member '" + std::string(field) + "' of key '" +
                              std::string(key) + "' " + std::string(why) + "; previous value kept");
}

} // namespace Varnel::FirebaseService::remote_json
