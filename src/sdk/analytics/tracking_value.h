#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace VarnelSDK::Runtime::Analytics {

// One parameter value of an analytics event, keeping the kind the caller gave
// (null, text, 32/64-bit integer, float, double, bool, enumeration member) so
// that each adapter converts it the way its service expects.
class TrackingValue {
public:
    // An enumeration member, held by its name (the number never leaves the game).
    struct Member {
        std::string name;
        bool operator==(const Member&) const = default;
    };
    using Storage =
        std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool, Member>;

    TrackingValue() = default;
    TrackingValue(std::nullptr_t) {}
    TrackingValue(std::string text) : storage(std::move(text)) {}
    TrackingValue(const char* text) : storage(text ? Storage(std::string(text)) : Storage()) {}
    TrackingValue(std::string_view text) : storage(std::string(text)) {}
    TrackingValue(std::optional<std::string> text) : storage(text ? Storage(std::move(*text)) : Storage()) {}
    TrackingValue(std::int32_t value) : storage(value) {}
    TrackingValue(std::int64_t value) : storage(value) {}
    TrackingValue(float value) : storage(value) {}
    TrackingValue(double value) : storage(value) {}
    TrackingValue(bool value) : storage(value) {}
    // Any enumeration with a MemberName overload (see named_enum.h).
    template <class E>
    requires std::is_enum_v<E> && requires(E e) { MemberName(e); }
    TrackingValue(E value) : storage(MemberOf(MemberName(value), static_cast<std::int64_t>(value))) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(storage); }
    const Storage& storageValue() const { return storage; }

    // The value as text, the way the game's runtime prints it: "" for null,
    // "True"/"False", shortest round-trip form for floating point, a member's
    // name for an enumeration member.
    std::string ToText() const;

    bool operator==(const TrackingValue&) const = default;

private:
    static Member MemberOf(std::string_view name, std::int64_t number);

    Storage storage;
};

// Parameters as an ordered list; names may repeat.
using ParameterList = std::vector<std::pair<std::string, TrackingValue>>;

// Parameters as a map enumerated in insertion order; names are unique.
class ParameterMap {
public:
    using Entry = std::pair<std::string, TrackingValue>;

    ParameterMap() = default;
    // Later duplicates of a name are dropped; use Add to detect them.
    ParameterMap(std::initializer_list<Entry> entries);

    // False (and nothing changes) when the name is already present.
    bool Add(std::string name, TrackingValue value);
    // Adds or replaces, keeping the first insertion's position.
    void Set(std::string name, TrackingValue value);
    const TrackingValue* Find(std::string_view name) const;

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

} // namespace VarnelSDK::Runtime::Analytics
