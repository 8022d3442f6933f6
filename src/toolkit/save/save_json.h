#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace Varnel::SaveData {

// Save files keep a record's members in declaration order.
using SaveJson = nlohmann::ordered_json;

namespace detail {

template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T> inline constexpr bool kIsFloatVector = std::is_same_v<T, std::vector<float>>;

// The double whose shortest decimal form is the float's shortest decimal form,
// so a float is written as "0.1" rather than "0.10000000149011612" and still
// reads back to the very same float.
inline double ShortestDouble(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char text[32];
    auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

} // namespace detail

// A stored value's JSON form. Records and dictionaries use their to_json.
template <typename T> void ValueToJson(SaveJson& j, const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        j = detail::ShortestDouble(value);
    } else if constexpr (detail::kIsFloatVector<T>) {
        j = SaveJson::array();
        for (float item : value) {
            j.push_back(detail::ShortestDouble(item));
        }
    } else {
        j = value;
    }
}

// Reads a stored value strictly: a JSON value of another kind, or a number that
// does not fit the type, is refused with the reason in error and out is left
// unchanged. Records and dictionaries use their from_json; its exceptions are
// turned into a refusal.
template <typename T> bool JsonToValue(const SaveJson& j, T& out, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            error = "expected true or false, found " + std::string(j.type_name());
            return false;
        }
        out = j.template get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer() && !j.is_number_unsigned()) {
            std::int64_t v = j.template get<std::int64_t>();
            if (v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                (std::is_unsigned_v<T> || v <= static_cast<std::int64_t>(std::numeric_limits<T>::max()))) {
                out = static_cast<T>(v);
                return true;
            }
        } else if (j.is_number_unsigned()) {
            std::uint64_t v = j.template get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                out = static_cast<T>(v);
                return true;
            }
        } else if (!j.is_number()) {
            error = "expected an integer, found " + std::string(j.type_name());
            return false;
        }
        error = "the number " + j.dump() + " is not an integer in range";
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            error = "expected a number, found " + std::string(j.type_name());
            return false;
        }
        double v = j.template get<double>();
        // Anything below the largest value plus half a unit in its last place
        // rounds to a finite T (the shortest text of the largest float is just above it).
        const double limit =
            static_cast<double>(std::numeric_limits<T>::max()) +
            std::ldexp(1.0, std::numeric_limits<T>::max_exponent - std::numeric_limits<T>::digits - 1);
        if (std::isfinite(v) && std::fabs(v) >= limit) {
            error = "the number " + j.dump() + " is out of range";
            return false;
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            error = "expected a string, found " + std::string(j.type_name());
            return false;
        }
        out = j.template get<std::string>();
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) {
            error = "expected an array, found " + std::string(j.type_name());
            return false;
        }
        T items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            if (!JsonToValue(j[i], item, error)) {
                error = "entry " + std::to_string(i) + ": " + error;
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        try {
            T parsed{};
            j.get_to(parsed);
            out = std::move(parsed);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
}

// Reads an optional integer member of a record: a missing member keeps the
// field's value, one of the wrong kind throws std::invalid_argument (so the
// whole stored value is refused, not silently half-read).
template <typename T> void ReadRecordMember(const SaveJson& object, const char* name, T& field) {
    auto it = object.find(name);
    if (it == object.end()) {
        return;
    }
    std::string error;
    if (!JsonToValue(*it, field, error)) {
        throw std::invalid_argument(std::string("member '") + name + "': " + error);
    }
}

} // namespace Varnel::SaveData
