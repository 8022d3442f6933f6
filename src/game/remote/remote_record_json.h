#pragma once

#include "engine/core/json_record.h"

#include "game/remote/remote_records.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::FirebaseService {

namespace remote_json {

// Strict reads of one member: false when the JSON value is not of the
// field's kind (a float for an int, a number out of range, a list holding one
// item of the wrong kind). The field is untouched then.
bool Read(const nlohmann::json& value, bool& field);
bool Read(const nlohmann::json& value, int& field);
bool Read(const nlohmann::json& value, float& field);
bool Read(const nlohmann::json& value, std::string& field);
bool Read(const nlohmann::json& value, std::vector<int>& field);
bool Read(const nlohmann::json& value, std::vector<std::string>& field);

// Why a value of the right kind is still refused for its member, or empty:
// a negative price or count, a time in seconds that is not finite or is
// outside [0, 86400], a link that is neither a web nor a store address.
std::string Refusal(std::string_view field, int value);
std::string Refusal(std::string_view field, const std::vector<int>& values);
std::string Refusal(std::string_view field, float value);
std::string Refusal(std::string_view field, const std::string& value);
template <class T> std::string Refusal(std::string_view, const T&) {
    return {};
}

void LogRejected(std::string_view key, std::string_view field, std::string_view why);

} // namespace remote_json

template <class R> nlohmann::ordered_json RecordToJson(const R& record) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    VisitRemoteFields(record, [&](const char* name, const auto& field) { json[name] = field; });
    return json;
}

// Reads a key's JSON object into a record. A member the object lacks takes
// its zero value; a member of the wrong kind, or one Refusal refuses, is
// logged and keeps its value from previous. None (logged by the caller)
// when the text is not a JSON object.
template <class R>
std::optional<R> ParseRecord(std::string_view key, std::string_view text, const R& previous) {
    const nlohmann::json json = engine::ParseJsonText(text).value_or(nlohmann::json());
    if (!json.is_object())
        return std::nullopt;
    const nlohmann::json kept = RecordToJson(previous);
    R record{};
    VisitRemoteFields(record, [&](const char* name, auto& field) {
        auto it = json.find(name);
        if (it == json.end() || it->is_null())
            return;
        if (!remote_json::Read(*it, field)) {
            remote_json::LogRejected(key, name, "has the wrong type");
            remote_json::Read(kept[name], field);
        } else if (const std::string why = remote_json::Refusal(name, field); !why.empty()) {
            remote_json::LogRejected(key, name, why);
            remote_json::Read(kept[name], field);
        }
    });
    return record;
}

} // namespace Varnel::FirebaseService
