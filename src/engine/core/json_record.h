#pragma once

#include "engine/core/log.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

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
    try {
        field = it->template get<T>();
        return true;
    } catch (const Json::exception& e) {
        Debug::LogWarning("Json: member '" + std::string(name) + "' has the wrong type (" +
                          std::string(source) + "): " + e.what() + "; default kept");
        return false;
    }
}

// Parses text; on failure logs "what: <reason>" and returns none.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

// Reads and parses a file; logs a line naming the file when it is missing or
// does not parse.
std::optional<Json> ReadJsonFile(const std::string& path);

} // namespace engine
