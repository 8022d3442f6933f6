#pragma once

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

using Json = nlohmann::json;

// True when the JSON number converts to T without overflow (a fraction is
// cut off, as a cast does).
template <typename T, typename J> bool NumberFits(const J& number) {
    if constexpr (std::is_floating_point_v<T>) {
        if (number.is_number_integer()) {
            return true; // every 64-bit integer is within a float's range
        }
    } else if (number.is_number_unsigned()) {
        return number.template get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    } else if (number.is_number_integer()) {
        const std::int64_t v = number.template get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            return v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
        } else {
            return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
        }
    }
    const double v = number.template get<double>();
    if constexpr (std::is_floating_point_v<T>) {
        return !std::isfinite(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
        // Strict bounds on both sides: the largest 64-bit integer does not fit a double exactly.
        return v > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
               v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    }
}

// True when the JSON value is a whole number (no fraction) that T can hold.
template <typename T, typename J> bool IsWholeNumberOf(const J& value) {
    return value.is_number_integer() && NumberFits<T>(value);
}

// Plain records are read member by member: a missing member keeps the field's
// default, a member of the wrong type keeps it too and is logged once, naming
// the record's source so the designer can find it.
template <typename T>
bool ReadMember(const Json& object, const char* name, T& field, std::string_view source = {}) {
    if (!object.is_object()) {
        return false;
    }
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return false;
    }
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // A number that T cannot hold would be undefined behaviour to convert.
        if (it->is_number() && !NumberFits<T>(*it)) {
            Debug::LogWarning("Json: member '" + std::string(name) + "' is out of range (" +
                              std::string(source) + "): " + it->dump() + "; default kept");
            return false;
        }
    }
    try {
        field = it->template get<T>();
        return true;
    } catch (const Json::exception& e) {
        Debug::LogWarning("Json: member '" + std::string(name) + "' has the wrong type (" +
                          std::string(source) + "): " + e.what() + "; default kept");
        return false;
    }
}

// Arrays and objects nested deeper than this are refused before parsing: the
// parser and every walk over the result recurse, and a small hostile file
// would otherwise exhaust the stack.
inline constexpr int kMaxJsonDepth = 128;

// False, with the reason in *error, when text nests arrays or objects deeper
// than kMaxJsonDepth. Brackets inside strings do not count.
bool JsonNestingFits(std::string_view text, std::string* error = nullptr);

// The one way JSON text is parsed, for plain and ordered documents alike:
// none, with the reason in *error, when the text is too deeply nested or not
// JSON. Does not log, so callers can report in their own words.
template <typename J = Json>
std::optional<J> ParseJsonText(std::string_view text, std::string* error = nullptr) {
    if (!JsonNestingFits(text, error)) {
        return std::nullopt;
    }
    try {
        return J::parse(text);
    } catch (const typename J::exception& e) {
        if (error) {
            *error = std::string("not valid JSON (") + e.what() + ")";
        }
        return std::nullopt;
    }
}

// Parses text; on failure logs "what: <reason>" and returns none.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

// Reads and parses a file; logs a line naming the file when it is missing or
// does not parse.
std::optional<Json> ReadJsonFile(const std::string& path);

} // namespace engine
