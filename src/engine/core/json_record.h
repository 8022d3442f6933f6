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
