/*
 * Reads the screen table from JSON and checks each row before using it. Load passes a row's UIType
 * through ReadUIType and keeps the row only when key, type and path are all usable, so callers get
 * complete rows in file order.
 */
#include "toolkit/ui/canvas_pref_assets.h"

#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace Varnel::UIManager {

namespace {

std::optional<eUIType> ReadUIType(const nlohmann::json& value) {
    if (value.is_string())
        return ParseUIType(value.get<std::string>());
    if (engine::IsWholeNumberOf<int>(value)) {
        const int number = value.get<int>();
        // A number must equal a listed layer: 1 gives Popup, while 7 gives nullopt rather than an
        // invalid enum value.
        for (eUIType type : kAllUITypes)
            if (static_cast<int>(type) == number)
                return type;
    }
    return std::nullopt;
}

} // namespace

std::optional<CanvasPrefTable> CanvasPrefTable::Load() {
    std::optional<nlohmann::json> json = engine::Resources::LoadJson("CanvasPrefTable");
    if (!json)
        return std::nullopt;
    CanvasPrefTable table;
    const auto rows = json->find("Serializers");
    // find gives end() on JSON that is not an object, and the tests run left to right, so rows is
    // dereferenced only when it points at a member.
    if (!json->is_object() || rows == json->end() || !rows->is_array()) {
        engine::Debug::LogError(
            "CanvasPrefTable: no 'Serializers' list (file='CanvasPrefTable'); table empty");
        return table;
    }
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const nlohmann::json& row = (*rows)[i];
        const nlohmann::json* setting = nullptr;
        if (row.is_object() && row.contains("settingUI") && row["settingUI"].is_object())
            setting = &row["settingUI"];
        std::optional<eUIType> type;
        if (setting != nullptr && setting->contains("UIType"))
            type = ReadUIType((*setting)["UIType"]);
        const bool hasKey = row.is_object() && row.contains("key") && row["key"].is_string();
        const bool hasPath =
            setting != nullptr && setting->contains("resourcePath") && (*setting)["resourcePath"].is_string();
        // Passing this check means setting is not null and type holds a value, which the reads
        // below rely on.
        if (!hasKey || !hasPath || !type) {
            engine::Debug::LogError("CanvasPrefTable: row " + std::to_string(i) +
                                    " lacks a key, a UIType or a resourcePath (file='CanvasPrefTable'); "
                                    "row skipped");
            continue;
        }
        table.Serializers.push_back(UISerializer{
            row["key"].get<std::string>(), SettingUI{*type, (*setting)["resourcePath"].get<std::string>()}});
    }
    return table;
}

} // namespace Varnel::UIManager
