#pragma once

#include "engine/core/json_record.h"
#include "engine/core/log.h"

#include "toolkit/helper/list_extensions.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Varnel::Helper {

namespace detail {

template <typename T> std::string KeyText(const T& key) {
    std::ostringstream text;
    if constexpr (requires { text << key; }) {
        text << key;
    } else {
        text << "<key>";
    }
    return text.str();
}

} // namespace detail

// A dictionary that can be written as JSON: beside the runtime map it keeps a
// list of key/value pairs, rebuilt from the map just before it is written and
// read back into the map just after it is read. The map is the truth at run
// time; `list` only matters around serialisation.
//
// The map is ordered by key (std::map), so it enumerates in key order and a
// reference to a stored value stays valid while other entries come and go.
template <typename TKey, typename TValue> class Dict {
public:
    struct _SerialKVPair {
        TKey key{};
        TValue value{};

        _SerialKVPair& Reset() {
            key = TKey{};
            return *this;
        }
    };

    using Map = std::map<TKey, TValue>;
    using Pair = std::pair<TKey, TValue>;

    std::vector<_SerialKVPair> list;

    // Reading a missing key logs and yields a default value (the map is not
    // changed); use TryGetValue or Find where a missing key is expected.
    const TValue& operator[](const TKey& key) const { return GetElementAtKey(key); }

    const TValue& GetElementAtKey(const TKey& key) const {
        auto it = dict.find(key);
        if (it == dict.end()) {
            engine::Debug::LogError("Dict: the given key '" + detail::KeyText(key) +
                                    "' was not present in the dictionary; default value used");
            static const TValue fallback{};
            return fallback;
        }
        return it->second;
    }

    // Adds or replaces.
    void SetElementAtKey(const TKey& key, TValue value) { dict.insert_or_assign(key, std::move(value)); }

    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(dict.size());
        for (const auto& [key, value] : dict) {
            keys.push_back(key);
        }
        return keys;
    }

    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(dict.size());
        for (const auto& [key, value] : dict) {
            values.push_back(value);
        }
        return values;
    }

    bool ContainsKey(const TKey& key) const { return dict.contains(key); }

    // A key already present is refused: the stored value stays.
    bool Add(const TKey& key, TValue value) {
        if (dict.contains(key)) {
            engine::Debug::LogError("The dictionary already contains the key " + detail::KeyText(key));
            return false;
        }
        dict.emplace(key, std::move(value));
        return true;
    }

    bool Add(const Pair& pair) { return Add(pair.first, pair.second); }

    bool Remove(const TKey& key) { return dict.erase(key) > 0; }

    // Removes by the pair's key alone, whatever the stored value.
    bool Remove(const Pair& pair) { return Remove(pair.first); }

    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = dict.find(key);
        if (it == dict.end()) {
            return false;
        }
        value = it->second;
        return true;
    }

    // The live stored value, or null. Valid until that entry is removed.
    TValue* Find(const TKey& key) {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : &it->second;
    }
    const TValue* Find(const TKey& key) const {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : &it->second;
    }

    int Count() const { return static_cast<int>(dict.size()); }
    bool IsReadOnly() const { return false; }
    void Clear() { dict.clear(); }

    // Both key and value must match.
    bool Contains(const Pair& pair) const {
        auto it = dict.find(pair.first);
        return it != dict.end() && it->second == pair.second;
    }

    // Whether any entry holds that value.
    bool Contains(const TValue& item) const {
        for (const auto& [key, value] : dict) {
            if (value == item) {
                return true;
            }
        }
        return false;
    }

    // Copies every entry into array from arrayIndex on; refused (logged,
    // nothing copied) when the array has no room for all of them.
    bool CopyTo(std::vector<Pair>& array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) + dict.size() > array.size()) {
            engine::Debug::LogError("Dict: CopyTo at index " + std::to_string(arrayIndex) +
                                    " of an array of " + std::to_string(array.size()) + " has no room for " +
                                    std::to_string(dict.size()) + " entries; nothing copied");
            return false;
        }
        size_t i = static_cast<size_t>(arrayIndex);
        for (const auto& entry : dict) {
            array[i++] = Pair(entry.first, entry.second);
        }
        return true;
    }

    // An entry drawn uniformly; none (logged) when the dictionary is empty.
    std::optional<Pair> GetRandomElement() const {
        if (dict.empty()) {
            engine::Debug::LogError("Dict: GetRandomElement on an empty dictionary; index out of range");
            return std::nullopt;
        }
        std::uniform_int_distribution<size_t> pick(0, dict.size() - 1);
        auto it = std::next(
            dict.begin(), static_cast<std::ptrdiff_t>(pick(Kitforge::ExtensionMethods::CollectionRandom())));
        return Pair(it->first, it->second);
    }

    auto begin() { return dict.begin(); }
    auto end() { return dict.end(); }
    auto begin() const { return dict.begin(); }
    auto end() const { return dict.end(); }

    // Rewrites `list` from the map, reusing its records, and cuts it to the map's size.
    void OnBeforeSerialize() {
        size_t i = 0;
        for (const auto& [key, value] : dict) {
            if (i < list.size()) {
                list[i].key = key;
                list[i].value = value;
            } else {
                list.push_back(_SerialKVPair{key, value});
            }
            ++i;
        }
        list.resize(dict.size());
    }

    // Rebuilds the map from `list`; the first pair of a key wins.
    void OnAfterDeserialize() {
        dict.clear();
        for (const _SerialKVPair& pair : list) {
            dict.emplace(pair.key, pair.value);
        }
    }

    const Map& Entries() const { return dict; }

