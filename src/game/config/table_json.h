#pragma once

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/math/color.h"

#include "game/config/resource_ref.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the content tables' JSON. Every reader keeps the field's default
// when the member is missing, and logs a warning naming the table when the
// member is of the wrong kind.
namespace table_json {

inline void ReadColor(const engine::Json& row, const char* name, engine::Color& field,
                      std::string_view source) {
    std::string text;
    if (!engine::ReadMember(row, name, text, source)) {
        return;
    }
    if (std::optional<engine::Color> color = engine::Color::FromHex(text)) {
        field = *color;
        return;
    }
    engine::Debug::LogWarning(
        fmt::format("Table: member '{}' is not a colour ('{}', {}); default kept", name, text, source));
}

template <class T>
void ReadAsset(const engine::Json& row, const char* name, ResourceRef<T>& field, std::string_view source) {
    std::string path;
    if (engine::ReadMember(row, name, path, source)) {
        field = ResourceRef<T>(std::move(path));
    }
}

// An enumeration whose members are 0..N-1, named in that order by names.
template <class E, size_t N>
std::optional<E> ParseEnumName(std::string_view text, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// The first name for a value outside the list.
template <class E, size_t N> std::string EnumName(E value, const std::array<std::string_view, N>& names) {
    const auto index = static_cast<size_t>(value);
    return std::string(index < N ? names[index] : names[0]);
}

// An enumeration written as its member's name; parse gives none for a name
// that is not a member.
template <class E, class Parse>
void ReadEnum(const engine::Json& row, const char* name, E& field, std::string_view source, Parse parse) {
    std::string text;
    if (!engine::ReadMember(row, name, text, source)) {
        return;
    }
    if (std::optional<E> value = parse(text)) {
        field = *value;
        return;
    }
    engine::Debug::LogWarning(
        fmt::format("Table: member '{}' names no member ('{}', {}); default kept", name, text, source));
}

// The rows of the list member listName, each read by readRow; a row that is
// not an object is skipped with a warning.
template <class Row, class ReadRow>
std::vector<Row> ReadRows(const engine::Json& table, const char* listName, std::string_view source,
                          ReadRow readRow) {
    std::vector<Row> rows;
    if (!table.is_object()) {
        engine::Debug::LogError(fmt::format("Table: {} is not a JSON object; no rows read", source));
        return rows;
    }
    auto list = table.find(listName);
    if (list == table.end()) {
        engine::Debug::LogWarning(fmt::format("Table: {} has no '{}'; no rows", source, listName));
        return rows;
    }
    if (!list->is_array()) {
        engine::Debug::LogError(
            fmt::format("Table: '{}' of {} is not a list; no rows read", listName, source));
        return rows;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const engine::Json& item = (*list)[i];
        if (!item.is_object()) {
            engine::Debug::LogWarning(
                fmt::format("Table: row {} of {} is not an object; row skipped", i, source));
            continue;
        }
        Row row;
        readRow(item, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace table_json
