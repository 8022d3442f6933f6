/*
 * Turns typed parameter values into text and implements the insertion-ordered parameter map that
 * carries them. ToText picks a conversion by the type held, with floating-point numbers going
 * through ShortestText and enum members using the name MemberOf settled earlier. The map is
 * searched linearly by name, and Add and Set differ only in what they do with a name already
 * present.
 */
#include "sdk/analytics/tracking_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace VarnelSDK::Runtime::Analytics {

namespace {

// The shortest digits that read back to the same F are written, so 0.1f gives "0.1" as long as it
// is not widened to double first. Scientific form is used when shorter: 100000.0 gives "1e+05".
template <class F> std::string ShortestText(F value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

TrackingValue::Member TrackingValue::MemberOf(std::string_view name, std::int64_t number) {
    // A number that names no member is printed as the number, as the runtime does.
    return Member{name.empty() ? std::to_string(number) : std::string(name)};
}

std::string TrackingValue::ToText() const {
    struct Visitor {
        // A value that holds nothing becomes empty text, not a word such as "null".
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int32_t value) const { return std::to_string(value); }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(float value) const { return ShortestText(value); }
        std::string operator()(double value) const { return ShortestText(value); }
        std::string operator()(bool value) const { return value ? "True" : "False"; }
        std::string operator()(const Member& member) const { return member.name; }
    };
    return std::visit(Visitor{}, storage);
}

ParameterMap::ParameterMap(std::initializer_list<Entry> initial) {
    for (const Entry& entry : initial) {
        // The result of Add is ignored, so for a repeated name the first entry stays: {"a", 1},
        // {"a", 2} leaves a = 1.
        Add(entry.first, entry.second);
    }
}

bool ParameterMap::Add(std::string name, TrackingValue value) {
    if (Find(name) != nullptr) {
        return false;
    }
    entries.emplace_back(std::move(name), std::move(value));
    return true;
}

void ParameterMap::Set(std::string name, TrackingValue value) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it != entries.end()) {
        // Overwriting in place keeps the position of the entry, so replacing a value does not
        // change the order in which parameters are enumerated.
        it->second = std::move(value);
    } else {
        entries.emplace_back(std::move(name), std::move(value));
    }
}

// Null means the name is absent; a name stored with an empty value still gives a pointer. The
// pointer refers into the map, so use it before the map is changed or destroyed.
const TrackingValue* ParameterMap::Find(std::string_view name) const {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == name; });
    return it == entries.end() ? nullptr : &it->second;
}

} // namespace VarnelSDK::Runtime::Analytics
