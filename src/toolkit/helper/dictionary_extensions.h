#pragma once

#include "engine/core/log.h"

#include "toolkit/helper/type_name.h"

#include <any>
#include <map>
#include <optional>
#include <string>

// Typed access to a bag of boxed values keyed by name (any map from string
// to std::any; Bag is the usual one).
class DictionaryExtensions {
public:
    using Bag = std::map<std::string, std::any>;

    // None (logged) when the key is missing or holds another type.
    template <typename T, typename Map = Bag>
    static std::optional<T> Get(const Map& dictionary, const std::string& key) {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) {
            engine::Debug::LogError("DictionaryExtensions: the given key '" + key +
                                    "' was not present in the dictionary");
            return std::nullopt;
        }
        if (const T* value = std::any_cast<T>(&it->second)) {
            return *value;
        }
        engine::Debug::LogError("DictionaryExtensions: the value of '" + key + "' is not a " +
                                Varnel::Helper::TypeName<T>());
        return std::nullopt;
    }

    // Adds or replaces.
    template <typename T, typename Map = Bag>
    static void Set(Map& dictionary, const std::string& key, T value) {
        dictionary.insert_or_assign(key, std::any(std::move(value)));
    }
};