private:
    Map dict;
};

// JSON form: {"list":[{"key":...,"value":...},...]}. Writing rebuilds the pair
// list from the map; reading rebuilds the map from the list. A missing member
// keeps its default; a member of the wrong type throws the JSON library's error.
template <typename BasicJsonType, typename TKey, typename TValue,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const Dict<TKey, TValue>& d) {
    Dict<TKey, TValue> copy = d;
    copy.OnBeforeSerialize();
    BasicJsonType pairs = BasicJsonType::array();
    for (const auto& pair : copy.list) {
        BasicJsonType item = BasicJsonType::object();
        item["key"] = pair.key;
        item["value"] = pair.value;
        pairs.push_back(std::move(item));
    }
    j = BasicJsonType::object();
    j["list"] = std::move(pairs);
}

namespace detail {

// A stored number the key or value type cannot hold is refused: converting it
// would be undefined behaviour.
template <typename BasicJsonType, typename T>
void ReadEntryPart(const BasicJsonType& j, T& out, const char* part) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (j.is_number() && !engine::NumberFits<T>(j)) {
            throw std::invalid_argument(std::string("the ") + part + " " + j.dump() + " is out of range");
        }
    }
    j.get_to(out);
}

} // namespace detail

template <typename BasicJsonType, typename TKey, typename TValue,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void from_json(const BasicJsonType& j, Dict<TKey, TValue>& d) {
    if (!j.is_object()) {
        throw std::invalid_argument("a dictionary must be a JSON object");
    }
    d.list.clear();
    auto listIt = j.find("list");
    if (listIt != j.end()) {
        if (!listIt->is_array()) {
            throw std::invalid_argument("the member 'list' must be an array");
        }
        for (const auto& item : *listIt) {
            if (!item.is_object()) {
                throw std::invalid_argument("each entry of 'list' must be an object");
            }
            typename Dict<TKey, TValue>::_SerialKVPair pair;
            if (auto it = item.find("key"); it != item.end()) {
                detail::ReadEntryPart(*it, pair.key, "key");
            }
            if (auto it = item.find("value"); it != item.end()) {
                detail::ReadEntryPart(*it, pair.value, "value");
            }
            d.list.push_back(std::move(pair));
        }
    }
    d.OnAfterDeserialize();
}

} // namespace Varnel::Helper
